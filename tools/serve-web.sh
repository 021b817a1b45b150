#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by `cmake --build --preset web`) on this
# machine only, for trying it in a browser:
#   tools/serve-web.sh [PORT] [SITE_DIR]     (port 8080 by default; 0 picks a free one)
# The address is printed; Ctrl+C stops it. Phones on the network cannot reach it: it
# listens on 127.0.0.1 alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
site=${2:-$here/build/web/site}
[ -f "$site/index.html" ] && [ -f "$site/cakarpark.wasm" ] ||
  { echo "serve-web.sh: no built site in $site (cmake --preset web && cmake --build --preset web)" >&2; exit 1; }
exec python3 "$here/tools/serve_web.py" --port "$port" --dir "$site"
