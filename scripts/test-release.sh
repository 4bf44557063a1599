#!/usr/bin/env bash
# Builds the optimised release build (the player, the content server, the benchmarks) and runs every test in
# it. STORYBOOK_JOBS sets the parallelism (default: every core). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset release
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs" "$@"
