#!/usr/bin/env bash
# Pond economics benchmarks: the pure rows in Node at both scales (the large one with 20,000
# samplings) against a plain summing loop over the same records, from scratch and after one new
# sampling or sale line with the other stores' indexes remembered.
set -euo pipefail
cd "$(dirname "$0")/.."
npx tsx bench/economics-figures.ts
