#!/usr/bin/env bash
# Builds Talverine (installing missing packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target talverine
exec ./build/dev/talverine
