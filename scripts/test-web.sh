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
  native="$(build/default/app/aerowisp --headless --bot --no-render --seed "$seed" --frames 9000 --data-dir "$data" 2>/dev/null | tail -n 1)"
  rm -rf "$data"
  web="$(cd build/web && node --no-experimental-fetch aerowisp.js --headless --bot --no-render --seed "$seed" --frames 9000 2>/dev/null | grep '^frames')"
  echo "  native: $native"
  echo "  web:    $web"
  [[ -n "$native" && "$native" == "$web" ]]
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
step "the page plays in headless chromium" browser
echo "web: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
