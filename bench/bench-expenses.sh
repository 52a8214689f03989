#!/usr/bin/env bash
# The Expenses screen opening in the desktop window under Xvfb, at the large scale plus 20,000
# expenses, against the read floor of its stores. BENCH_EXPENSES_RUNS sets the runs (median).
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/expenses-window.ts "${BENCH_EXPENSES_RUNS:-5}" 20000
