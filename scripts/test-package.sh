#!/usr/bin/env bash
# Builds the Debian package from the release build (CPack), checks it and its desktop files with the
# validators (lintian, desktop-file-validate, appstreamcli), unpacks it into a throwaway root, and there, in a
# mount namespace where the source tree is hidden, runs the installed content server and walks the headless
# tour with the installed player on its installed assets. The installed tree is made read-only first: nothing
# may be written beside the programs or the assets; the player's files go to $XDG_DATA_HOME/storybook.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
jobs=${STORYBOOK_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset release > /dev/null
cmake --build --preset release -j"$jobs" --target storybook content-server man_pages package_docs

work=$(mktemp -d "${TMPDIR:-/tmp}/storybook-package.XXXXXX")
cleanup() {
  chmod -R u+w "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd build/release && cpack -G DEB -B "$work/cpack" > "$work/cpack.log") || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/cpack/storybook_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends | sed 's/^/package: depends on /'

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.storybook.redhood.desktop"
echo "package: desktop-file-validate passed"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.storybook.redhood.metainfo.xml"
lintian --fail-on error "$deb" 2>&1 | sed 's/^/lintian: /'
echo "package: lintian reports no error"
for page in storybook content-server; do
  # help2man turns each option of --help into a tagged paragraph.
  (($(zcat "$root/usr/share/man/man1/$page.1.gz" | grep -c '^\.TP') > 5)) ||
    { echo "package: the man page of $page lists no options" >&2; exit 1; }
done

# The run: only the unpacked root and a scratch folder.
scratch="$work/scratch"
mkdir -p "$scratch/data" "$scratch/cache"
chmod -R a-w "$root"
cp scripts/run-installed.sh "$scratch/run-installed.sh"
cd "$scratch"

hide=(env)
if unshare --mount --map-root-user true 2> /dev/null; then
  hide=(unshare --mount --map-root-user env STORYBOOK_HIDE="$source_dir")
else
  echo "package: no mount namespace here; the source tree stays visible (the run still takes no path from it)"
fi
"${hide[@]}" HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
  bash "$scratch/run-installed.sh" "$root/usr" "$scratch"

[[ -s "$scratch/data/storybook/prefs.json" ]] || { echo "package: no prefs in \$XDG_DATA_HOME/storybook" >&2; exit 1; }
if [[ -n $(find "$root" -newer "$deb" -not -type d -print -quit) ]]; then
  echo "package: files were written inside the installed tree" >&2
  exit 1
fi
echo "package: the installed player walked the tour against the installed content server"
