#!/usr/bin/env bash
# Builds the release build and runs every benchmark pinned to one core (or the ones named: engine http story ...).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
names=("$@")
if ((${#names[@]} == 0)); then
  for b in build/release/bench/*_bench; do names+=("$(basename "$b" _bench)"); done
fi
for name in "${names[@]}"; do
  echo "== ${name}"
  taskset -c 0 "./build/release/bench/${name}_bench"
done
