#!/usr/bin/env bash
# Auth service: token refreshes/s and GET /user/s with 32 clients (goal >= 2,000/s each), and
# password sign-ins/s beside the cost of the password hash. BENCH_AUTHD_RUNS sets the runs.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/authd-bench.ts "${BENCH_AUTHD_RUNS:-3}" "${BENCH_AUTHD_SECONDS:-4}"
