#!/usr/bin/env bash
# Configures and builds one preset (default, debug, asan, fuzz); any further
# arguments go to the configure step (CI passes -DCMAKE_COMPILE_WARNING_AS_ERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
cmake --preset "$preset" -G Ninja "${@:2}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
