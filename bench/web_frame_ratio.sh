#!/usr/bin/env bash
# Frame time of the browser build against the desktop build on this machine, side by
# side: the menu at the same size and quality level (the 3-D at the level's own
# resolution), the browser in headless chromium with software WebGL, the desktop in a
# window under Xvfb with Mesa's software GL. Prints both and their ratio.
#   bench/web_frame_ratio.sh [WIDTHxHEIGHT] [SECONDS]     (1280x720, 10 s by default)
# Needs build/web/site and build/default/cakarpark (tools/run-web-test.sh makes both).
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1280x720}
secs=${2:-10}
w=${size%x*}
h=${size#*x}
[ -f build/web/site/cakarpark.wasm ] && [ -x build/default/cakarpark ] ||
  { echo "web_frame_ratio.sh: build the web and the desktop builds first" >&2; exit 1; }
tmp=$(mktemp -d)
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

python3 tools/serve_web.py --port 0 --dir build/web/site > "$tmp/serve.log" &
server=$!
for _ in $(seq 50); do grep -q serving "$tmp/serve.log" && break; sleep 0.1; done
url=$(sed -n 's/^serving //p' "$tmp/serve.log")
[ -n "$url" ] || { echo "web_frame_ratio.sh: the server did not start" >&2; exit 1; }
browser=$(node bench/web_frame_time.js "$url" "$w" "$h" "$secs")
echo "$browser"

# The desktop: a first (headless) run stores the default quality level, as the page's boot did.
data="$tmp/data"
SDL_AUDIODRIVER=dummy ./build/default/cakarpark --data-dir "$data" --headless --seconds 4 >/dev/null
desk=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 $((w + 64))x$((h + 64))x24" ./build/default/cakarpark \
  --data-dir "$data" --scene Menu --seconds "$secs" --stats --size "$size" --fixed-scale 2>/dev/null |
  sed -n 's/^stats: \([0-9]*\) frames in \([0-9.]*\) s of wall time.*/\1 \2/p')
read -r frames wall <<<"$desk"
[ -n "${frames:-}" ] || { echo "web_frame_ratio.sh: the desktop run printed no statistics" >&2; exit 1; }
awk -v f="$frames" -v s="$wall" -v b="$browser" 'BEGIN {
  d = 1000 * s / f; split(b, p, " "); bm = p[2];
  printf "desktop: %.2f ms a frame (%d frames in %.1f s)\n", d, f, s;
  printf "ratio browser/desktop: %.2f\n", bm / d }'
