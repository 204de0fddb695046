#!/usr/bin/env bash
# Load on pairlink-server over loopback, against nginx serving the same configuration reply as a
# static file in the same run: replies per second, the 99th-percentile latency and the server's
# CPU time per reply, for the configuration request and the score upload, on SQLite and on
# PostgreSQL, 64 connections. The cases take turns for BENCH_ROUNDS rounds and the medians are
# reported, so a change of the machine's load hits every case alike. For the uploads, the server's
# log and perf show where the time goes.
#   bench/server.sh     (BENCH_SECONDS=10 per case, BENCH_ROUNDS=3, BENCH_CONNECTIONS=64)
# The HTTP engine's own goals (1024 connections, arrivals, slow clients, RSS): bench/server-http.sh.
# The servers and nginx run on one set of cores (BENCH_SERVER_CPUS, default 0-3), the load tool
# on its own (BENCH_LOAD_CPUS, 4-5) and PostgreSQL on its own (BENCH_DB_CPUS, 6-9).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${BENCH_SECONDS:-10}"
rounds="${BENCH_ROUNDS:-3}"
connections="${BENCH_CONNECTIONS:-64}"
server_cpus="${BENCH_SERVER_CPUS:-0-3}"
load_cpus="${BENCH_LOAD_CPUS:-4-5}"
db_cpus="${BENCH_DB_CPUS:-6-9}"
server_bin="$root/build/pairlink-server"

need=()
command -v wrk >/dev/null || need+=(wrk)
[ -x /usr/sbin/nginx ] || need+=(nginx-light)
command -v perf >/dev/null || need+=(linux-perf)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
[ -x "$server_bin" ] || "$root/scripts/build.sh" "$root/build"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -d "$work/pg" ]; then "$root/tests/server/postgres-cluster.sh" stop "$work/pg" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --write-sample "$work/sample" >/dev/null
config_body="synctype=branddata&appId=26&phoneType=android&ver=0"
cat >"$work/config.lua" <<LUA
wrk.method = "POST"
wrk.body = "$config_body"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
# Uploads of new devices with rising scores: a device that has uploaded once must send the key
# its first reply gave, so every request is the first of its device (an insert and a new key).
cat >"$work/upload.lua" <<'LUA'
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("tid", threads)
end
local n = 0
local run = os.time()
request = function()
  n = n + 1
  local body = "synctype=updatedata&appId=26&phoneType=android&phoneId=bench-" ..
      run .. "-" .. tid .. "-" .. n .. "&gems=" .. (n % 50) .. "&score=" .. n ..
      "&lStarString=1&lScoreString=1&Ratio=480x800&PName=bench&Emails=bench%40example.test"
  return wrk.format("POST", "/", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA

wait_port() {
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "bench: nothing listens on $1:$2" >&2; return 1
}

# CPU ticks (user and system, all threads) of processes.
ticks() {
  local total=0 pid fields
  for pid in "$@"; do
    read -ra fields < <(sed 's/.*) //' "/proc/$pid/stat")
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}

# run CASE URL SCRIPT "PIDS" ["DB PIDS"]: one wrk run; appends "rate p99_ms cpu_us db_cpu_us
# non2xx" to CASE's file.
run() {
  local name=$1 url=$2 script=$3 procs=$4 db_procs=${5:-}
  local out="$work/wrk.txt" before db_before after db_after
  before=$(ticks $procs); db_before=0; [ -n "$db_procs" ] && db_before=$(ticks $db_procs)
  taskset -c "$load_cpus" wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$script" "$url" \
    >"$out"
  after=$(ticks $procs); db_after=0; [ -n "$db_procs" ] && db_after=$(ticks $db_procs)
  awk -v hz="$(getconf CLK_TCK)" -v cpu=$((after - before)) -v db=$((db_after - db_before)) '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /requests in/ { n = $1 }
    /^Requests\/sec:/ { rate = $2 }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx/ { bad = $NF }
    /Socket errors/ { bad += 0; sockerr = 1 }
    END { printf "%s %.2f %.1f %.1f %d\n", rate, p99, cpu * 1e6 / hz / n, db * 1e6 / hz / n, bad }
  ' "$out" >>"$work/case-$name"
}

start_server() {  # NAME HOST [options...]
  local name=$1 host=$2; shift 2
  # All the load comes from one address: no limit on its new devices.
  taskset -c "$server_cpus" "$server_bin" --host "$host" --data-dir "$work/data-$name" \
    --config "$work/sample/config.json" --content "$work/sample/content" \
    --new-devices-per-minute 1000000 "$@" \
    2>"$work/server-$name.log" &
  pids+=($!)
  eval "pid_$name=$!"
  wait_port "$host" 7538
}

start_server sqlite 127.0.0.77
mkdir -p "$work/www" "$work/nginx"
curl -s -d "$config_body" "http://127.0.0.77:7538/" >"$work/www/config.json"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 4;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.79:8080;
    root $work/www;
    location = /config.json {
      default_type application/json;
      # The static module refuses POST: answer it with the file as well.
      error_page 405 =200 \$uri;
    }
  }
}
CONF
taskset -c "$server_cpus" /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" \
  -g 'daemon off;' &
nginx_pid=$!
pids+=("$nginx_pid")
wait_port 127.0.0.79 8080
if ! curl -s -d "$config_body" "http://127.0.0.79:8080/config.json" |
    cmp -s - "$work/www/config.json"; then
  echo "bench: nginx does not answer the same reply" >&2; exit 1
fi
nginx_workers=$(ps --ppid "$nginx_pid" -o pid= | tr '\n' ' ')

pg_procs=""
if conninfo=$("$root/tests/server/postgres-cluster.sh" start "$work/pg" durable); then
  postmaster=$(head -1 "$work/pg/data/postmaster.pid")
  taskset -a -cp "$db_cpus" "$postmaster" >/dev/null
  start_server postgres 127.0.0.78 --postgres "$conninfo dbname=postgres"
  # The pool's connections are made at first use: warm them, then count the backends.
  taskset -c "$load_cpus" wrk -t2 -c"$connections" -d2s -s "$work/upload.lua" \
    "http://127.0.0.78:7538/" >/dev/null
  pg_procs="$postmaster $(ps --ppid "$postmaster" -o pid= | tr '\n' ' ')"
else
  echo "bench: no PostgreSQL cluster; its cases are left out"
fi

# Scale-out: one instance on one core, against three on a core each behind nginx (on cores of
# its own, BENCH_LB_CPUS), all on the PostgreSQL database.
instance_cpus=(${BENCH_INSTANCE_CPUS:-0 1 2})
lb_cpus="${BENCH_LB_CPUS:-10-11}"
scale_pids=""
if [ -n "$pg_procs" ]; then
  upstreams=""
  for i in 0 1 2; do
    host="127.0.0.8$((i + 1))"
    taskset -c "${instance_cpus[$i]}" "$server_bin" --host "$host" --threads 1 \
      --data-dir "$work/data-scale-$i" --config "$work/sample/config.json" \
      --content "$work/sample/content" --postgres "$conninfo dbname=postgres" \
      --proxy 127.0.0.80 --new-devices-per-minute 1000000 --verify-workers 0 \
      2>"$work/server-scale-$i.log" &
    pids+=($!)
    scale_pids+="$! "
    wait_port "$host" 7538
    upstreams+="server $host:7538 max_fails=1 fail_timeout=5s; "
  done
  mkdir -p "$work/lb"
  sed -e "s|@PREFIX@|$work/lb|g" -e "s|@LISTEN@|127.0.0.80:7538|" -e "s|@UPSTREAMS@|$upstreams|" \
    -e "s|worker_processes auto|worker_processes 2|" "$root/server/deploy/nginx.conf" \
    >"$work/lb/nginx.conf"
  taskset -c "$lb_cpus" /usr/sbin/nginx -p "$work/lb" -c "$work/lb/nginx.conf" \
    -g 'daemon off;' &
  lb_pid=$!
  pids+=("$lb_pid")
  wait_port 127.0.0.80 7538
  first_instance=${scale_pids%% *}
  # The instances' pool connections are new backends: warm them and count them too.
  taskset -c "$load_cpus" wrk -t2 -c"$connections" -d2s -s "$work/upload.lua" \
    "http://127.0.0.80:7538/" >/dev/null
  pg_procs="$postmaster $(ps --ppid "$postmaster" -o pid= | tr '\n' ' ')"
fi

for round in $(seq "$rounds"); do
  echo "== round $round of $rounds =="
  if [ -n "$pg_procs" ]; then
    run postgres-upload-1-instance "http://127.0.0.81:7538/" "$work/upload.lua" \
      "$first_instance" "$pg_procs"
    run postgres-upload-3-behind-nginx "http://127.0.0.80:7538/" "$work/upload.lua" \
      "$scale_pids" "$pg_procs"
  fi
  run nginx-config "http://127.0.0.79:8080/config.json" "$work/config.lua" "$nginx_workers"
  run sqlite-config "http://127.0.0.77:7538/" "$work/config.lua" "$pid_sqlite"
  run sqlite-upload "http://127.0.0.77:7538/" "$work/upload.lua" "$pid_sqlite"
  if [ -n "$pg_procs" ]; then
    run postgres-config "http://127.0.0.78:7538/" "$work/config.lua" "$pid_postgres"
    run postgres-upload "http://127.0.0.78:7538/" "$work/upload.lua" "$pid_postgres" \
      "$pg_procs"
  fi
done

median() {  # FILE COLUMN
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
echo
printf '%-28s %11s %9s %12s %12s %8s\n' "median of $rounds (${seconds} s each)" "replies/s" "p99 ms" \
  "server us/r" "db us/r" "non-2xx"
for name in nginx-config sqlite-config sqlite-upload postgres-config postgres-upload \
    postgres-upload-1-instance postgres-upload-3-behind-nginx; do
  [ -f "$work/case-$name" ] || continue
  printf '%-28s %11s %9s %12s %12s %8s\n' "$name" "$(median "$work/case-$name" 1)" \
    "$(median "$work/case-$name" 2)" "$(median "$work/case-$name" 3)" \
    "$(median "$work/case-$name" 4)" "$(awk '{s += $5} END {print s}' "$work/case-$name")"
done
nginx_rate=$(median "$work/case-nginx-config" 1)
for name in sqlite-config postgres-config; do
  [ -f "$work/case-$name" ] || continue
  echo "$name against nginx: replies/s $(awk -v a="$(median "$work/case-$name" 1)" -v b="$nginx_rate" \
    'BEGIN {printf "%.2f", a / b}')x (goal at least 0.5x); per round:" \
    "$(paste -d/ <(cut -d' ' -f1 "$work/case-$name") <(cut -d' ' -f1 "$work/case-nginx-config") |
      awk -F/ '{printf "%.2f ", $1 / $2}')"
done

if [ -f "$work/case-postgres-upload-3-behind-nginx" ]; then
  one="$work/case-postgres-upload-1-instance" three="$work/case-postgres-upload-3-behind-nginx"
  echo "three instances behind nginx against one, uploads on PostgreSQL: $(awk \
    -v a="$(median "$three" 1)" -v b="$(median "$one" 1)" 'BEGIN {printf "%.2f", a / b}')x" \
    "(goal at least 2.2x); per round: $(paste -d/ <(cut -d' ' -f1 "$three") \
      <(cut -d' ' -f1 "$one") | awk -F/ '{printf "%.2f ", $1 / $2}')"
fi

# Where an upload's time goes: the store's and the whole request's time from the server's log,
# and the busiest functions of the server while uploads run.
for name in sqlite postgres; do
  log="$work/server-$name.log"
  [ -f "$log" ] || continue
  echo
  echo "-- $name uploads, from the server's log (us): time in the store; whole request"
  for field in db total; do
    grep ' updatedata upload db ' "$log" |
      awk -v f="$field" '{t = $NF; d = $(NF - 1); v = (f == "db") ? d : t; sub(/us$/, "", v); print v}' |
      sort -n | awk -v f="$field" '{v[NR] = $1; s += $1}
        END {if (NR) printf "   %-5s requests %d  mean %.0f  median %d  p99 %d\n", f, NR, s / NR,
             v[int(NR / 2) + 1], v[int(NR * 0.99) + 1]}'
  done
  pid_var="pid_$name"
  perf record -q -g -o "$work/perf-$name.data" -p "${!pid_var}" -- sleep 3 >/dev/null 2>&1 &
  perf_pid=$!
  host=127.0.0.77; [ "$name" = postgres ] && host=127.0.0.78
  taskset -c "$load_cpus" wrk -t2 -c"$connections" -d4s -s "$work/upload.lua" \
    "http://$host:7538/" >/dev/null
  wait "$perf_pid" || true
  echo "-- $name uploads: where the server's CPU goes (perf, by library, self time)"
  perf report -q -i "$work/perf-$name.data" --no-children --sort dso --stdio -g none \
    2>/dev/null | awk 'NF && $1 ~ /%/ && ++n <= 8'
  echo "-- $name uploads: where its threads wait or work (perf, callers included, top entries)"
  perf report -q -i "$work/perf-$name.data" --children --sort sym --stdio -g none \
    2>/dev/null | awk 'NF && $1 ~ /%/ && /Store|sqlite3|pqxx|PQ|futex|__poll|__send|__libc_recv|fdatasync|pwrite/ && ++n <= 12 {print substr($0, 1, 120)}'
done
exit 0
