#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that every desktop file landed where the
# desktop looks for it, and runs the installed program from elsewhere: --version, a headless
# game on a data folder of its own, and the menu entry's command line on the dummy video driver.
#   packaging/install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/morvale \
  "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" \
  share/man/man6/morvale.6.gz; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
# The window module, in the library folder the installed program looks in.
compgen -G "$prefix/lib*/morvale/morvale-window.so" >/dev/null || fail "the window module is not installed"
for size in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "the ${size}x${size} icon is not installed"
  # A PNG of that size: the width and height stand at bytes 16-23 of its header.
  [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size}x${size} icon is not ${size} pixels square"
done

# The manual page carries every flag of --help.
page=$(gzip -dc "$prefix/share/man/man6/morvale.6.gz")
for flag in $("$prefix/bin/morvale" --help | grep -oE '^  --[a-z-]+'); do
  grep -qF -- "${flag//-/\\-}" <<<"$page" || fail "the manual page lacks $flag"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate refuses the entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli refuses the metainfo"; }
fi

cd "$work"
[ "$("$prefix/bin/morvale" --version)" = "morvale $("$build/morvale" --version | cut -d' ' -f2)" ] ||
  fail "the installed program names another version"
"$prefix/bin/morvale" --headless --seconds 30 --data-dir "$work/headless" --report "$work/report.json" ||
  fail "the installed program's headless game failed"
grep -q '"frames"' "$work/report.json" || fail "the headless game wrote no report"
# Headless, the program loads nothing of the window's: SDL comes with the window module.
libraries=$(ldd "$prefix/bin/morvale")
! grep -qi sdl <<<"$libraries" || fail "the installed program links SDL itself"

# The menu entry's command, found on the PATH as the desktop finds it.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
# shellcheck disable=SC2086 # the Exec line is a command with its arguments
PATH=$prefix/bin:$PATH XDG_DATA_HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  $exec_line --seconds 1 --screenshot "$work/menu.png" || fail "the menu entry's command failed"
[ -s "$work/menu.png" ] || fail "the menu entry's command drew no frame"
[ -s "$work/home/morvale/morvale.dat" ] || fail "the menu entry's game kept no save in XDG_DATA_HOME"
echo "install test: fine ($prefix)"
