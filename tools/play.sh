#!/usr/bin/env bash
# Installs what the game needs (as root on a fresh Debian 12 machine), builds it and
# starts it in a window. Extra arguments go to the game (cakarpark --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target cakarpark
exec ./build/default/cakarpark "$@"
