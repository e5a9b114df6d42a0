-- GET /v2/getid: one new user per request.
wrk.path = "/v2/getid"
