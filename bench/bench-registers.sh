#!/usr/bin/env bash
# Register benchmarks: opening each of the five registers and redrawing it after a save and a
# delete, with a typical and a large generated branch, in the desktop window and in Chromium.
# BENCH_REGISTERS_RUNS sets the runs per register (default 5); BENCH_REGISTERS_TARGETS the
# browsers (default window,chromium); BENCH_REGISTERS_SCALES the scales (default typical,large).
# Expects the test bundle of scripts/build.sh test.
set -euo pipefail
cd "$(dirname "$0")/.."

for entry in seed measure; do
  BENCH_ENTRY=$entry npx vite build -c bench/registers-page/vite.config.ts >/dev/null
done
npx tsx bench/registers-bench.ts "${BENCH_REGISTERS_RUNS:-5}" "${BENCH_REGISTERS_TARGETS:-window,chromium}"
