#!/usr/bin/env bash
# Builds the Debian packages from a built preset (default unless named), checks them with
# lintian, desktop-file-validate and appstreamcli, unpacks them into a temporary root and runs
# the game headless and the server's health check from there, with the source tree's
# resources moved out of reach. Ends with a "packages: N passed, M failed" line.
set -uo pipefail
cd "$(dirname "$0")/.."
source_root="$PWD"
build="$source_root/build/${1:-default}"
passed=0
failed=0
check() {  # check NAME COMMAND...: runs it, counts it, shows its output when it fails
  local name="$1" out
  shift
  if out="$("$@" 2>&1)"; then
    passed=$((passed + 1))
    echo "ok   $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '%s\n' "$out" | tail -n 30 | sed 's/^/     /'
  fi
}

work="$(mktemp -d)"
hidden="$source_root/assets.out-of-reach.$$"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -d "$hidden" ] && mv "$hidden" "$source_root/assets"
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && rm -f ./*.deb && cpack >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
game_deb="$(ls "$build"/aerowisp_*.deb)"
server_deb="$(ls "$build"/aerowisp-server_*.deb)"

check "lintian finds no error" lintian --fail-on error "$game_deb" "$server_deb"
root="$work/root"
for deb in "$game_deb" "$server_deb"; do dpkg-deb -x "$deb" "$root"; done
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/*.desktop
check "AppStream metainfo" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
check "Depends from the shared libraries" bash -c \
  "dpkg-deb -f '$game_deb' Depends | grep -q libsdl2-2.0-0 && dpkg-deb -f '$game_deb' Depends | grep -q fonts-dejavu-core &&
   dpkg-deb -f '$game_deb' Depends | grep -q libcurl4 && dpkg-deb -f '$game_deb' Depends | grep -q libsdl2-mixer-2.0-0 &&
   dpkg-deb -f '$server_deb' Depends | grep -q libpq5 && dpkg-deb -f '$server_deb' Depends | grep -q libutf8proc"

# The font comes from fonts-dejavu-core, which the system has: the root gets the system's file.
mkdir -p "$root/usr/share/fonts/truetype/dejavu"
ln -s /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$root/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# Nothing but the unpacked tree may serve the game its resources.
mv "$source_root/assets" "$hidden"
unset AEROWISP_ASSET_DIR

game_out="$work/game.out"
"$root/usr/games/aerowisp" --headless --frames 300 --data-dir "$work/data" --screenshot "$work/shot.png" \
  --at-frame 300 >"$game_out" 2>&1
game_status=$?
check "the game runs 300 frames from the unpacked tree" bash -c \
  "[ $game_status -eq 0 ] && grep -q 'frames 300' '$game_out' && [ -s '$work/shot.png' ] || { cat '$game_out'; exit 1; }"
check "every resource and the font were found" bash -c \
  "! grep -E 'could not be opened|cannot read|File not found in Resources|no scene' '$game_out'"
check "--version" bash -c "'$root/usr/games/aerowisp' --version | grep -q '^aerowisp '"

"$root/usr/bin/api-server" --db "$work/server.db" --port 0 >"$work/server.out" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 50); do
  port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")"
  [ -n "$port" ] && break
  sleep 0.1
done
check "the server answers /healthz" bash -c "[ -n '$port' ] && curl -fsS 'http://127.0.0.1:$port/healthz' | grep -qx ok"
kill -TERM "$server_pid"
wait "$server_pid"
server_status=$?
server_pid=""
check "the server stops with 0 on SIGTERM" bash -c "[ $server_status -eq 0 ] || { cat '$work/server.out'; exit 1; }"

echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
