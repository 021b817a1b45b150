#!/usr/bin/env bash
# Start-up in a window: the game's first frame (as its --stats prints it, from the
# process's start) against a bare GL program's first swap (tools/yalin_ilk_kare.cpp) by
# the same measure, taking turns on one virtual X server, and the median of the ratios
# of each turn.
#
#   tools/startup-in-window.sh [--game BIN] [--also BIN] [--turns N] [--scene NAME] [--size WxH]
# Defaults: the default build's game, 7 turns, the boot scene, 1280x720. The game keeps
# one data folder over the turns (a first start before them sets it up), so every turn
# is a player's usual start. --also takes a second build of the game (an older one, say)
# into the same turns, with a data folder of its own, and reports its ratio beside the
# first one's. Needs Xvfb.
#
# The bare program is a fair reference: the same window size, the same GL context
# (3.3 core, double-buffered), through the same SDL and driver, and the same clock.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/default/cakarpark also= turns=7 scene=Yukleyici size=1280x720
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --also) also=$2; shift 2 ;;
    --turns) turns=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) echo "startup-in-window.sh: unknown argument '$1' (see the header of this script)" >&2; exit 2 ;;
  esac
done
[[ "$turns" =~ ^[0-9]+$ ]] && [ "$turns" -ge 1 ] && [ "$turns" -le 100 ] ||
  { echo "startup-in-window.sh: --turns expects 1 to 100, got '$turns'" >&2; exit 2; }
bare=$(dirname "$game")/tools/yalin_ilk_kare
[ -x "$bare" ] || bare=build/default/tools/yalin_ilk_kare
[ -x "$bare" ] || { echo "startup-in-window.sh: build tools/yalin_ilk_kare first" >&2; exit 2; }
dir=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# Our own X server on a free display (it writes the number it took).
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.err" &
xpid=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$dir/display" ] && break
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "startup-in-window.sh: Xvfb did not start:" >&2; cat "$dir/xvfb.err" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
run_game() {  # [BIN DATA]
  timeout 120 "${1:-$game}" --data-dir "${2:-$dir/data}" --scene "$scene" --seconds 0.5 --size "$size" --stats \
    >"$dir/game.out" 2>&1 || { echo "startup-in-window.sh: the game failed:" >&2; cat "$dir/game.out" >&2; exit 1; }
  sed -n 's/.*first frame shown \([0-9.]*\) ms.*/\1/p' "$dir/game.out" | head -n1
}
run_bare() {
  timeout 60 "$bare" "$size" >"$dir/bare.out" 2>&1 ||
    { echo "startup-in-window.sh: the bare program failed:" >&2; cat "$dir/bare.out" >&2; exit 1; }
  sed -n 's/first swap \([0-9.]*\) ms.*/\1/p' "$dir/bare.out"
}
[ -z "$also" ] || [ -x "$also" ] || { echo "startup-in-window.sh: --also: no program $also" >&2; exit 2; }
run_game >/dev/null  # the first start sets the data folder up
[ -z "$also" ] || run_game "$also" "$dir/also" >/dev/null
ratio() { awk -v g="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? g / b : 0) }'; }
games=() bares=() ratios=() alsos=() alsoRatios=()
for ((t = 0; t < turns; t++)); do
  # Who goes first changes from turn to turn.
  g= b= a=
  for ((k = 0; k < 3; k++)); do
    case $(((t + k) % 3)) in
      0) g=$(run_game) ;;
      1) b=$(run_bare) ;;
      2) [ -z "$also" ] || a=$(run_game "$also" "$dir/also") ;;
    esac
  done
  [ -n "$g" ] && [ -n "$b" ] && { [ -z "$also" ] || [ -n "$a" ]; } ||
    { echo "startup-in-window.sh: no time in the output (turn $t)" >&2; exit 1; }
  games+=("$g") bares+=("$b") ratios+=("$(ratio "$g" "$b")")
  line="turn $((t + 1)): game ${g} ms, bare ${b} ms, ratio ${ratios[-1]}"
  if [ -n "$also" ]; then
    alsos+=("$a") alsoRatios+=("$(ratio "$a" "$b")")
    line+="; also ${a} ms, ratio ${alsoRatios[-1]}"
  fi
  echo "$line"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
summary="median: game $(median "${games[@]}") ms, bare $(median "${bares[@]}") ms, ratio $(median "${ratios[@]}")"
[ -z "$also" ] || summary+="; also $(median "${alsos[@]}") ms, ratio $(median "${alsoRatios[@]}")"
echo "$summary (scene $scene, $size, load average $(cut -d' ' -f1-3 /proc/loadavg))"
