#!/usr/bin/env bash
# Builds the test programs with ThreadSanitizer and runs every test. The test preset passes
# scripts/tsan.supp through TSAN_OPTIONS: it only silences the loopback test server library, which is not
# built with the sanitizer. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset tsan
cmake --build --preset tsan -j"$jobs"
ctest --preset tsan -j"$jobs" "$@"
