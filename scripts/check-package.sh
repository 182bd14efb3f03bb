#!/usr/bin/env bash
# Checks the desktop files of a build and its Debian package: the menu entry and the AppStream
# metainfo through their validators, then the .deb made by CPack, unpacked into a temporary
# folder, holds what an install holds and its program runs.
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
id=$(sed -n 's/^MORVALE_APP_ID:STRING=//p' "$build/CMakeCache.txt")
desktop-file-validate "$build/packaging/$id.desktop"
appstreamcli validate --no-net --pedantic "$build/packaging/$id.metainfo.xml"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/morvale_*.deb | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/morvale "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" "usr/share/icons/hicolor/256x256/apps/$id.png" \
  usr/share/man/man6/morvale.6.gz; do
  [ -s "$work/root/$file" ] || { echo "check-package: the .deb lacks $file" >&2; exit 1; }
done
compgen -G "$work/root/usr/lib*/morvale/morvale-window.so" >/dev/null ||
  { echo "check-package: the .deb lacks the window module" >&2; exit 1; }
"$work/root/usr/bin/morvale" --headless --seconds 5 --data-dir "$work/data"
# The window from the package's own module, on the dummy driver.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/root/usr/bin/morvale" --seconds 1 --data-dir "$work/window" \
  --screenshot "$work/window.png"
[ -s "$work/window.png" ] || { echo "check-package: the packaged window drew no frame" >&2; exit 1; }
echo "check-package: $deb is fine"
