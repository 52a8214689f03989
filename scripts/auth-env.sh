# Sourced: where the local pondwise-authd of a run or a test run lives.
#   AUTH_LOCAL=1 when the local service is used, AUTH_PORT, AUTH_DIR.
mode=${1:-run}
AUTH_LOCAL=1
if [ "$mode" = test ]; then
  AUTH_PORT=${PONDWISE_TEST_AUTH_PORT:-54329}
  AUTH_DIR=${PONDWISE_TEST_AUTH_DIR:-$PWD/build/test-authd}
else
  AUTH_PORT=54321
  AUTH_DIR=${XDG_DATA_HOME:-$HOME/.local/share}/com.pondwise.desktop/authd
  if [ -n "${SUPABASE_URL:-}" ] && [ -n "${SUPABASE_PUBLISHABLE_KEY:-}" ]; then AUTH_LOCAL=0; fi
fi
export AUTH_LOCAL AUTH_PORT AUTH_DIR
