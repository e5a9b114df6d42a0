-- POST /v2/setusername: users 1..1000 take new names (the run creates them first).
counter = 0
request = function()
  counter = counter + 1
  local body = "id=" .. math.random(1, 1000) .. "&name=n" .. counter .. "_" .. math.random(1, 1000000000)
  return wrk.format("POST", "/v2/setusername", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
