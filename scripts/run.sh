#!/usr/bin/env bash
# Sets up the machine, builds the release build and runs the app headless on its built-in defaults, walking the
# tour in assets/scripts/tour.json. Extra arguments go to the player (see app/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target storybook
exec ./build/release/bin/storybook --headless --script assets/scripts/tour.json --quit-after 60 "$@"
