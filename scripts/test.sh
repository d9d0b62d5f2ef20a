#!/usr/bin/env bash
# Checks the C++ layout, builds Talverine and runs every test: unit and
# integration tests in the dev build, a 30-second load of 200 connections on
# the dev program, the unit and integration tests again under AddressSanitizer
# and UBSan, each fuzz target for a few seconds, the Windows program
# cross-built with its unit tests under Wine, then the browser tests against
# the real program and the Windows program's own run under Wine. Each stage
# prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS=0
stage() { echo "== $1 (at ${SECONDS} s)"; }

stage "packages"
./scripts/install-deps.sh --tests --windows
stage "layout"
./scripts/check-includes.py
./scripts/check-format.sh

stage "dev build"
cmake --preset dev >/dev/null
cmake --build --preset dev
stage "dev tests"
ctest --preset dev
stage "soak"
bench/soak.sh build/dev

stage "asan build"
cmake --preset asan >/dev/null
cmake --build --preset asan
stage "asan tests"
ctest --preset asan

stage "fuzz"
FUZZ_SECONDS=8 ./fuzz/run.sh

stage "windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
stage "windows tests (Wine)"
ctest --preset windows

stage "browser tests and the Windows program under Wine"
(cd tests/e2e && npm ci --no-audit --no-fund >/dev/null && TALVERINE_WINDOWS_BUILD="$PWD/../../build/windows" npm test)
stage "done"
