#!/usr/bin/env bash
# Restore of a large branch from the cloud copy in Chromium, through the gateway and the test
# PostgreSQL, against the database's read floor plus the local write floor of the same run.
# BENCH_CLOUD_RESTORE_RUNS sets the runs (each restores about 130,000 records).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/cloud-db.sh test start >/dev/null
# Stopped however the run ends, so a later test run finds its port free.
trap 'scripts/cloud-db.sh test stop >/dev/null' EXIT
source scripts/cloud-db-env.sh test
export PONDWISE_CLOUD_DB=$CLOUD_CONNINFO

npx vite build -c bench/cloud-restore-page/vite.config.ts >/dev/null
line=$(npx tsx bench/cloud-restore-bench.ts "${BENCH_CLOUD_RESTORE_RUNS:-3}" large)
echo "$line"

RESULTS_HEADING='## Cloud copy restore' npx tsx bench/data-results.ts "$line"
