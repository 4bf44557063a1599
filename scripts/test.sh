#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug "$@"
