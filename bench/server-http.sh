#!/usr/bin/env bash
# The HTTP engine of pairlink-server on loopback against nginx serving the same bytes in the same
# run (medians of BENCH_ROUNDS rounds of BENCH_SECONDS s, the cases taking turns):
#  - configuration replies with wrk at 64 and 1024 connections: replies/s and p99, and their
#    ratios to nginx's (goals: at least 0.8x the replies, at most 2x the p99);
#  - game-like arrivals, 500 new clients a second, each a request and then an idle connection
#    as libcurl leaves it: p99 (goal under 10 ms);
#  - 2,000 dripping and 2,000 silent connections open: real requests' worst time (goal 50 ms);
#  - the server's peak RSS through all of it and the hostile probes of bench/server_clients.py
#    (400 MB of headers, a 400 MB chunked body, a 100 MB Content-Length): goal under 64 MiB.
#   bench/server-http.sh     (BENCH_SECONDS=10, BENCH_ROUNDS=3)
# The server and nginx run on BENCH_SERVER_CPUS (default 0-3), the load on BENCH_LOAD_CPUS (4-7).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${BENCH_SECONDS:-10}"
rounds="${BENCH_ROUNDS:-3}"
server_cpus="${BENCH_SERVER_CPUS:-0-3}"
load_cpus="${BENCH_LOAD_CPUS:-4-7}"
server_bin="$root/build/pairlink-server"
clients="$root/bench/server_clients.py"

need=()
command -v wrk >/dev/null || need+=(wrk)
[ -x /usr/sbin/nginx ] || need+=(nginx-light)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
[ -x "$server_bin" ] || "$root/scripts/build.sh" "$root/build"
cpus=$(taskset -c "$server_cpus" nproc)

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n 65536 2>/dev/null || true

wait_port() {
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "bench: nothing listens on $1:$2" >&2; return 1
}

"$server_bin" --write-sample "$work/sample" >/dev/null
config_body="synctype=branddata&appId=26&phoneType=android&ver=0"
cat >"$work/config.lua" <<LUA
wrk.method = "POST"
wrk.body = "$config_body"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA

# One address per server; the load comes from many so the per-client cap stays at its default
# for the slow clients, wrk's 1024 connections from one address aside.
taskset -c "$server_cpus" "$server_bin" --host 127.0.0.77 --port 7538 --picture-port 0 \
  --data-dir "$work/data" --config "$work/sample/config.json" --content "$work/sample/content" \
  --threads "$cpus" --max-per-client 2048 --log "$work/server.log" 2>"$work/server.err" &
server_pid=$!
pids+=("$server_pid")
wait_port 127.0.0.77 7538

mkdir -p "$work/www" "$work/nginx"
curl -s -d "$config_body" "http://127.0.0.77:7538/" >"$work/www/config.json"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $cpus;
worker_rlimit_nofile 65536;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 16384; }
http {
  access_log off;
  keepalive_timeout 5s;
  keepalive_requests 100000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.79:8080 backlog=4096;
    root $work/www;
    location = / {
      default_type application/json;
      try_files /config.json =404;
      # The static module refuses POST: answer it with the file as well.
      error_page 405 =200 /config.json;
    }
  }
}
CONF
taskset -c "$server_cpus" /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" \
  -g 'daemon off;' &
pids+=($!)
wait_port 127.0.0.79 8080
if ! curl -s -d "$config_body" "http://127.0.0.79:8080/" | cmp -s - "$work/www/config.json"; then
  echo "bench: nginx does not answer the same reply" >&2; exit 1
fi

# wrk CASE CONNECTIONS URL: appends "rate p99_ms non2xx".
run_wrk() {
  local out="$work/wrk.txt"
  taskset -c "$load_cpus" wrk -t4 -c"$2" -d"${seconds}s" --latency -s "$work/config.lua" "$3" \
    >"$out"
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /^Requests\/sec:/ { rate = $2 }
    $1 == "99%" { p99 = ms($2) }
    /Non-2xx/ { bad = $NF }
    END { printf "%s %.2f %d\n", rate, p99, bad }' "$out" >>"$work/case-$1"
}

for round in $(seq "$rounds"); do
  echo "== round $round of $rounds =="
  for c in 64 1024; do
    run_wrk "nginx-$c" "$c" "http://127.0.0.79:8080/"
    run_wrk "server-$c" "$c" "http://127.0.0.77:7538/"
  done
  # Each arrivals run leaves its idle connections to the servers' keep-alive time-outs.
  taskset -c "$load_cpus" python3 "$clients" arrivals 127.0.0.79 8080 500 "$seconds" \
    >>"$work/case-nginx-arrivals"
  sleep 6
  taskset -c "$load_cpus" python3 "$clients" arrivals 127.0.0.77 7538 500 "$seconds" \
    >>"$work/case-server-arrivals"
  sleep 6
  taskset -c "$load_cpus" python3 "$clients" slow 127.0.0.77 7538 2000 2000 4 \
    >>"$work/case-server-slow"
  sleep 6
done
echo "== the hostile probes =="
hostile=$(taskset -c "$load_cpus" python3 "$clients" hostile 127.0.0.77 7538)
rss_kib=$(awk '/VmHWM/ {print $2}' "/proc/$server_pid/status")

median() {  # FILE COLUMN
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo
printf '%-24s %11s %9s %8s\n' "median of $rounds (${seconds} s)" "replies/s" "p99 ms" "non-2xx"
for name in nginx-64 server-64 nginx-1024 server-1024; do
  printf '%-24s %11s %9s %8s\n' "$name" "$(median "$work/case-$name" 1)" \
    "$(median "$work/case-$name" 2)" "$(awk '{s += $3} END {print s}' "$work/case-$name")"
done
for c in 64 1024; do
  echo "server against nginx at $c connections: replies/s" \
    "$(ratio "$(median "$work/case-server-$c" 1)" "$(median "$work/case-nginx-$c" 1)")x" \
    "(goal >= 0.8x), p99 $(ratio "$(median "$work/case-server-$c" 2)" \
    "$(median "$work/case-nginx-$c" 2)")x (goal <= 2x)"
done
printf '%-24s %9s %9s %9s %9s %7s\n' "arrivals, 500/s" "p50 ms" "p99 ms" "max ms" "answered" "failed"
for name in nginx-arrivals server-arrivals; do
  printf '%-24s %9s %9s %9s %9s %7s\n' "$name" "$(median "$work/case-$name" 1)" \
    "$(median "$work/case-$name" 2)" "$(median "$work/case-$name" 3)" \
    "$(median "$work/case-$name" 4)" "$(awk '{s += $5} END {print s}' "$work/case-$name")"
done
echo "arrivals goal: server p99 under 10 ms"
printf '%-24s %9s %9s %9s %9s %7s\n' "2000 drip + 2000 silent" "$(median "$work/case-server-slow" 1)" \
  "$(median "$work/case-server-slow" 2)" "$(median "$work/case-server-slow" 3)" \
  "$(median "$work/case-server-slow" 4)" "$(awk '{s += $5} END {print s}' "$work/case-server-slow")"
echo "slow clients goal: every real request answered within 50 ms (max column)"
echo "hostile probes: $hostile"
echo "server peak RSS: $((rss_kib / 1024)) MiB (goal under 64 MiB), threads $cpus"
