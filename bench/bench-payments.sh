#!/usr/bin/env bash
# Money owed benchmarks: every customer's balance and ageing in Node at both scales (the large one
# with 25,000 payments) from scratch and after one more payment, against a plain summing loop over
# the same sale lines and payments, with the load average on each line.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/payments-figures.ts
