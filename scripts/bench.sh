#!/usr/bin/env bash
# Builds the release build and runs every benchmark pinned to one core (or the ones named: engine http story ...).
# Results go to the terminal and to build/release/bench-results.txt (BENCH_OUT=FILE for another file); extra
# benchmark options in BENCH_ARGS, e.g. BENCH_ARGS="--benchmark_repetitions=5 --benchmark_report_aggregates_only=true".
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j8
names=("$@")
if ((${#names[@]} == 0)); then
  for b in build/release/bench/*_bench; do names+=("$(basename "$b" _bench)"); done
fi
out=${BENCH_OUT:-build/release/bench-results.txt}
: >"$out"
for name in "${names[@]}"; do
  echo "== ${name}" | tee -a "$out"
  # shellcheck disable=SC2086
  taskset -c 0 "./build/release/bench/${name}_bench" ${BENCH_ARGS:-} 2>/dev/null | tee -a "$out"
done
echo "results: $out"
