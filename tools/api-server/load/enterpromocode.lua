-- POST /v2/enterpromocode: code LOAD (the run adds it) for random users, mostly repeat uses.
request = function()
  local body = "id=" .. math.random(1, 100000) .. "&code=LOAD"
  return wrk.format("POST", "/v2/enterpromocode", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
