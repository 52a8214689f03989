#!/usr/bin/env bash
# Desktop start of a signed-in owner to the painted dashboard of a typical branch, against the bare
# window's start plus 1.5 × the read floor of the dashboard's stores; see bench/host-dashboard-startup.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
exec npx tsx bench/host-dashboard-startup.ts "$@"
