#!/usr/bin/env bash
# Builds into build/ and dist-desktop/.
#   scripts/build.sh run   the program and the auth stand-in only; the interface talks to SUPABASE_URL /
#                          SUPABASE_PUBLISHABLE_KEY when both are set, else to a local pondwise-authd
#                          with its data under the user's data folder
#   scripts/build.sh test  every target (unit tests, sanitizer builds, fuzzers, test fixtures, bench
#                          programs); the interface talks to the throw-away pondwise-authd of the test run
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
source scripts/auth-env.sh "$mode"

BUILD_TYPE=${BUILD_TYPE:-Release}
# A test build configures again, so tools installed since a run build (clang, windres, xdotool) are found.
if [ ! -f build/CMakeCache.txt ] || [ "$mode" = test ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
fi
cmake --build build --target pondwise-authd -j"$(nproc)"

if [ "$AUTH_LOCAL" = 1 ]; then
  mkdir -p "$AUTH_DIR"
  SUPABASE_PUBLISHABLE_KEY=$(build/pondwise-authd keygen --data-dir "$AUTH_DIR")
  SUPABASE_URL="http://127.0.0.1:$AUTH_PORT"
fi
export SUPABASE_URL SUPABASE_PUBLISHABLE_KEY

# The face the PDFs embed, cut from the Debian font package (rewritten only when its sources change).
scripts/subset-pdf-font.py

# The bundle is rebuilt when its sources or its two build settings changed.
env_now="SUPABASE_URL=$SUPABASE_URL
SUPABASE_PUBLISHABLE_KEY=$SUPABASE_PUBLISHABLE_KEY"
env_file=build/ui.env
stale=0
[ -f dist-desktop/index.html ] || stale=1
[ -f "$env_file" ] && [ "$(cat "$env_file")" = "$env_now" ] || stale=1
if [ $stale = 0 ] && [ -n "$(find ui package.json package-lock.json vite.config.ts -newer dist-desktop/index.html -print -quit)" ]; then
  stale=1
fi
if [ $stale = 1 ]; then
  npx vite build --logLevel warn
  printf '%s' "$env_now" > "$env_file"
fi

if [ "$mode" = run ]; then
  cmake --build build --target pondwise -j"$(nproc)"
else
  cmake --build build -j"$(nproc)"
fi
