#!/usr/bin/env bash
# Load on loopback, endpoint by endpoint, with wrk (64 connections in all):
#   tools/api-server/load/run.sh STORE [SERVERS] [SECONDS]
# STORE: "sqlite" (a new file in a temporary folder), "postgresql" (a PostgreSQL cluster of
# its own in a temporary folder, with the server's default durability), a new SQLite file, or
# an empty PostgreSQL database URI. SERVERS: 1 or 2 api-server processes on it (two split the
# connections). Prints the load average and wrk's summary per endpoint. Needs a build of
# api-server (build/default, or API_SERVER=path) and wrk.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
server="${API_SERVER:-$here/../../../build/default/tools/api-server/api-server}"
store="${1:?usage: run.sh sqlite|postgresql|FILE|URI [SERVERS] [SECONDS]}"; servers="${2:-1}"; seconds="${3:-10}"
connections=$((64 / servers))
[[ -x "$server" ]] || { echo "no api-server at $server: build it first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }

scratch="$(mktemp -d /tmp/aw-load-XXXXXX)"
pids=(); postgres_data=""; owner=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ -n "$postgres_data" ]]; then "${owner[@]}" "$pg/pg_ctl" -D "$postgres_data" -s -m fast stop || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [[ "$store" == sqlite ]]; then
  store="$scratch/load.db"
elif [[ "$store" == postgresql ]]; then
  pg="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
  # PostgreSQL refuses to run as root.
  if [[ "$(id -u)" == 0 ]]; then chown postgres "$scratch"; owner=(runuser -u postgres --); fi
  postgres_data="$scratch/data"
  "${owner[@]}" "$pg/initdb" -D "$postgres_data" -U aerowisp -A trust -E UTF8 --locale=C >"$scratch/initdb.log"
  "${owner[@]}" "$pg/pg_ctl" -D "$postgres_data" -l "$scratch/postgres.log" -w -s \
    -o "-k $scratch -c listen_addresses='' -c max_connections=200" start
  "${owner[@]}" "$pg/createdb" -h "$scratch" -U aerowisp load
  store="postgresql:///load?host=$scratch&user=aerowisp"
fi

"$server" --db "$store" add-promo LOAD 10 >/dev/null
ports=()
for n in $(seq "$servers"); do
  fifo="$scratch/server$n"
  mkfifo "$fifo"
  "$server" --db "$store" --port 0 --rate-limit 0 >"$fifo" &
  pids+=($!)
  exec {out}<"$fifo"
  read -r -u "$out" line
  ports+=("${line##*:}")
  # The request log is read and dropped, so it costs the server neither a disk nor a full pipe.
  cat <&"$out" >/dev/null &
  pids+=($!)
done

# setusername, sethighscore and getcurrentposition use users 1..1000.
wrk -t1 -c1 -d2s -s "$here/getid.lua" "http://127.0.0.1:${ports[0]}" >/dev/null

for endpoint in getid checkusername setusername sethighscore besthighscore getcurrentposition enterpromocode; do
  echo "== $endpoint ($servers server(s), $connections connections each, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg))"
  runs=()
  for port in "${ports[@]}"; do
    (wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/$endpoint.lua" "http://127.0.0.1:$port" \
      | grep -E "Requests/sec|^ +50%|^ +99%|Non-2xx|Socket errors" | sed "s/^/  [$port] /") &
    runs+=($!)
  done
  wait "${runs[@]}"
done
