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

# Starts the content server with its roles on ports BASE, BASE+1, ... (0: free ones) and waits until its roles
# file is written once every role listens. Status 1 when a port cannot be bound, 2 when it did not start.
start_server() {
  rm -f "$roles"
  ./build/release/bin/content-server --port-base "$1" --roles-out "$roles" --requests "$run_dir/requests.jsonl" \
    2>> "$run_dir/content-server.log" &
  server=$!
  for _ in $(seq 100); do
    [[ -s "$roles" ]] && return 0
    if ! kill -0 "$server" 2> /dev/null; then
      local status=0
      wait "$server" || status=$?
      server=
      ((status == 1)) && return 1
      return 2
    fi
    sleep 0.1
  done
  echo "run: the content server wrote no roles file within 10 s" >&2
  exit 1
}

# The server keeps its ports from run to run (the cached catalogue names them): the run folder remembers the
# first port, reused while it is free; otherwise a new free range is taken and remembered.
: > "$run_dir/content-server.log"
port_file="$run_dir/port-base"
started=
if [[ -s "$port_file" ]] && start_server "$(cat "$port_file")"; then
  started=1
else
  # Below the range the system hands out to outgoing connections, so no client takes one of them meanwhile.
  low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2> /dev/null || echo 32768)
  ((low > 11040)) || low=32768
  for _ in 1 2 3 4 5; do
    base=$((10000 + RANDOM % (low - 11020)))
    status=0
    start_server "$base" || status=$?
    if ((status == 0)); then
      echo "$base" > "$port_file"
      started=1
      break
    fi
    ((status == 1)) || break
  done
fi
if [[ -z $started ]]; then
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

status=0
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  ./build/release/bin/storybook --hosts "$roles" --data-dir "$run_dir/data" --events "$run_dir/events.jsonl" \
    "$@" || status=$?
else
  echo "run: no display; walking the tour headless"
  # The tour opens its item in the real browser when Chromium is found; the pictures use the browser stand-in
  # and a virtual clock with a fixed seed and date (the network in lockstep), so every run takes the same frames.
  ./build/release/bin/storybook --headless --hosts "$roles" --script assets/scripts/tour.json --quit-after 300 \
    --data-dir "$run_dir/data" --events "$run_dir/events.jsonl" "$@" || status=$?
  if ((status == 0)); then
    # A fresh data folder each time: the server's message and the first-run screens show on every run.
    rm -rf "$run_dir/screens-data"
    ./build/release/bin/storybook --offscreen --hosts "$roles" --script docs/screenshots.json \
      --settings assets/scripts/browser-stand-in.json --fixed-dt 0.02 --seed 1 --clock 2027-01-01 \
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
