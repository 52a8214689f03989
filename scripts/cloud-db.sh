#!/usr/bin/env bash
# The local PostgreSQL that stands in for the hosted database of the cloud copy.
#   scripts/cloud-db.sh run|test start    set up the cluster once (initdb), start it on its loopback
#                                         port and apply cloud/local/*.sql and cloud/migrations/*.sql
#   scripts/cloud-db.sh run|test stop     stop it
#   scripts/cloud-db.sh test resume       start a stopped cluster again with its data, as after an
#                                         outage (start empties the test copy; this does not)
#   scripts/cloud-db.sh run|test conninfo print what the gateway connects with
# Each mode has a folder of its own (see scripts/cloud-db-env.sh). The cluster runs as the user who
# calls this, or as `postgres` when that is root (PostgreSQL refuses to run as root). Nobody gets
# in without a password over TCP: the gateway's login role gets a random one, kept in a 0600
# password file beside the cluster; the superuser has none and is reached only through the
# cluster's own socket.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?usage: scripts/cloud-db.sh run|test start|stop|conninfo}
action=${2:?usage: scripts/cloud-db.sh run|test start|stop|conninfo}
source scripts/cloud-db-env.sh "$mode"

PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[ -x "$PG_BIN/pg_ctl" ] || { echo "cloud-db: PostgreSQL server programs not found (postgresql-15)" >&2; exit 1; }
data="$CLOUD_DIR/data"
sock="$CLOUD_DIR/sock"
passfile="$CLOUD_DIR/pgpass"

if [ "$(id -u)" -eq 0 ]; then
  pg_user=postgres
  as_pg() { runuser -u postgres -- "$@"; }
else
  pg_user=$(id -un)
  as_pg() { "$@"; }
fi

running() { [ -f "$data/postmaster.pid" ] && as_pg "$PG_BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; }
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$CLOUD_PORT") 2>/dev/null; }
psql_super() { as_pg env PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h "$sock" -p "$CLOUD_PORT" -U "$pg_user" "$@"; }

init_cluster() {
  mkdir -p "$CLOUD_DIR"
  chmod 755 "$CLOUD_DIR" "$(dirname "$CLOUD_DIR")"
  if ! as_pg test -w "$CLOUD_DIR/."; then
    [ "$(id -u)" -eq 0 ] && chown "$pg_user" "$CLOUD_DIR"
  fi
  as_pg test -x "$CLOUD_DIR" || {
    echo "cloud-db: $pg_user cannot reach $CLOUD_DIR; choose another folder" >&2
    exit 1
  }
  rm -rf "$data" "$sock"
  as_pg mkdir -p "$data" "$sock"
  echo "cloud-db: initdb in $data"
  as_pg "$PG_BIN/initdb" -D "$data" -U "$pg_user" -E UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 >/dev/null
  {
    echo "listen_addresses = '127.0.0.1'"
    echo "unix_socket_directories = '$sock'"
    echo "max_connections = 60"
    echo "shared_buffers = 64MB"
    echo "fsync = on"
    echo "logging_collector = off"
  } | as_pg tee -a "$data/postgresql.conf" >/dev/null
  local password
  password=$(od -An -N24 -tx1 /dev/urandom | tr -d ' \n')
  (umask 077; printf '127.0.0.1:*:pondwise:authenticator:%s\n' "$password" > "$passfile.new")
  mv "$passfile.new" "$passfile"
}

apply_sql() {
  psql_super -d postgres -tA -c "select 1 from pg_database where datname = 'pondwise'" | grep -q 1 ||
    psql_super -d postgres -c "create database pondwise"
  # Each file is one transaction of its own (begin … commit inside it), so a run on a live
  # database never shows callers half a file.
  for f in cloud/local/*.sql cloud/migrations/*.sql; do
    psql_super -d pondwise < "$f"
  done
  local password
  password=$(cut -d: -f5- "$passfile")
  psql_super -d pondwise -v pw="$password" <<'SQL'
alter role authenticator password :'pw';
SQL
}

case $action in
  start|resume)
    if running; then
      live_port=$(sed -n 4p "$data/postmaster.pid")
      if [ "$live_port" != "$CLOUD_PORT" ]; then
        echo "cloud-db: already running on 127.0.0.1:$live_port, not $CLOUD_PORT; stop it first" >&2
        exit 1
      fi
      apply_sql
      exit 0
    fi
    [ -f "$data/PG_VERSION" ] && [ -f "$passfile" ] || init_cluster
    if port_taken; then
      echo "cloud-db: 127.0.0.1:$CLOUD_PORT is taken; choose another with $CLOUD_PORT_VAR" >&2
      exit 1
    fi
    as_pg "$PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -o "-p $CLOUD_PORT" -w -t 60 start >/dev/null
    if [ "$mode" = test ] && [ "$action" = start ]; then
      # Every test run starts from an empty copy.
      psql_super -d postgres -c "drop database if exists pondwise with (force)"
    fi
    apply_sql
    echo "cloud-db: PostgreSQL on 127.0.0.1:$CLOUD_PORT ($CLOUD_DIR)"
    ;;
  stop)
    if running; then as_pg "$PG_BIN/pg_ctl" -D "$data" -m fast -w -t 60 stop >/dev/null; fi
    ;;
  conninfo)
    echo "$CLOUD_CONNINFO"
    ;;
  *)
    echo "cloud-db: unknown action $action" >&2
    exit 2
    ;;
esac
