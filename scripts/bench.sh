#!/usr/bin/env bash
# Builds the release build and runs the benchmarks on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target engine_bench
exec taskset -c 0 ./build/release/bench/engine_bench "$@"
