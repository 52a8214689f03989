#!/usr/bin/env bash
# Runs every benchmark script bench/bench-*.sh in name order; each prints one line per benchmark:
# name, scale, median, floor, ratio, goal held or not.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh test >/dev/null
for b in bench/bench-*.sh; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b"
done
