#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer build (address with leak detection, undefined behaviour halting on
# the first report) and runs every test. STORYBOOK_JOBS sets the parallelism (default: every core). Extra
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}
./scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs" "$@"
