#!/usr/bin/env bash
# Plays a winning drive with the game itself and kills it with SIGKILL just before
# every sync of the run and at ROUNDS random moments around the win; after every kill
# the record must be exactly as before the result or exactly as after it, and open
# without a repair. Prints the figures.
# Usage: tools/win_kill_loop.sh [ROUNDS] [BUILD_DIR]   (default 500, build/default)
# CI runs a short version as the test WinKill.TheRecordIsBeforeOrAfterTheResultWheneverTheGameIsKilled.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-500}
build=${2:-build/default}
test_bin="$build/tests/test_persistence"
[[ -x "$test_bin" ]] || { echo "win_kill_loop: $test_bin is not built" >&2; exit 2; }
start=$(date +%s)
CP_WIN_KILL_ROUNDS="$rounds" "$test_bin" --gtest_filter='WinKill.*' | grep -E "^win kills:|OK|FAILED|Failure|half a result|had to mend"
echo "win_kill_loop: done in $(( $(date +%s) - start )) s"
