#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine, and nothing twice: apt packages only when one
# is missing, npm dependencies only when the lock file changed.
#   scripts/setup.sh run   what building and running the program takes
#   scripts/setup.sh test  that and what the suites and benchmarks take (browser, clang, Xvfb …)
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libbrotli-dev libsqlite3-dev libsodium-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  postgresql-15 libpq-dev
  curl ca-certificates
  fonts-freefont-ttf fonts-noto-core fonts-wqy-microhei python3-fonttools
  fonts-noto-cjk
  nodejs npm
)
TEST_APT_PACKAGES=(
  libbenchmark-dev clang libclang-rt-14-dev
  webkit2gtk-driver xvfb xauth
  chromium poppler-utils python3-openpyxl
  binutils-mingw-w64-x86-64 xdotool openbox
)
[ "${1:-test}" = run ] || APT_PACKAGES+=("${TEST_APT_PACKAGES[@]}")

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js and npm may come from elsewhere than Debian; what matters is that they run.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm skips an optional package it failed to fetch without failing (the bundler's native part is
# one), so the install is checked by loading the bundler, and made again once if that fails.
bundler_loads() { node -e "import('rolldown').then(() => process.exit(0), () => process.exit(1))" 2>/dev/null; }
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ] || ! bundler_loads; then
  for attempt in 1 2; do
    echo "setup: npm ci"
    npm ci --no-audit --no-fund
    if bundler_loads; then break; fi
    if [ "$attempt" = 2 ]; then echo "setup: npm ci left the bundler without its native part" >&2; exit 1; fi
  done
  touch node_modules/.package-lock.json
fi
