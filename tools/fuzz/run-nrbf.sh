#!/usr/bin/env bash
# Fuzzes the savegame stream reader from the committed corpus:
#   bash tools/fuzz/run-nrbf.sh [seconds, default 600] [more libFuzzer options]
# New inputs collect in build/fuzz/nrbf-work (the committed corpus is only read);
# findings land in build/fuzz/findings/. The memory limits turn a small input that
# makes the reader allocate a lot into a finding rather than a slow run.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
shift $(($# > 0 ? 1 : 0))
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/nrbf-work build/fuzz/findings
# The sanitizer's default quarantine of freed memory (256 MB) alone would pass the RSS limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
exec build/fuzz/tools/fuzz/aw_fuzz_nrbf build/fuzz/nrbf-work tools/fuzz/corpus/nrbf \
  -max_total_time="$seconds" -rss_limit_mb=256 -malloc_limit_mb=64 \
  -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$@"
