#!/usr/bin/env bash
# Builds one preset and runs every test in it: ./scripts/test.sh [debug|tsan|release] [ctest arguments].
#   debug (the default) sets up the machine first, then builds the sanitizer build: address with leak
#     detection, undefined behaviour halting on the first report.
#   tsan builds the test programs with ThreadSanitizer. Its test preset passes scripts/tsan.supp through
#     TSAN_OPTIONS: it only silences the loopback test server library, which is not built with the sanitizer.
#   release builds the optimised release build (the player, the content server, the benchmarks).
# STORYBOOK_JOBS sets the parallelism (default: every core). Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
case "${1:-}" in
  debug | tsan | release) preset=$1; shift ;;
esac
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [[ $preset == debug ]]; then ./scripts/install-deps.sh; fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs" "$@"
