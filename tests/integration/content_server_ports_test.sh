#!/usr/bin/env bash
# run.sh's content server keeps its ports from run to run: a second start takes the ports of the first (so the
# app's cached catalogue, which names them, stays good), and a start whose remembered ports are taken moves to a
# new free range and remembers that one. Usage: content_server_ports_test.sh SOURCE_DIR CONTENT_SERVER_BINARY
set -euo pipefail
source_dir=$1
binary=$2
work=$(mktemp -d)
others=()
cleanup() {
  for pid in ${server:-} "${others[@]}"; do kill -TERM "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The servers end with this test whatever happens to it.
cat > "$work/server" << WRAP
#!/bin/sh
exec setpriv --pdeathsig KILL "$binary" "\$@"
WRAP
chmod +x "$work/server"
source "$source_dir/scripts/content-server-ports.sh"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
stop() {
  kill -TERM "$server"
  wait "$server" 2> /dev/null || true
  server=
}

mkdir -p "$work/run"
start_content_server "$work/server" "$work/run" || fail "the first start"
first=$(cat "$work/run/roles.json")
[[ -s "$work/run/port-base" ]] || fail "the run folder does not remember the ports"
stop

start_content_server "$work/server" "$work/run" || fail "the second start"
second=$(cat "$work/run/roles.json")
[[ "$first" == "$second" ]] || fail "a second start took other ports: $first then $second"
stop

# Another program holds one of the remembered ports: the next start takes a new range and remembers it.
base=$(cat "$work/run/port-base")
setpriv --pdeathsig KILL python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen()
open(sys.argv[2], "w").write("listening")
time.sleep(60)' "$((base + 3))" "$work/other-listens" &
others+=($!)
for _ in $(seq 100); do [[ -s "$work/other-listens" ]] && break; sleep 0.1; done
[[ -s "$work/other-listens" ]] || fail "the other program did not take the port"
start_content_server "$work/server" "$work/run" || fail "the start beside the other server"
third=$(cat "$work/run/roles.json")
[[ "$third" != "$first" ]] || fail "the taken ports were given again"
[[ "$(cat "$work/run/port-base")" != "$base" ]] || fail "the new range is not remembered"
echo "ok: kept $first; moved to $third when taken"
