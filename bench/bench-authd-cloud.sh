#!/usr/bin/env bash
# The cloud copy's gateway under load against the direct-insert floor, with a database restart
# and abusive requests mixed in, and the service's memory before, at peak and after. Runs against
# the test database, which it starts and stops. BENCH_CLOUD_OWNERS, _WORKERS, _BATCHES, _CHANGES
# set the size (16, 16, 100, 50).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/cloud-db.sh test start >/dev/null
trap 'scripts/cloud-db.sh test stop' EXIT
PONDWISE_CLOUD_DB="$(scripts/cloud-db.sh test conninfo)" npx tsx bench/authd-cloud-bench.ts
