#!/usr/bin/env bash
# Builds the release build and runs every benchmark pinned to one core (or the ones named: engine http story ...).
# Results also go to build/release/bench-results.txt (BENCH_OUT overrides); BENCH_CPU picks the core (0) and
# BENCH_ARGS adds benchmark options, e.g. BENCH_ARGS="--benchmark_repetitions=5 --benchmark_report_aggregates_only".
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
names=("$@")
if ((${#names[@]} == 0)); then
  for b in build/release/bench/*_bench; do names+=("$(basename "$b" _bench)"); done
fi
out=${BENCH_OUT:-build/release/bench-results.txt}
read -r -a extra <<<"${BENCH_ARGS:-}"
: >"$out"
for name in "${names[@]}"; do
  echo "== ${name}" | tee -a "$out"
  taskset -c "${BENCH_CPU:-0}" "./build/release/bench/${name}_bench" "${extra[@]}" 2>&1 | tee -a "$out"
done
echo "results written to $out"
