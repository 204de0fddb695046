#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server's tests, reachable only through a socket in its
# own folder.
#   postgres-cluster.sh start DIR [durable]   initdb and start; prints the libpq connection
#                                             string (without "durable" it never syncs to disk)
#   postgres-cluster.sh stop DIR    stop and remove DIR
# As root the cluster runs as the user nobody (initdb refuses root).
set -euo pipefail
action="$1"; dir="$2"; durable="${3:-}"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u nobody --); fi

case "$action" in
  start)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
      echo "postgres: no PostgreSQL server installed" >&2; exit 1
    fi
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
    if ! "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U pairlink --auth=trust -E UTF8 \
        >"$dir/initdb.log" 2>&1; then
      echo "postgres: initdb failed: $(tail -1 "$dir/initdb.log")" >&2; exit 1
    fi
    options="-k $dir -c listen_addresses='' -c max_connections=300"
    [ "$durable" = durable ] || options+=" -c fsync=off"
    if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "$options" start \
        >/dev/null 2>&1; then
      echo "postgres: the server did not start: $(tail -1 "$dir/server.log")" >&2; exit 1
    fi
    echo "host=$dir port=5432 user=pairlink"
    ;;
  stop)
    if [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ]; then
      "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2; exit 2
    ;;
esac
