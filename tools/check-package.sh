#!/usr/bin/env bash
# The Debian package, checked as a distribution would check it and tried as a player
# would get it: builds it from the default build (cpack), validates the desktop entry,
# the AppStream metadata and the package (lintian), installs it, runs the installed game
# headless and off screen from its installed path with a scratch data folder, and removes
# it again. Runs as root (it installs); tools/run-tests.sh calls it after the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
id=com.cakarpark.oyun

rm -f "$build"/cakarpark_*.deb
if ! (cd "$build" && cpack -G DEB >cpack.log 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
deb=$(ls "$build"/cakarpark_*.deb)
echo "check-package.sh: built $deb"

desktop-file-validate packaging/$id.desktop
appstreamcli validate --no-net --pedantic packaging/$id.metainfo.xml >/dev/null
lintian --allow-root --fail-on error,warning,info "$deb"

scratch=$(mktemp -d)
cleanup() {
  dpkg --purge cakarpark >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg --purge cakarpark >/dev/null 2>&1 || true
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log" >&2
  exit 1
fi

fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}
# From another folder and without the source tree's hints, so that only what the
# package installed can serve.
cd "$scratch"
unset CAKARPARK_ASSETS
game=/usr/games/cakarpark
"$game" --version | grep -qx "cakarpark [0-9.]*" || fail "--version of the installed game"
out=$(SDL_AUDIODRIVER=dummy "$game" --headless --seconds 2 --data-dir "$scratch/veri") ||
  fail "the installed game's headless run ended with status $?"
[ -z "$out" ] || fail "a run without --verbose printed on stdout: $out"
grep -q . "$scratch/veri/cakarpark.log" || fail "the installed game's run wrote no log"
# The boot scene ran from the installed assets: it settled the quality level in the store.
[ "$("$game" --data-dir "$scratch/veri" prefs get ayar_kalite)" = 3 ] || fail "the boot scene did not run"
# A frame of the menu after the boot scene, its texts drawn with the system's font.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --data-dir "$scratch/veri" \
  --screenshot "$scratch/menu.png" --seconds 3 --size 640x360 || fail "the installed game's screenshot"
[ "$(head -c 8 "$scratch/menu.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "menu.png is no PNG"
desktop-file-validate /usr/share/applications/$id.desktop
[ -f /usr/share/icons/hicolor/48x48/apps/$id.png ] || fail "no 48x48 icon installed"
echo "check-package.sh: $(basename "$deb") is clean, installs, runs from /usr/games and is removed again"
