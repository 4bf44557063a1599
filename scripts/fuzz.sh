#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer with address and undefined-behaviour sanitizers) and runs every fuzz
# target, or the ones named, from its seed corpus in fuzz/corpus/<Name>/, several at a time (up to nproc, or
# STORYBOOK_JOBS). Any finding (crash, leak, time-out, out-of-memory, undefined behaviour) fails the run; the
# input that caused it is kept in build/fuzz/findings/. A table of executions per target is printed at the end.
#
#   scripts/fuzz.sh                 each target for FUZZ_SECONDS (default 25) seconds from a fresh work corpus,
#                                   with a seed per target derived from the commit (printed): the CI run, which
#                                   FUZZ_SEED=<printed seed> scripts/fuzz.sh <target> repeats
#   scripts/fuzz.sh --long          each target until 10^6 executions (FUZZ_RUNS), at most FUZZ_LONG_SECONDS
#                                   (default 3600) each, randomly seeded, adding to the kept work corpus
#   scripts/fuzz.sh GameData Envelope   only these targets
# FUZZ_FLAGS adds libFuzzer options to every run (e.g. FUZZ_FLAGS=-max_len=65536).
set -euo pipefail
cd "$(dirname "$0")/.."

long=0
names=()
for arg in "$@"; do
  case $arg in
    --long) long=1 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$arg") ;;
  esac
done
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"

bin=build/fuzz/fuzz/bin
if ((${#names[@]} == 0)); then
  for b in "$bin"/*Fuzz; do names+=("$(basename "$b" Fuzz)"); done
fi

out=build/fuzz/runs
findings=build/fuzz/findings
mkdir -p "$out" "$findings"

# Undefined behaviour and leaks are findings like crashes: the run stops at the first report.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

if ((long)); then
  limits=(-runs="${FUZZ_RUNS:-1000000}" -max_total_time="${FUZZ_LONG_SECONDS:-3600}")
else
  limits=(-max_total_time="${FUZZ_SECONDS:-25}")
fi

# The short run is repeatable: each target's seed comes from the commit and the target's name (or FUZZ_SEED),
# and it starts from the repository's seeds alone. libFuzzer takes seeds up to 2^32 - 1.
commit=$(git rev-parse HEAD 2>/dev/null || echo unknown)
seed_of() {
  if [[ -n ${FUZZ_SEED:-} ]]; then echo "$FUZZ_SEED"; return; fi
  if ((long)); then echo 0; return; fi  # 0: libFuzzer draws one
  echo $((0x$(printf '%s %s' "$commit" "$1" | sha256sum | cut -c1-8) % 4294967295 + 1))
}

run_one() {
  local name=$1 seed=$2
  local seeds=fuzz/corpus/$name
  local work=$out/$name.corpus
  local dict=()
  [[ -f fuzz/corpus/$name.dict ]] && dict=(-dict="fuzz/corpus/$name.dict")
  [[ -d $seeds ]] || { echo "fuzz: no seed corpus $seeds" > "$out/$name.log"; return 1; }
  ((long)) || rm -rf "$work"
  mkdir -p "$work"
  # New inputs go to the work folder; the seeds in the repository stay as they are.
  "$bin/${name}Fuzz" "${limits[@]}" -seed="$seed" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${dict[@]}" ${FUZZ_FLAGS:-} "$work" "$seeds" > "$out/$name.log" 2>&1
}

declare -A pid_of seed_for
failed=()
start=$SECONDS
echo "fuzz: commit $commit"
for name in "${names[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  seed_for[$name]=$(seed_of "$name")
  run_one "$name" "${seed_for[$name]}" &
  pid_of[$name]=$!
done

status=0
printf '%-16s %12s %10s %11s  %s\n' target executions exec/s seed result
for name in "${names[@]}"; do
  result=ok
  if ! wait "${pid_of[$name]}"; then
    result=FAILED
    failed+=("$name")
    status=1
  fi
  log=$out/$name.log
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  seed=${seed_for[$name]}
  # libFuzzer prints the seed it drew when given 0.
  ((seed == 0)) && seed=$(grep -o 'Seed: [0-9]*' "$log" | head -1 | grep -o '[0-9]*$' || echo '?')
  printf '%-16s %12s %10s %11s  %s\n' "$name" "$execs" "$rate" "$seed" "$result"
  seed_for[$name]=$seed
done
echo "fuzz: ${#names[@]} targets in $((SECONDS - start)) s"
for name in "${failed[@]}"; do
  echo "== fuzz: $name found a problem (log $out/$name.log):"
  grep -E 'ERROR:|runtime error:|SUMMARY:|Test unit written|^artifact_prefix|differ' "$out/$name.log" | head -20 || tail -30 "$out/$name.log"
  for input in $(grep -o 'Test unit written to [^ ]*' "$out/$name.log" | sed 's/Test unit written to //'); do
    [[ -f $input ]] || continue
    echo "-- the input, $(stat -c %s "$input") bytes, kept in $input; its first 2 KB as text:"
    head -c 2048 "$input" | cat -v
    echo
    if (($(stat -c %s "$input") <= 65536)); then
      echo "-- and whole as Base64 (base64 -d > input; $bin/${name}Fuzz input):"
      base64 -w 0 "$input"
      echo
    fi
  done
  echo "-- repeat the run: FUZZ_SEED=${seed_for[$name]} FUZZ_SECONDS=${FUZZ_SECONDS:-25} scripts/fuzz.sh $name"
done
exit "$status"
