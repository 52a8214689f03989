#!/usr/bin/env bash
# "All branches" benchmarks: the joined dashboard figures over two large branches in Node against a
# plain summing loop (and the join itself), then opening the All branches dashboard over two large
# branches in the desktop window (and, beside it, in Chromium) against the read floor of both
# branches' stores. BENCH_ALL_BRANCHES_RUNS sets the page loads (each opens the dashboard once).
set -euo pipefail
cd "$(dirname "$0")/.."

figures=$(npx tsx bench/all-branches-figures.ts)
echo "$figures"

npx vite build -c bench/all-branches-page/vite.config.ts >/dev/null
runs=${BENCH_ALL_BRANCHES_RUNS:-3}
window=$(npx tsx bench/all-branches-browser.ts window "$runs")
echo "$window"
chromium=$(npx tsx bench/all-branches-browser.ts chromium "$runs")
echo "$chromium"

RESULTS_HEADING='## All branches' npx tsx bench/data-results.ts "$figures" "$window" "$chromium"
