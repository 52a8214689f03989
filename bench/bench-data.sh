#!/usr/bin/env bash
# Local data benchmarks: stock figures for a large branch in Node against a plain summing loop,
# and filling a large branch in Chromium through the store against raw IndexedDB puts.
# BENCH_DATA_RUNS sets the browser runs (each writes about 130,000 records twice).
set -euo pipefail
cd "$(dirname "$0")/.."

figures=$(npx tsx bench/data-figures.ts)
echo "$figures"

npx vite build -c bench/data-page/vite.config.ts >/dev/null
fill=$(npx tsx bench/data-browser.ts large "${BENCH_DATA_RUNS:-3}")
echo "$fill"

npx tsx bench/data-results.ts "$figures" "$fill"
