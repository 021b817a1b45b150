#!/usr/bin/env bash
# Plays the game in a window for a while with SDL's disk audio driver standing in for the
# sound device, while busy loops share the game's cores, and reports how much silence
# reached the "device" that the game did not mean (holes of 1 ms or more; see
# tools/ses_bosluk.cpp).
#
#   tools/sound-under-load.sh [--game BIN] [--cores LIST] [--loops N] [--seconds S] [--scene NAME]
#                             [--max-percent P]
# Defaults: the default build's game, cores 0,1, four loops, 12 s from the boot scene (boot
# and menu, with the menu music; --scene Menu starts at the music). Needs xvfb-run. Exit status: the analyser's (1: over --max-percent).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/default/cakarpark cores=0,1 loops=4 seconds=12 max=100 scene=Yukleyici
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --loops) loops=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --max-percent) max=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    *) echo "sound-under-load.sh: unknown argument '$1' (see the header of this script)" >&2; exit 2 ;;
  esac
done
bosluk=$(dirname "$game")/tools/ses_bosluk
[ -x "$bosluk" ] || bosluk=build/default/tools/ses_bosluk
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
for ((i = 0; i < loops; i++)); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  pids+=($!)
done
# Two X servers started at the same moment can pick the same display number; a server
# that could not start is tried again, anything else the game says is a failure.
for try in 1 2 3; do
  rm -rf "$dir/data" "$dir/capture.raw"
  if env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/capture.raw" \
    taskset -c "$cores" xvfb-run -a "$game" --data-dir "$dir/data" --scene "$scene" --seconds "$seconds" \
    --size 1280x720 >"$dir/game.out" 2>&1; then
    break
  fi
  if [ "$try" -lt 3 ] && grep -q "Xvfb failed to start" "$dir/game.out"; then sleep 1; continue; fi
  echo "sound-under-load.sh: the game failed:" >&2
  cat "$dir/game.out" >&2
  exit 1
done
echo "sound-under-load.sh: $loops busy loop(s) on cores $cores"
"$bosluk" "$dir/capture.raw" --max-percent "$max"
