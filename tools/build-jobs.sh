#!/usr/bin/env bash
# How many compile jobs a build here runs: every core this process may run on (nproc,
# which honours taskset and the like), less one on machines with more than two, so that
# the desktop stays usable while the game builds.
set -euo pipefail
n=$(nproc)
if [ "$n" -gt 2 ]; then n=$((n - 1)); fi
echo "$n"
