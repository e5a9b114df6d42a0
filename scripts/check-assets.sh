#!/usr/bin/env bash
# Reruns every art and level script on a copy of the tree and fails when any
# committed asset differs from what the scripts produce now: the scripts are the
# source of assets/, so a hand edit or a stale regeneration shows up here.
set -euo pipefail
cd "$(dirname "$0")/.."
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tools"
cp -r assets "$copy/assets"
cp -r tools/asset-gen tools/level-gen "$copy/tools/"
# Art first: the level scripts read the tilesets it writes.
for script in "$copy"/tools/asset-gen/make_*.py "$copy"/tools/level-gen/make_*.py; do
  (cd "$(dirname "$script")" && PYTHONDONTWRITEBYTECODE=1 python3 "$(basename "$script")" >/dev/null)
done
if ! diff -r -q assets "$copy/assets"; then
  echo "assets: the scripts under tools/ no longer rebuild the committed files (above)" >&2
  exit 1
fi
echo "assets: every script rebuilds the committed files byte for byte"
