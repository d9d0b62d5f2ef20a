#!/usr/bin/env bash
# Checks the C++ layout, builds Talverine and runs every test: unit and
# integration tests in the dev build, a 30-second load of 200 connections on
# the dev program, the unit and integration tests again under AddressSanitizer
# and UBSan, each fuzz target for a few seconds, then the browser tests against
# the real program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
./scripts/check-includes.py
./scripts/check-format.sh

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
bench/soak.sh build/dev

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

FUZZ_SECONDS=8 ./fuzz/run.sh

if [[ -f tests/e2e/package.json ]]; then
  (cd tests/e2e && npm ci --no-audit --no-fund >/dev/null && npm test)
fi
