#!/usr/bin/env bash
# Sets up the machine, builds the release build and runs the app on its built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target storybook
exec ./build/release/app/storybook "${XDG_DATA_HOME:-$HOME/.local/share}/storybook" "$@"
