# Sourced: where the local PostgreSQL of the cloud copy lives for a run or a test run.
#   CLOUD_DIR, CLOUD_PORT, CLOUD_CONNINFO (what the gateway in pondwise-authd connects with).
mode=${1:-run}
if [ "$mode" = test ]; then
  CLOUD_PORT_VAR=PONDWISE_TEST_CLOUD_PORT
  CLOUD_PORT=${PONDWISE_TEST_CLOUD_PORT:-55432}
  # As root the cluster runs as `postgres`, which may not be able to enter the checkout (one under
  # /root, say), so it lives under /var/lib then, in a folder of this checkout's own.
  if [ "$(id -u)" -eq 0 ]; then
    default_dir=/var/lib/pondwise/test-cloud-db-$(printf '%s' "$PWD" | md5sum | cut -c1-8)
  else
    default_dir=$PWD/build/test-cloud-db
  fi
  CLOUD_DIR=${PONDWISE_TEST_CLOUD_DIR:-$default_dir}
else
  CLOUD_PORT_VAR=PONDWISE_CLOUD_PORT
  CLOUD_PORT=${PONDWISE_CLOUD_PORT:-54322}
  # The user's data folder is private to them; as root the cluster runs as `postgres`, which
  # cannot enter /root, so it lives under /var/lib instead.
  if [ "$(id -u)" -eq 0 ]; then default_dir=/var/lib/pondwise/cloud-db
  else default_dir=${XDG_DATA_HOME:-$HOME/.local/share}/com.pondwise.desktop/cloud-db; fi
  CLOUD_DIR=${PONDWISE_CLOUD_DIR:-$default_dir}
fi
CLOUD_CONNINFO="host=127.0.0.1 port=$CLOUD_PORT dbname=pondwise user=authenticator passfile=$CLOUD_DIR/pgpass connect_timeout=5"
export CLOUD_DIR CLOUD_PORT CLOUD_CONNINFO
