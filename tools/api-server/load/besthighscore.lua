wrk.path = "/v2/besthighscore?levelid=1"
