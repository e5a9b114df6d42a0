-- GET /v2/checkusername with a different free name each time.
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", "/v2/checkusername?name=pilot" .. counter)
end
