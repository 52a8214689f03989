#!/usr/bin/env bash
# Journal and import benchmarks: a journalled save and edit against the write floor, the journal
# screen's data over 200,000 entries against the read floor and its filters, and a 5,000-row
# import's preview and commit, in the desktop window and in Chromium. BENCH_JOURNAL_RUNS sets the
# runs (default 5); BENCH_JOURNAL_TARGETS the browsers (default window,chromium).
# Expects the test bundle of scripts/build.sh test.
set -euo pipefail
cd "$(dirname "$0")/.."

npx vite build -c bench/journal-page/vite.config.ts >/dev/null
# Reading 200,000 entries in the window takes longer than one driver call usually may.
PONDWISE_WEBDRIVER_TIMEOUT_MS=${PONDWISE_WEBDRIVER_TIMEOUT_MS:-900000} npx tsx bench/journal-bench.ts "${BENCH_JOURNAL_RUNS:-5}" "${BENCH_JOURNAL_TARGETS:-window,chromium}"
