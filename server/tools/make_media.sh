#!/usr/bin/env bash
# Makes the content server's sounds (espeak-ng + lame) and clips (ffmpeg) under server/content.
# The results are committed; building and running never needs these tools. Run again after changing it.
set -euo pipefail
cd "$(dirname "$0")/../content"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Persian speech, mono 32 kbit/s MPEG audio with a Xing header (exact lengths for the player).
say() {  # say OUT.mp3 VOICE TEXT
  mkdir -p "$(dirname "$1")"
  espeak-ng -v "$2" -s 150 -w "$tmp/say.wav" "$3"
  lame --quiet -m m -b 32 --resample 22.05 "$tmp/say.wav" "$1"
}
say messages/storage/sound/msg_welcome.mp3 fa "سلام دوست کوچک. قصه‌ی امروز آماده است. بیا با هم بخوانیم."
say toons/storage/sound/promo_start_1.mp3 fa "یک بازی تازه. جورچین‌های رنگی."
say toons/storage/sound/promo_end_1.mp3 fa "دوباره بازی کن."
say toons/storage/sound/promo_start_2.mp3 fa "ترانه‌های شاد برای تو."

# Small VP8 + Vorbis clips: coloured shapes moving over a plain ground, with a soft tone.
clip() {  # clip OUT.webm SECONDS GROUND SHAPE TONE_HZ
  mkdir -p "$(dirname "$1")"
  ffmpeg -loglevel error -y \
    -f lavfi -i "color=c=$3:s=320x180:r=24:d=$2" \
    -f lavfi -i "sine=frequency=$5:sample_rate=22050:duration=$2" \
    -vf "drawbox=x='mod(t*60,320)':y=60:w=60:h=60:color=$4:t=fill,drawbox=x=130:y='90+40*sin(t*3)':w=40:h=40:color=white:t=fill" \
    -af "volume=0.2" \
    -c:v libvpx -b:v 120k -crf 30 -g 48 -c:a libvorbis -q:a 0 -ac 1 "$1"
}
clip toons/clips/episode.webm 8 skyblue red 440
clip toons/clips/tv_1.webm 4 lightgreen orange 523
clip toons/clips/tv_2.webm 4 pink purple 587
clip toons/clips/tv_3.webm 4 khaki blue 659
