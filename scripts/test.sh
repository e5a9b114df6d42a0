#!/usr/bin/env bash
# Builds one preset (default unless named) and runs every test through ctest;
# further arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset" "${@:2}"
ctest --preset "$preset"
