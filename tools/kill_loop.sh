#!/usr/bin/env bash
# Kills a writer of the preference store with SIGKILL again and again and checks after
# every kill that no write it reported as done is lost and that the store opens
# cleanly. Usage: tools/kill_loop.sh [KILLS] [BUILD_DIR]   (default 1000, build/default)
# CI runs a short version of the same loop as the test PrefsKill.ReportedWritesSurvive.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
build=${2:-build/default}
test_bin="$build/tests/test_persistence"
[[ -x "$test_bin" ]] || { echo "kill_loop: $test_bin is not built" >&2; exit 2; }
start=$(date +%s)
CP_PREFS_KILL_ROUNDS="$kills" "$test_bin" --gtest_filter=PrefsKill.ReportedWritesSurvive | grep -E "^kills:|OK|FAILED"
echo "kill_loop: $kills kills in $(( $(date +%s) - start )) s"
