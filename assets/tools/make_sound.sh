#!/usr/bin/env bash
# Speaks each line of narration.tsv (clip name, tab, Persian text, and for a page a tab and what its next
# button needs, which only the scene tests read) with espeak-ng's Persian voice and encodes
# it as MPEG audio with lame into assets/Sound/story/<name>.mp3; the menu hub's voices (hub_sounds.tsv) and
# button tones (make_tones.py) go to assets/Sound/hub/. Needs espeak-ng and lame, which only this generator
# uses (the build reads the committed clips): apt-get install espeak-ng lame
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Sound/story"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
while IFS=$'\t' read -r name text _needs; do
  [[ -z "$name" ]] && continue
  espeak-ng -v fa -s 150 -w "$tmp/$name.wav" -- "$text"
  # Mono at 32 kbit/s keeps each clip a few kilobytes; lame writes the header that gives exact lengths.
  lame --quiet -m m -b 32 --resample 22.05 "$tmp/$name.wav" "$out/$name.mp3"
done < "$here/narration.tsv"

hub="$here/../Sound/hub"
mkdir -p "$hub"
while IFS=$'\t' read -r name text; do
  [[ -z "$name" ]] && continue
  espeak-ng -v fa -s 150 -w "$tmp/$name.wav" -- "$text"
  lame --quiet -m m -b 32 --resample 22.05 "$tmp/$name.wav" "$hub/$name.mp3"
done < "$here/hub_sounds.tsv"
python3 "$here/make_tones.py" "$tmp"
for name in btnclick btnmenuclick btnback; do
  lame --quiet -m m -b 32 "$tmp/$name.wav" "$hub/$name.mp3"
done

# The quiet tune on the music channel, in the story folder beside the pages' narration.
python3 "$here/make_music.py" "$tmp"
lame --quiet -m m -b 32 "$tmp/music.wav" "$out/music.mp3"
