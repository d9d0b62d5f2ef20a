#!/usr/bin/env bash
# Prints the benchmark table: each row measures Talverine beside a reference
# in the same run, and the ratio Talverine / reference. Loopback only.
# Usage: bench/run.sh [build-dir]; BENCH_SECONDS sets each wrk run (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
binary=$build/talverine
duration=${BENCH_SECONDS:-10}
[[ -x $binary && -x $build/bench/file_search_bench ]] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }
PATH=$PATH:/usr/sbin
for tool in wrk node nginx curl; do
  command -v "$tool" >/dev/null || { echo "$tool missing (scripts/install-deps.sh --tests)" >&2; exit 1; }
done

source bench/launch_talverine.sh
mkdir -p "$work/bytes"

start_node() {
  node bench/node_server.js "$work/bytes" >"$work/node.port" &
  node_pid=$!
  pids+=("$node_pid")
  until [[ -s $work/node.port ]]; do sleep 0.001; done
  port=$(cat "$work/node.port"); token=""
}

# nginx serves the same bytes from files, from a prefix of its own, on a
# loopback port, with one worker per core.
start_nginx() {
  local dir=$work/nginx attempt
  mkdir -p "$dir"
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 40000))
    cat >"$dir/nginx.conf" <<EOF
$([[ $(id -u) -eq 0 ]] && echo "user root;")
worker_processes $(nproc);
daemon off;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $dir/body; proxy_temp_path $dir/proxy; fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi; scgi_temp_path $dir/scgi;
  server {
    listen 127.0.0.1:$port;
    default_type "application/json; charset=utf-8";
    add_header X-Content-Type-Options nosniff;
    add_header X-Frame-Options DENY;
    add_header Referrer-Policy no-referrer;
    add_header Cache-Control no-store;
    add_header Content-Security-Policy "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'; connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'";
    location = /api/about { alias $work/bytes/about; }
    location = /api/profile { alias $work/bytes/profile; }
  }
}
EOF
    nginx -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" &
    nginx_pid=$!
    while kill -0 "$nginx_pid" 2>/dev/null; do
      if curl -sf -o /dev/null "http://127.0.0.1:$port/api/about"; then pids+=("$nginx_pid"); return; fi
      sleep 0.01
    done
  done
  echo "nginx did not start: $(tail -3 "$dir/error.log")" >&2
  exit 1
}

first_answer_ms() {  # $1 = function that starts a server and sets $port; sets $elapsed_ms
  local t0
  t0=$(now_ns)
  "$1"
  until curl -sf -o /dev/null -b "mv_talverine=${token:-}" "http://127.0.0.1:$port/api/about"; do sleep 0.001; done
  elapsed_ms=$(( ($(now_ns) - t0) / 1000000 ))
}

diagnose_1000() {  # $1 = port, $2 = token: the fixed answer of "printer", 1,000 times on one connection
  curl -sf -b "mv_talverine=$2" "http://127.0.0.1:$1/api/diagnose?key=printer&n=[1-1000]" >/dev/null
}

rps() {  # $1 = port, $2 = path, $3 = token
  wrk -t2 -c50 -d"${duration}s" -H "Cookie: mv_talverine=$3" "http://127.0.0.1:$1$2" |
    awk '/Requests\/sec/ {print int($2)}'
}

bench_ns() {  # $1 = benchmark binary, $2 = benchmark name: its time per iteration in ns
  "$build/bench/$1" --benchmark_filter="^$2\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$2\"" '$1 == name {print $3}'
}

first_answer_ms start_talverine; tal_ms=$elapsed_ms; tal_port=$port; tal_token=$token
tal_rss=$(rss_kib "$tal_pid")
base="http://127.0.0.1:$tal_port"
curl -sf -b "mv_talverine=$tal_token" "$base/api/about" -o "$work/bytes/about"
curl -sf -b "mv_talverine=$tal_token" "$base/api/profile" -o "$work/bytes/profile"
curl -sf -b "mv_talverine=$tal_token" "$base/api/diagnose?key=printer" -o "$work/bytes/diagnose"

first_answer_ms start_node; node_ms=$elapsed_ms; node_port=$port
node_rss=$(rss_kib "$node_pid")
diagnose_1000 "$tal_port" "$tal_token"; tal_rss_1000=$(rss_kib "$tal_pid")
diagnose_1000 "$node_port" ""; node_rss_1000=$(rss_kib "$node_pid")

start_nginx; nginx_port=$port
declare -A served
for path in /api/about /api/profile; do
  served[tal$path]=$(rps "$tal_port" "$path" "$tal_token")
  served[node$path]=$(rps "$node_port" "$path" "")
  served[nginx$path]=$(rps "$nginx_port" "$path" "")
done

search=$("$build/bench/file_search_bench" --benchmark_repetitions=5 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
  grep '^searchUserFiles ')
search_ms=$(awk '{print $2}' <<<"$search"); find_ms=$(awk '{print $6}' <<<"$search")
analyze_us=$(awk -v ns="$(bench_ns analyze_text_bench BM_AnalyzeText12000Bytes)" 'BEGIN {printf "%.1f", ns / 1000}')
parse_us=$(awk -v ns="$(bench_ns analyze_text_bench BM_ReadBodyCarrying12000Bytes)" 'BEGIN {printf "%.1f", ns / 1000}')
adapt_us=$(awk -v ns="$(bench_ns adapt_result_bench BM_AdaptResultAccompaniedWithTrade)" 'BEGIN {printf "%.2f", ns / 1000}')
write_us=$(awk -v ns="$(bench_ns adapt_result_bench BM_JsonTextOfTheAdaptedAnswer)" 'BEGIN {printf "%.2f", ns / 1000}')

row() { printf '| %-55s | %9s | %-36s | %9s | %5s |\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }'; }
compare() { row "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")"; }
echo "Machine: $(nproc) cores ($(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)), \
$(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(uname -sr); build $(basename "$build"); \
wrk ${duration} s, 2 threads, 50 connections"
row "Measure" "Talverine" "Reference" "Reference" "Ratio"
row "---" "---:" "---" "---:" "---:"
compare "Start to first /api/about answer (ms)" "$tal_ms" "Node.js server" "$node_ms"
compare "Resident memory after start (KiB)" "$tal_rss" "Node.js server" "$node_rss"
compare "Resident memory after 1,000 diagnoses \"printer\" (KiB)" "$tal_rss_1000" "Node.js, 1,000 same answers" \
  "$node_rss_1000"
for path in /api/about /api/profile; do
  compare "$path requests per second" "${served[tal$path]}" "Node.js, same bytes" "${served[node$path]}"
  compare "$path requests per second" "${served[tal$path]}" "nginx, same bytes (ceiling)" "${served[nginx$path]}"
done
compare "searchUserFiles, 25,001 entries (ms, median of 5)" "$search_ms" "GNU find -iname, same tree" "$find_ms"
compare "analyzeText on 12,000 bytes (µs)" "$analyze_us" "reading its request body as JSON" "$parse_us"
compare "adaptResult on a full answer (µs)" "$adapt_us" "writing the adapted answer as JSON" "$write_us"
