#!/usr/bin/env bash
# The first copy of a large branch into the cloud copy, and one write reaching it, in Chromium
# through the gateway and the test PostgreSQL, against the local read floor plus the database's
# insert floor of the same run. BENCH_CLOUD_COPY_RUNS sets the runs (each copies ~130,000 records).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/cloud-db.sh test start >/dev/null
# Stopped however the run ends, so a later test run finds its port free.
trap 'scripts/cloud-db.sh test stop >/dev/null' EXIT
source scripts/cloud-db-env.sh test
export PONDWISE_CLOUD_DB=$CLOUD_CONNINFO

npx vite build -c bench/cloud-copy-page/vite.config.ts >/dev/null
lines=$(npx tsx bench/cloud-copy-bench.ts "${BENCH_CLOUD_COPY_RUNS:-3}" large)
echo "$lines"

RESULTS_HEADING='## Cloud copy' npx tsx bench/data-results.ts "$lines"
