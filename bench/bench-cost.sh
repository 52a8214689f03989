#!/usr/bin/env bash
# Whole cost and profit and loss: the pure rows at the large scale plus 20,000 expenses, from
# scratch and after one write, against a plain summing loop over the same records; and the P&L
# PDF of a year written by the export's writer.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/cost-figures.ts "$@"
