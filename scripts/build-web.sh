#!/usr/bin/env bash
# Builds the game for the browser into build/web: the page, aerowisp.js, aerowisp.wasm
# and aerowisp.data (the packed assets). The libraries are built once from Debian's
# source packages into a cache folder outside the checkout and reused:
# $AEROWISP_WEB_CACHE, by default ~/.cache/aerowisp-web.
#   bash scripts/build-web.sh          the page
#   bash scripts/build-web.sh --tests  also the test programs, which run under node
#                                      (ctest --preset web; the folders that need the native
#                                      api-server, savegame-tool or an HTTP peer are left out)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web/install-web-deps.sh
cache="${AEROWISP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/aerowisp-web}"
bash scripts/web/build-libs.sh "$cache"
export AW_WEB_PREFIX="$cache/prefix" NODE_PATH=/usr/share/nodejs
jobs="${AW_WEB_JOBS:-$(nproc)}"
# Libraries built anew since the last configure: what it found of them is stale.
configured=build/web-cmake/.configured
fresh=()
[[ "$configured" -nt "$cache/prefix/.complete" ]] || fresh=(--fresh)
cmake --preset web "${fresh[@]}" >/dev/null
touch "$configured"
if [[ "${1:-}" == "--tests" ]]; then
  cmake --build --preset web -j "$jobs"
else
  cmake --build --preset web -j "$jobs" --target aerowisp
fi
out=build/web
mkdir -p "$out"
cp app/web/index.html app/web/page.css app/web/page.js "$out/"
cp build/web-cmake/app/aerowisp.{js,wasm,data} "$out/"
echo "build-web: $(du -sh "$out" | cut -f1) in $out"
