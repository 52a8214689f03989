#!/usr/bin/env bash
# Report PDF of 10,000 rows, written through the export's worker, in Chromium and in the desktop
# window: median time, the longest freeze of the page and the progress steps, against the same
# PDF written on the page's own thread; then the same report with its names a third each Arabic,
# Devanagari and Chinese, against the Latin one. BENCH_PDF_ROWS and BENCH_PDF_RUNS change the size and runs.
# The window runs the worker of the program's own bundle: run scripts/build.sh (test) first.
set -euo pipefail
cd "$(dirname "$0")/.."

npx vite build -c bench/pdf-page/vite.config.ts >/dev/null 2>&1
npx tsx bench/pdf-browser.ts "${BENCH_PDF_ROWS:-10000}" "${BENCH_PDF_RUNS:-3}"
npx tsx bench/pdf-window.ts "${BENCH_PDF_ROWS:-10000}" "${BENCH_PDF_RUNS:-3}"
