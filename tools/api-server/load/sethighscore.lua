-- POST /v2/sethighscore: users 1..1000 report scores on level 1.
request = function()
  local body = string.format('{"userid":%d,"highscore":%d,"levelid":1}', math.random(1, 1000), math.random(0, 1000000))
  return wrk.format("POST", "/v2/sethighscore", {["Content-Type"] = "application/json"}, body)
end
