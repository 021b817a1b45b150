#!/usr/bin/env bash
# The Debian packages, checked as a distribution would check them and tried as a player
# would get them, without touching the packages installed on this machine: validates the
# desktop entry, the AppStream metadata and the source and binary packages (lintian),
# checks that the game's dependencies are installed here, unpacks the game into a scratch
# root and runs it from there (headless, off screen and without a display) with a scratch
# home, and checks that the debug symbols package holds the game's symbols.
#
#   tools/check-package.sh [FOLDER]   the .debs and .changes of tools/build-debs.sh in
#                                     FOLDER (default: builds them first)
set -euo pipefail
cd "$(dirname "$0")/.."
id=com.cakarpark.oyun
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check-package.sh: $*" >&2
  exit 1
}

debs=${1:-}
if [ -z "$debs" ]; then
  debs=$scratch/debs
  ./tools/build-debs.sh "$debs" >/dev/null
fi
game=$(ls "$debs"/cakarpark_*.deb 2>/dev/null | head -1)
dbgsym=$(ls "$debs"/cakarpark-dbgsym_*.deb 2>/dev/null | head -1)
changes=$(ls "$debs"/cakarpark_*.changes 2>/dev/null | head -1)
[ -n "$game" ] || fail "no cakarpark_*.deb in $debs"
[ -n "$dbgsym" ] || fail "no cakarpark-dbgsym_*.deb in $debs"
[ -n "$changes" ] || fail "no cakarpark_*.changes in $debs"
echo "check-package.sh: checking $(basename "$game") and $(basename "$dbgsym")"

desktop-file-validate packaging/$id.desktop
appstreamcli validate --no-net --pedantic packaging/$id.metainfo.xml >/dev/null
# The source package and both binary packages, named in the .changes.
lintian --allow-root --fail-on error,warning,info "$changes"
[ "$(dpkg-deb -f "$game" Homepage)" = "https://cakarpark.example.com/" ] || fail "no Homepage in the package"

# What the game depends on must be installed here for the run below to mean anything;
# a version is not compared (the libraries' versions come from this machine's build).
dpkg-deb -f "$game" Depends | tr ',' '\n' | while read -r dep; do
  found=0
  IFS='|' read -ra alternatives <<<"$dep"
  for alt in "${alternatives[@]}"; do
    pkg=$(echo "$alt" | sed 's/(.*)//; s/:any//' | tr -d ' ')
    if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then found=1; fi
  done
  [ "$found" -eq 1 ] || fail "the dependency \"$dep\" is not installed here"
done

# The game, unpacked into a scratch root: it finds its assets from where it lies.
root=$scratch/root
dpkg-deb -x "$game" "$root"
bin=$root/usr/games/cakarpark
# A player's environment: nothing of the source tree's hints, a home of its own.
home=$scratch/home
mkdir -p "$home"
play() { (cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$home" LP_NUM_THREADS=2 "$@"); }
play "$bin" --version | grep -qx "cakarpark [0-9.]*" || fail "--version of the packaged game"
out=$(play SDL_AUDIODRIVER=dummy "$bin" --headless --seconds 2) || fail "the packaged game's headless run ended with status $?"
[ -z "$out" ] || fail "a run without --verbose printed on stdout: $out"
log=$home/.local/state/cakarpark/cakarpark.log
grep -q "^cakarpark log, started " "$log" || fail "the packaged game's run wrote no log in the state folder"
# The boot scene ran from the packaged assets: it settled the quality level in the store.
[ "$(play "$bin" prefs get ayar_kalite)" = 3 ] || fail "the boot scene did not run"
[ -f "$home/.local/share/cakarpark/prefs.db" ] || fail "no store in the data folder"
# A frame of the menu after the boot scene, its texts drawn with the system's font.
play SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --screenshot "$scratch/menu.png" --seconds 3 \
  --size 640x360 || fail "the packaged game's screenshot"
[ "$(head -c 8 "$scratch/menu.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "menu.png is no PNG"
# No display: status 5 at once, one line.
set +e
err=$(play timeout 10 "$bin" --seconds 30 2>&1 >/dev/null)
st=$?
set -e
[ "$st" -eq 5 ] || fail "a window run without a display ended with status $st, not 5"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "a window run without a display said more than one line: $err"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$id.png" ] || fail "no 48x48 icon in the package"

# The debug symbols package holds the game's, under its build id.
build_id=$(readelf -n "$bin" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
[ -n "$build_id" ] || fail "the packaged game has no build id"
dpkg-deb -c "$dbgsym" >"$scratch/dbgsym.txt"
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" "$scratch/dbgsym.txt" ||
  fail "$(basename "$dbgsym") has no symbols for build id $build_id"
echo "check-package.sh: $(basename "$game") and $(basename "$dbgsym") are clean; the game runs from a scratch root"
