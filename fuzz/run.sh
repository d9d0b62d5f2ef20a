#!/usr/bin/env bash
# Builds the fuzz targets (the asan preset, clang) and runs each over its
# corpus for a few seconds (FUZZ_SECONDS, default 8), as many at a time as
# there are cores. Prints executions and crashes per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-8}
cmake --preset asan >/dev/null
cmake --build --preset asan --target fuzz_targets
# Runs one target; prints its line, and the end of its log on a crash.
fuzz_one() {
  local target=$1 name corpus work
  name=$(basename "$target"); name=${name%_fuzz}
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  if "$target" -max_total_time="$seconds" -max_len=200000 -rss_limit_mb=4096 "$work" "$corpus" >"$work/log" 2>&1; then
    runs=$(grep -oE 'Done [0-9]+ runs' "$work/log" | grep -oE '[0-9]+' || echo "?")
    echo "fuzz $name: $runs executions, no crash"
  else
    echo "fuzz $name: CRASH"; tail -40 "$work/log"
  fi
  rm -rf "$work"
}
# Each target runs on one core: as many at a time as there are cores.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for target in build/asan/fuzz/*_fuzz; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n; done
  fuzz_one "$target" >"$results/$(basename "$target")" &
done
wait
cat "$results"/*
! grep -q '^fuzz .*: CRASH$' "$results"/*
