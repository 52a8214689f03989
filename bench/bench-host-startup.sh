#!/usr/bin/env bash
# Desktop start-up time and memory against Chromium --app; see bench/host-startup.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
exec npx tsx bench/host-startup.ts "$@"
