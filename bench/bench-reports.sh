#!/usr/bin/env bash
# Report rows and totals of a large branch after a filter change, each report against a plain
# summing loop over the stores it reads (Node).
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/report-figures.ts
