#!/usr/bin/env bash
# A Purchase report of 10,000 lines exported as .xlsx, in Chromium and in the desktop window, against
# the ZIP floor of the workbook's own entries. BENCH_EXPORT_ROWS and BENCH_EXPORT_RUNS change the size
# and runs. The window runs the writer of the program's own bundle: run scripts/build.sh (test) first.
set -euo pipefail
cd "$(dirname "$0")/.."

npx vite build -c bench/export-page/vite.config.ts >/dev/null 2>&1
npx tsx bench/export-browser.ts "${BENCH_EXPORT_ROWS:-10000}" "${BENCH_EXPORT_RUNS:-5}"
npx tsx bench/export-window.ts "${BENCH_EXPORT_ROWS:-10000}" "${BENCH_EXPORT_RUNS:-5}"
