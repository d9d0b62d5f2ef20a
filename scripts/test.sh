#!/usr/bin/env bash
# Checks the C++ layout, builds Talverine and runs every test: the unit and
# integration tests under AddressSanitizer and UBSan (asan build, clang), each
# fuzz target of that build for a few seconds, the program (dev build) under a
# 30-second load of 200 connections, the Windows program
# cross-built with its unit tests under Wine, then the browser tests against
# the dev program and the Windows program's own run under Wine. Each stage
# prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS=0
stage() { echo "== $1 (at ${SECONDS} s)"; }
# Configures, builds and tests one preset.
preset() {
  stage "$1 build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  stage "$1 tests"
  ctest --preset "$1"
}

stage "packages"
./scripts/install-deps.sh --tests --windows
stage "layout"
./scripts/check-includes.py
./scripts/check-format.sh

# The dev program builds at the lowest priority beside the asan build, its
# tests and the fuzzing, on the processor time they leave: the integration
# tests spend about half of theirs waiting.
stage "dev build (the program and its stand-ins), in the background"
cmake --preset dev >/dev/null
dev_log=$(mktemp)
# A process group of its own, so that an early exit can end the whole build;
# not a session of its own, or the kernel would share the processor evenly
# between the two sessions whatever their priority.
set -m
nice -n 19 cmake --build --preset dev-programs >"$dev_log" 2>&1 &
dev_build=$!
set +m
trap 'kill -- -"$dev_build" 2>/dev/null || true; rm -f "$dev_log"' EXIT

preset asan

stage "fuzz"
FUZZ_SECONDS=8 ./fuzz/run.sh

stage "dev build: its end"
if ! wait "$dev_build"; then
  cat "$dev_log"
  exit 1
fi
tail -1 "$dev_log"
stage "soak"
bench/soak.sh build/dev

preset windows  # its tests run under Wine

stage "browser tests and the Windows program under Wine"
(cd tests/e2e && npm ci --no-audit --no-fund >/dev/null && TALVERINE_WINDOWS_BUILD="$PWD/../../build/windows" npm test)
stage "done"
