#!/usr/bin/env bash
# Builds and starts the application. Without a display it serves the bundle on loopback instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh run
source scripts/auth-env.sh run

authd_pid=""
cloud_db=0
cleanup() {
  [ -n "$authd_pid" ] && kill "$authd_pid" 2>/dev/null || true
  [ $cloud_db = 1 ] && scripts/cloud-db.sh run stop || true
}
trap cleanup EXIT INT TERM
if [ "$AUTH_LOCAL" = 1 ]; then
  # The database of the cloud copy, behind the local service's REST gateway.
  scripts/cloud-db.sh run start
  cloud_db=1
  source scripts/cloud-db-env.sh run
  echo "Local auth service on http://127.0.0.1:$AUTH_PORT (sign-up codes are printed here)"
  build/pondwise-authd --listen "127.0.0.1:$AUTH_PORT" --data-dir "$AUTH_DIR" --cloud-db "$CLOUD_CONNINFO" &
  authd_pid=$!
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/pondwise
else
  port=${PONDWISE_PORT:-8080}
  echo "No display: serving Pondwise at http://127.0.0.1:$port/ (Ctrl+C to stop)"
  build/pondwise --serve "127.0.0.1:$port"
fi
