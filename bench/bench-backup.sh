#!/usr/bin/env bash
# Backup and restore of a large two-branch business (about 260,000 records) in the desktop window,
# and in Chromium beside it, each against its floors measured in the same run and page.
# BENCH_BACKUP_RUNS sets the runs per browser (each writes the business three times).
set -euo pipefail
cd "$(dirname "$0")/.."

npx vite build -c bench/backup-page/vite.config.ts >/dev/null
runs=${BENCH_BACKUP_RUNS:-3}
window=$(npx tsx bench/backup-bench.ts window "$runs")
echo "$window"
chromium=$(npx tsx bench/backup-bench.ts chromium "$runs")
echo "$chromium"

RESULTS_HEADING='## Local backup' npx tsx bench/data-results.ts "$window" "$chromium"
