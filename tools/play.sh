#!/usr/bin/env bash
# Builds the game and starts it in a window, as any user. What is missing of the Debian
# packages it needs is installed first (through sudo when not run as root; it says so).
# The build leaves a core free on machines with more than two. Extra arguments go to the
# game (cakarpark --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(./tools/build-jobs.sh)" --target cakarpark
exec ./build/default/cakarpark "$@"
