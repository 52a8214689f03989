#!/usr/bin/env bash
# Dashboard benchmarks: the pure figures, series and insight texts in Node against a plain summing
# loop, then opening the dashboard and writing under it in the desktop window (and, beside it, in
# Chromium) against the read floor of its stores, at the typical and the large scale.
# BENCH_DASHBOARD_RUNS sets the page loads per scale (each opens the dashboard once).
set -euo pipefail
cd "$(dirname "$0")/.."

figures=$(npx tsx bench/dashboard-figures.ts)
echo "$figures"

npx vite build -c bench/dashboard-page/vite.config.ts >/dev/null
runs=${BENCH_DASHBOARD_RUNS:-3}
window=$(npx tsx bench/dashboard-browser.ts window "$runs")
echo "$window"
chromium=$(npx tsx bench/dashboard-browser.ts chromium "$runs")
echo "$chromium"

RESULTS_HEADING='## Dashboard' npx tsx bench/data-results.ts "$figures" "$window" "$chromium"
