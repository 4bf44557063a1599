#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache
  # fuzz targets: clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer for their reports
  clang libclang-rt-dev llvm
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine: JSON
  libboost-json1.81-dev
  # the hub: the dedicated game-data reader on the start-up path
  libsimdjson-dev
  # engine: HTTP (transport and the loopback test server)
  libcurl4-openssl-dev libcpp-httplib-dev
  # engine: images and MPEG audio
  libstb-dev libmpg123-dev zlib1g-dev
  # engine: video
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # the window: drawing, sound, Persian text (shaping comes with SDL_ttf's HarfBuzz), a Persian and Latin font
  libsdl2-dev libsdl2-ttf-dev libfribidi-dev fonts-freefarsi
  # the window: ALSA's own messages, caught while SDL looks for a sound card
  libasound2-dev
  # the in-app browser and the web views (driven over the DevTools pipe)
  chromium
  # the package: man pages from --help, the validators of the desktop files and of the package
  help2man desktop-file-utils appstream lintian
  # the content on a production web server (the export's integration test)
  nginx
  # the window tests: a private X display, a window manager, the window list, keys and clicks, screenshots
  xvfb openbox x11-utils xdotool imagemagick libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
