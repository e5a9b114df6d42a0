#!/usr/bin/env bash
# Load on loopback, endpoint by endpoint, with wrk (64 connections in all):
#   tools/api-server/load/run.sh STORE [SERVERS] [SECONDS]
# STORE: a new SQLite file or an empty PostgreSQL database URI; SERVERS: 1 or 2 api-server
# processes on it (two split the connections). Prints wrk's summary per endpoint.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
server="${API_SERVER:-$here/../../../build/default/tools/api-server/api-server}"
store="$1"; servers="${2:-1}"; seconds="${3:-10}"
connections=$((64 / servers))

pids=(); ports=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
"$server" --db "$store" add-promo LOAD 10 >/dev/null
for _ in $(seq "$servers"); do
  log="$(mktemp)"
  "$server" --db "$store" --port 0 --rate-limit 0 >"$log" &
  pids+=($!)
  until grep -q "listening on" "$log"; do sleep 0.1; done
  ports+=("$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$log" | head -1)")
  # The request log goes to stdout; under load it is dropped rather than written to disk.
  : >"$log"; rm -f "$log"
done

for endpoint in getid checkusername setusername sethighscore besthighscore getcurrentposition enterpromocode; do
  echo "== $endpoint ($servers server(s), $connections connections each, ${seconds}s)"
  runs=()
  for port in "${ports[@]}"; do
    (wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/$endpoint.lua" "http://127.0.0.1:$port" \
      | grep -E "Requests/sec|^ +50%|^ +99%|Non-2xx|Socket errors" | sed "s/^/  [$port] /") &
    runs+=($!)
  done
  wait "${runs[@]}"
done
