#!/usr/bin/env bash
# Inside scripts/test-package.sh: runs the installed content server and the installed player's headless tour.
# Arguments: the installed prefix (its bin/ and share/) and a scratch folder. With STORYBOOK_HIDE set (a mount
# namespace of its own), that folder, the source tree, is covered by an empty one first.
set -euo pipefail
prefix=$1
scratch=$2
if [[ -n ${STORYBOOK_HIDE:-} ]]; then
  mount -t tmpfs -o ro,size=4k none "$STORYBOOK_HIDE"
  [[ -z $(ls -A "$STORYBOOK_HIDE") ]] || { echo "run-installed: the source tree is still visible" >&2; exit 1; }
fi
roles="$scratch/roles.json"
"$prefix/bin/content-server" --port-base 0 --roles-out "$roles" --requests "$scratch/requests.jsonl" \
  2> "$scratch/content-server.log" &
server=$!
trap 'kill -TERM "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -s "$roles" ]] && break
  kill -0 "$server" 2> /dev/null || { cat "$scratch/content-server.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$roles" ]] || { echo "run-installed: the content server wrote no roles file" >&2; exit 1; }
status=0
# The installed sample configuration (every feature on) and the browser stand-in, as the repository's tests run.
"$prefix/bin/storybook" --headless --hosts "$roles" --settings "$prefix/share/storybook/settings/samples/sample.json" \
  --settings "$prefix/share/storybook/scripts/browser-stand-in.json" \
  --script "$prefix/share/storybook/scripts/tour.json" --fixed-dt 0.02 --seed 7 --quit-after 600 \
  --events "$scratch/events.jsonl" --log "$scratch/player.log" || status=$?
if ((status != 0)); then
  tail -n 30 "$scratch/player.log" >&2
  exit "$status"
fi
grep -q "Player: assets from $prefix/share/storybook," "$scratch/player.log" ||
  { echo "run-installed: the player did not take the installed assets" >&2; grep "Player: assets" "$scratch/player.log" >&2; exit 1; }
echo "run-installed: tour done, $(wc -l < "$scratch/events.jsonl") events, $(wc -l < "$scratch/requests.jsonl") requests"
