#!/usr/bin/env bash
# Builds the web version and tests it: the unit tests run under node, the seeded bot
# run under node must print the native build's summary, and Debian's chromium plays
# the page headless at a phone's size (tests/web/browser-test.mjs, screenshots and
# figures in build/web-test).
# Uses the native build's api-server and savegame-tool (built when missing).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh --tests || exit 1
[[ -x build/default/tools/api-server/api-server && -x build/default/tools/savegame-tool/savegame-tool ]] \
  || bash scripts/build.sh || exit 1
passed=0 failed=0
step() {  # step NAME COMMAND...: one check, counted
  local name="$1"
  shift
  if "$@"; then passed=$((passed + 1)); echo "web test passed: $name"; else failed=$((failed + 1)); echo "web test FAILED: $name"; fi
}

same_bot_summary() {
  local seed="$1" native web data
  data="$(mktemp -d)"
  native="$(build/default/app/aerowisp --headless --bot --no-render --seed "$seed" --frames 9000 --data-dir "$data" 2>/dev/null | grep '^frames')"
  rm -rf "$data"
  web="$(cd build/web && node --no-experimental-fetch aerowisp.js --headless --bot --no-render --seed "$seed" --frames 9000 2>/dev/null | grep '^frames')"
  echo "  native: $native"
  echo "  web:    $web"
  [[ -n "$native" && "$native" == "$web" ]]
}

native_replay_plays_in_web() {
  local work recorded replayed
  work="$(mktemp -d)"
  recorded="$(build/default/app/aerowisp --headless --bot --no-render --seed 2 --frames 3000 --data-dir "$work/data" \
    --record "$work/run.awreplay" 2>/dev/null | sed -n 's/^recorded .*world checksum //p')"
  # Under node the host's files are under /host.
  replayed="$(cd build/web && node --no-experimental-fetch aerowisp.js --headless --no-render \
    --replay "/host$work/run.awreplay" 2>/dev/null | sed -n 's/^replayed 3000 frames, world checksum //p')"
  rm -rf "$work"
  echo "  recorded natively: $recorded, replayed in the web build: $replayed"
  [[ -n "$recorded" && "$recorded" == "$replayed" ]]
}

browser() {
  (cd tests/web && npm ci --no-audit --no-fund --silent) || return 1
  node tests/web/browser-test.mjs --web build/web \
    --server build/default/tools/api-server/api-server --savegame-tool build/default/tools/savegame-tool/savegame-tool \
    --out build/web-test
}

# Left out under node: a program there cannot run out of file handles.
step "the unit tests under node" ctest --preset web -E 'ResourceFailure.RunningOutOfFileHandles'
step "the seed-1 bot run under node prints the native summary" same_bot_summary 1
step "a native recording replays in the web build to the same world" native_replay_plays_in_web
step "the page plays in headless chromium" browser
echo "web: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
