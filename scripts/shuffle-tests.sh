#!/usr/bin/env bash
# Runs every test program of one preset (default unless named) once, all its cases
# in one process in a shuffled order. ctest gives each case a fresh process, which
# hides state one case leaves for the next; this pass shows it. The seed is printed,
# so a failing order can be rerun: <program> --gtest_shuffle --gtest_random_seed=N.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
list="build/$preset/test-programs.txt"
seed="${AW_SHUFFLE_SEED:-$(( (RANDOM % 99999) + 1 ))}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
echo "shuffled tests: seed $seed"
run_one() {
  local program="$1" log="$2/$(basename "$1").log"
  if ! (cd "$(dirname "$program")" && "$program" --gtest_shuffle --gtest_random_seed="$3" --gtest_brief=1 >"$log" 2>&1); then
    echo "shuffled tests: $program failed with seed $3" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}
export -f run_one
xargs -a "$list" -P 2 -I{} bash -c 'run_one "$@"' _ {} "$logs" "$seed"
echo "shuffled tests: $(wc -l <"$list") programs passed"
