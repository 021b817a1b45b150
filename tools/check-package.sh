#!/usr/bin/env bash
# The Debian packages, checked as a distribution would check them and tried as a player
# and an operator would get them, without touching the packages installed on this
# machine: validates the desktop entry, the AppStream metadata and the source and binary
# packages (lintian), checks that their dependencies are installed here, unpacks the game,
# its data and the server into a scratch root and runs them from there (the game headless,
# off screen and without a display, with a scratch home; the server on a free loopback
# port), and checks that the debug symbols packages hold the programs' symbols.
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
one() {
  local f
  f=$(ls "$debs"/$1 2>/dev/null | head -1)
  [ -n "$f" ] || fail "no $1 in $debs"
  echo "$f"
}
game=$(one 'cakarpark_*.deb')
data=$(one 'cakarpark-data_*.deb')
server=$(one 'cakarpark-server_*.deb')
dbgsym=$(one 'cakarpark-dbgsym_*.deb')
server_dbgsym=$(one 'cakarpark-server-dbgsym_*.deb')
changes=$(one 'cakarpark_*.changes')
echo "check-package.sh: checking the packages of $(basename "$changes")"

desktop-file-validate packaging/$id.desktop
appstreamcli validate --no-net --pedantic packaging/$id.metainfo.xml >/dev/null
# The source package and both binary packages, named in the .changes.
lintian --allow-root --fail-on error,warning,info "$changes"
for deb in "$game" "$data" "$server"; do
  [ "$(dpkg-deb -f "$deb" Homepage)" = "https://cakarpark.example.com/" ] || fail "no Homepage in $(basename "$deb")"
done

# What the programs depend on must be installed here for the runs below to mean
# anything; a version is not compared (the libraries' versions come from this machine's
# build), and the data package is the one unpacked below.
for deb in "$game" "$server"; do
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | while read -r dep; do
    found=0
    IFS='|' read -ra alternatives <<<"$dep"
    for alt in "${alternatives[@]}"; do
      pkg=$(echo "$alt" | sed 's/(.*)//; s/:any//' | tr -d ' ')
      [ "$pkg" = cakarpark-data ] && found=1
      if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then found=1; fi
    done
    [ "$found" -eq 1 ] || fail "$(basename "$deb"): the dependency \"$dep\" is not installed here"
  done
done

# The packages, unpacked into a scratch root: the programs find the assets from where
# they lie.
root=$scratch/root
for deb in "$game" "$data" "$server"; do dpkg-deb -x "$deb" "$root"; done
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

# The server, from the scratch root with its default assets (the data package's), on a
# free loopback port; it says where it listens once it has read the levels.
srv=$root/usr/bin/cakarpark-server
play "$srv" --help | grep -q "^usage: cakarpark-server" || fail "--help of the packaged server"
(cd "$scratch" && exec env -i PATH=/usr/bin:/bin "$srv" --port 0 --db "sqlite:$scratch/server.db" \
  --access-log "$scratch/access.log" >"$scratch/server.out" 2>&1) &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q "^listening on 127.0.0.1:" "$scratch/server.out" && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
listening=$(grep "^listening on 127.0.0.1:" "$scratch/server.out" || true)
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
[ -n "$listening" ] || fail "the packaged server did not start: $(cat "$scratch/server.out")"

# The debug symbols packages hold the programs', under their build ids.
for pair in "$bin:$dbgsym" "$srv:$server_dbgsym"; do
  program=${pair%%:*} symbols=${pair#*:}
  build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [ -n "$build_id" ] || fail "$(basename "$program") has no build id"
  dpkg-deb -c "$symbols" >"$scratch/symbols.txt"
  grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" "$scratch/symbols.txt" ||
    fail "$(basename "$symbols") has no symbols for build id $build_id"
done
echo "check-package.sh: the packages of $(basename "$changes") are clean; the game and the server run from a scratch root"
