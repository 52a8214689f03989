#!/usr/bin/env bash
# Every suite, in the order a failure is cheapest to read.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/auth-env.sh test
rm -rf "$AUTH_DIR"
scripts/build.sh test
export PONDWISE_TEST_AUTH_DIR="$AUTH_DIR" PONDWISE_TEST_AUTH_PORT="$AUTH_PORT"

# The cloud copy's database, for the gateway and SQL suites; stopped however the run ends.
scripts/cloud-db.sh test start
trap 'scripts/cloud-db.sh test stop' EXIT
source scripts/cloud-db-env.sh test
export PONDWISE_CLOUD_DB="$CLOUD_CONNINFO"

echo "== native suites (ctest)"
ctest --test-dir build --output-on-failure -j2
echo "== typecheck"
npx tsc --noEmit -p tsconfig.json
echo "== unit and integration (vitest)"
npx vitest run
echo "== end to end (Chromium and the desktop window)"
npx vitest run -c tests/e2e/vitest.config.ts
