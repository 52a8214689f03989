#!/usr/bin/env bash
# Purchases, feed allocation and sales in the desktop window under Xvfb, at the typical and the
# large scale: opening each screen against the read floor of its stores, the redraw after a delete
# and after an invoice edit, and a receipt of 500 lines. BENCH_OPS_RUNS sets the runs (median).
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/operations-window.ts "${BENCH_OPS_RUNS:-5}" ${BENCH_OPS_SCALES:-typical large}
