#!/usr/bin/env bash
# Water benchmarks at the large scale plus 100,000 readings, in Node: the dashboard's water alerts
# against their compute floor, and a pond view's chart series against the loop that picks the
# pond's readings.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/water-figures.ts
