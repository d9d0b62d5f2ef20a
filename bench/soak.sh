#!/usr/bin/env bash
# Holds the program under load: wrk with 200 connections for 30 seconds on
# /api/about, then prints the errors wrk saw and the program's resident memory
# before, at its peak and after. Fails on any error (a request unanswered for
# 10 seconds counts as one), on a program that stopped answering, or on memory
# that did not come back near where it started.
# Loopback only. Usage: bench/soak.sh [build-dir]; SOAK_SECONDS, SOAK_CONNECTIONS.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
binary=$build/talverine
seconds=${SOAK_SECONDS:-30}
connections=${SOAK_CONNECTIONS:-200}
# Each connection holds a thread while it is open; the memory they leave
# behind must stay far below what a leak per request would show.
most_growth_kib=32768
[[ -x $binary ]] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk missing (scripts/install-deps.sh --tests)" >&2; exit 1; }

source bench/launch_talverine.sh
start_talverine
url="http://127.0.0.1:$port/api/about"
until curl -sf -o /dev/null -b "mv_talverine=$token" "$url"; do sleep 0.01; done

before=$(rss_kib "$tal_pid")
# wrk's own limit of 2 s is shorter than a pause of a shared 2-core machine
# holding 200 connections; the latency spread printed below shows the tail.
wrk -t2 -c"$connections" -d"${seconds}s" --timeout 10s --latency -H "Cookie: mv_talverine=$token" "$url" >"$work/wrk.txt"
peak=$(peak_rss_kib "$tal_pid")
sleep 6  # the keep-alive time-out closes what wrk left open
after=$(rss_kib "$tal_pid")

requests=$(awk '/requests in/ {print $1}' "$work/wrk.txt")
rate=$(awk '/Requests\/sec/ {print int($2)}' "$work/wrk.txt")
socket_errors=$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' "$work/wrk.txt")
bad_status=$(awk '/Non-2xx/ {print $NF}' "$work/wrk.txt")
errors=$(( ${socket_errors:-0} + ${bad_status:-0} ))
answering=no
curl -sf -o /dev/null -b "mv_talverine=$token" "$url" && answering=yes

echo "wrk: $connections connections, $seconds s on /api/about: $requests requests ($rate per second), $errors errors"
sed -n '/Latency Distribution/,/99%/p' "$work/wrk.txt"
[[ -n ${socket_errors:-} || -n ${bad_status:-} ]] && grep -E 'Socket errors|Non-2xx' "$work/wrk.txt"
echo "resident memory (KiB): before $before, peak $peak, after $after"
echo "still answering: $answering"
[[ $errors -eq 0 && $answering == yes && $((after - before)) -lt $most_growth_kib ]]
