request = function()
  return wrk.format("GET", "/v2/getcurrentposition?levelid=1&id=" .. math.random(1, 1000))
end
