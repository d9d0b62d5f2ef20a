#!/usr/bin/env bash
# Prints the benchmark table: each row measures Talverine beside a reference
# in the same run. Loopback only. Usage: bench/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
binary=$build/talverine
duration=${BENCH_SECONDS:-10}
[[ -x $binary ]] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk missing (scripts/install-deps.sh --tests)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

# The stand-in browser records the launch address, as in the integration tests.
mkdir -p "$work/pf86/Microsoft/Edge/Application" "$work/home"
cp tests/fixtures/fake_browser.sh "$work/pf86/Microsoft/Edge/Application/msedge.exe"

now_ns() { date +%s%N; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

start_talverine() {
  rm -f "$work/browser.log"
  env -i PATH=/usr/bin:/bin HOME="$work/home" LOCALAPPDATA="$work/appdata" \
    "ProgramFiles(x86)=$work/pf86" TALVERINE_TEST_BROWSER_LOG="$work/browser.log" "$binary" >/dev/null 2>&1 &
  tal_pid=$!
  pids+=("$tal_pid")
  until [[ -s $work/browser.log ]]; do sleep 0.001; done
  url=$(head -1 "$work/browser.log"); url=${url#--app=}
  port=${url#http://127.0.0.1:}; port=${port%%/*}
  token=${url##*token=}
}

first_answer_ms() {  # $1 = command that starts the server and sets $port; sets $elapsed_ms
  local t0
  t0=$(now_ns)
  "$1"
  until curl -sf -o /dev/null -b "mv_talverine=${token:-}" "http://127.0.0.1:$port/api/about"; do sleep 0.001; done
  elapsed_ms=$(( ($(now_ns) - t0) / 1000000 ))
}

start_node() {
  node bench/node_about_server.js >"$work/node.port" &
  node_pid=$!
  pids+=("$node_pid")
  until [[ -s $work/node.port ]]; do sleep 0.001; done
  port=$(cat "$work/node.port"); token=""
}

rps() {  # $1 = port, $2 = cookie
  wrk -t2 -c50 -d"${duration}s" -H "Cookie: mv_talverine=$2" "http://127.0.0.1:$1/api/about" |
    awk '/Requests\/sec/ {print int($2)}'
}

first_answer_ms start_talverine; tal_ms=$elapsed_ms; tal_port=$port; tal_token=$token
first_answer_ms start_node; node_ms=$elapsed_ms; node_port=$port
tal_rss=$(rss_kib "$tal_pid"); node_rss=$(rss_kib "$node_pid")
tal_rps=$(rps "$tal_port" "$tal_token"); node_rps=$(rps "$node_port" "")

row() { printf '| %-42s | %12s | %12s | %6s |\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }'; }
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(uname -sr)"
row "Measure" "Talverine" "Node.js" "Ratio"
row "---" "---" "---" "---"
row "Start to first /api/about answer (ms)" "$tal_ms" "$node_ms" "$(ratio "$tal_ms" "$node_ms")"
row "Resident memory after start (KiB)" "$tal_rss" "$node_rss" "$(ratio "$tal_rss" "$node_rss")"
row "/api/about requests per second (wrk)" "$tal_rps" "$node_rps" "$(ratio "$tal_rps" "$node_rps")"
