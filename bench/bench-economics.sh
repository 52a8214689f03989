#!/usr/bin/env bash
# Pond economics benchmarks: the pure rows in Node at both scales (the large one with 20,000
# samplings) against a plain summing loop over the same records, from scratch and after one new
# sampling or sale line with the other ponds remembered; then the Pond Economics tab opened in the
# desktop window against the read floor of its stores. BENCH_ECONOMICS_RUNS changes the window's runs.
# The window runs the program's own bundle: run scripts/build.sh (test) first.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/economics-figures.ts
npx tsx bench/economics-window.ts "${BENCH_ECONOMICS_RUNS:-5}"
