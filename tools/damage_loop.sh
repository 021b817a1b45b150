#!/usr/bin/env bash
# Flips and zeroes every byte of a played record, one at a time, boots each damaged
# copy in a child process with a time limit and checks that it boots, keeps every
# row a look-up by rowid still finds, takes writes again and boots clean a second
# time. Prints the figures. Usage: tools/damage_loop.sh [BUILD_DIR] (default build/default)
# CI boots a sample of the same damages as the test PrefsDamage.SingleByteDamageBoots.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
test_bin="$build/tests/test_persistence"
[[ -x "$test_bin" ]] || { echo "damage_loop: $test_bin is not built" >&2; exit 2; }
start=$(date +%s)
CP_PREFS_DAMAGE_ALL=1 "$test_bin" --gtest_filter='PrefsDamage.SingleByteDamageBoots' | grep -E "^damages booted:|OK|FAILED|Failure|byte "
echo "damage_loop: done in $(( $(date +%s) - start )) s"
