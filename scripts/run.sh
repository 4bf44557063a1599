#!/usr/bin/env bash
# Sets up the machine, builds the release build, starts the content server on loopback and runs the app on it.
# With a display (DISPLAY or WAYLAND_DISPLAY set) the app opens its window: the mouse is the finger, Escape the
# back key; close the window to end. Without one it walks the tour in assets/scripts/tour.json drawing
# offscreen and writes the README's pictures (docs/screenshots.json) to build/screenshots/.
# Extra arguments go to the player (see app/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target storybook content-server

work=$(mktemp -d)
./build/release/bin/content-server --roles-out "$work/roles.json" --requests "$work/requests.jsonl" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s $work/roles.json ]] && break
  sleep 0.1
done
[[ -s $work/roles.json ]] || { echo "run: the content server did not start" >&2; exit 1; }

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  ./build/release/bin/storybook --hosts "$work/roles.json" "$@"
else
  echo "run: no display; walking the tour offscreen"
  ./build/release/bin/storybook --offscreen --hosts "$work/roles.json" --script assets/scripts/tour.json \
    --quit-after 60 "$@"
  ./build/release/bin/storybook --offscreen --hosts "$work/roles.json" --script docs/screenshots.json \
    --screenshots build/screenshots --quit-after 60 "$@"
  echo "run: screenshots in $(pwd)/build/screenshots/"
fi
