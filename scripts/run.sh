#!/usr/bin/env bash
# Sets up the machine, builds the release player and content server, starts the content server on loopback
# (on the last run's ports while they are free, announced in its roles file) and runs the app on it. With a
# display (DISPLAY or WAYLAND_DISPLAY set) the app opens its window: the mouse is the finger, Escape the back
# key; close the window to end. Without one it walks the tour in assets/scripts/tour.json headless (the start menu, two story pages with their taps and
# next buttons, the pause menu, the hub with its link race, a category, an item opened in the in-app browser
# (Chromium when found) and closed, and back), then takes the README's pictures (docs/screenshots.json) offscreen into
# build/screenshots/. Everything a run leaves goes to build/run/ (or $STORYBOOK_RUN_DIR): the app's data folder
# is kept, so a second run starts from its caches. Extra arguments go to the player (see app/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target storybook content-server

run_dir=${STORYBOOK_RUN_DIR:-build/run}
mkdir -p "$run_dir/data"
run_dir=$(cd "$run_dir" && pwd)
roles="$run_dir/roles.json"
rm -f "$roles"

server=
stop_server() {
  if [[ -n $server ]] && kill -0 "$server" 2> /dev/null; then
    kill -TERM "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
  fi
}
trap stop_server EXIT

# The server keeps its ports from run to run while they are free (the cached catalogue names them).
source scripts/content-server-ports.sh
if ! start_content_server ./build/release/bin/content-server "$run_dir"; then
  echo "run: the content server did not start:" >&2
  cat "$run_dir/content-server.log" >&2
  exit 1
fi
echo "run: content server listening on loopback: $(cat "$roles")"
# The cached catalogue holds the addresses of the server it came from; on new ports it is fetched again.
if [[ -s "$run_dir/roles.last.json" ]] && ! cmp -s "$roles" "$run_dir/roles.last.json"; then
  echo "run: the content server is on new ports; the cached catalogue is fetched again"
  rm -f "$run_dir/data/GameDataJson.txt"
fi
cp "$roles" "$run_dir/roles.last.json"

# Every feature on against the sample content: the simulated ad networks, the own pictures, the cross-promotion.
sample=assets/settings/samples/sample.json
status=0
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  ./build/release/bin/storybook --hosts "$roles" --settings "$sample" --data-dir "$run_dir/data" --events "$run_dir/events.jsonl" \
    "$@" || status=$?
else
  echo "run: no display; walking the tour headless"
  # The tour opens its item in the real browser when Chromium is found; the pictures use the browser stand-in
  # and a virtual clock with a fixed seed and date (the network in lockstep), so every run takes the same frames.
  ./build/release/bin/storybook --headless --hosts "$roles" --settings "$sample" --script assets/scripts/tour.json --quit-after 300 \
    --data-dir "$run_dir/data" --events "$run_dir/events.jsonl" "$@" || status=$?
  if ((status == 0)); then
    # A fresh data folder each time: the server's message and the first-run screens show on every run.
    rm -rf "$run_dir/screens-data"
    ./build/release/bin/storybook --offscreen --hosts "$roles" --script docs/screenshots.json \
      --settings "$sample" --settings assets/scripts/browser-stand-in.json --fixed-dt 0.02 --seed 1 --clock 2027-01-01 \
      --data-dir "$run_dir/screens-data" --screenshots build/screenshots --quit-after 120 "$@" || status=$?
    echo "run: screenshots in $(pwd)/build/screenshots/"
  fi
fi
echo
echo "run: the player ended with status $status"
echo "run: events:           $run_dir/events.jsonl ($(wc -l < "$run_dir/events.jsonl" 2> /dev/null || echo 0) lines)"
echo "run: data folder:      $run_dir/data (prefs, the game-data cache, icons, analytics.jsonl)"
echo "run: server requests:  $run_dir/requests.jsonl ($(wc -l < "$run_dir/requests.jsonl" 2> /dev/null || echo 0) lines)"
echo "run: server log:       $run_dir/content-server.log"
exit "$status"
