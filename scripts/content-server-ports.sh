#!/usr/bin/env bash
# Sourced by run.sh: starts the content server on the ports of the last run while they are free, so the app's
# cached catalogue (which names them) stays good; otherwise on a new free range, which the run folder then
# remembers (RUN_DIR/port-base). Defines start_content_server BINARY RUN_DIR, which sets `server` (its process id)
# and writes RUN_DIR/roles.json; status 1 when it could not start (its log: RUN_DIR/content-server.log).

# Starts BINARY with its roles on ports BASE, BASE+1, ... and waits until its roles file is written once every
# role listens. Status 1 when a port cannot be bound, 2 when it did not start otherwise.
content_server_on() {
  local binary=$1 run_dir=$2 base=$3
  rm -f "$run_dir/roles.json"
  "$binary" --port-base "$base" --roles-out "$run_dir/roles.json" --requests "$run_dir/requests.jsonl" \
    2>> "$run_dir/content-server.log" &
  server=$!
  for _ in $(seq 100); do
    [[ -s "$run_dir/roles.json" ]] && return 0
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
  kill -TERM "$server" 2> /dev/null || true
  server=
  return 2
}

start_content_server() {
  local binary=$1 run_dir=$2 port_file="$2/port-base"
  : > "$run_dir/content-server.log"
  if [[ -s "$port_file" ]] && content_server_on "$binary" "$run_dir" "$(cat "$port_file")"; then
    return 0
  fi
  # A new range below the one the system hands out to outgoing connections, so no client takes a port of it
  # between two runs.
  local low
  low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2> /dev/null || echo 32768)
  ((low > 11040)) || low=32768
  for _ in 1 2 3 4 5; do
    local base=$((10000 + RANDOM % (low - 11020))) status=0
    content_server_on "$binary" "$run_dir" "$base" || status=$?
    if ((status == 0)); then
      echo "$base" > "$port_file"
      return 0
    fi
    ((status == 1)) || return 1
  done
  return 1
}
