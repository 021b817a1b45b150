#!/usr/bin/env bash
# The whole test suite from a fresh Debian 12 machine: installs what is missing of the
# packages (as root, or through sudo), builds the normal and the sanitizer
# configurations, builds the Debian packages twice and checks them, runs every test of
# both builds through CTest, builds the browser version and plays it in headless
# chromium, then fuzzes every parser of outside data for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh
jobs=$(./tools/build-jobs.sh)
# Each step's header says when it began (seconds since the start), so that a slow CI run
# shows where its time went.
step() { echo "== $* == (at ${SECONDS} s)"; }

# A warning fails the build here, as it would in review.
step "default build"
cmake --preset default -DCP_WERROR=ON >/dev/null
cmake --build --preset default -j "$jobs"
# The Debian packages (dpkg-buildpackage in two fresh clones): byte-identical from two
# folders, validated, and the game run from a scratch root. A failure here still lets
# every test run.
status=0
step packages
if ./tools/check-reproducible.sh build/debs; then
  ./tools/check-package.sh build/debs || status=1
else
  status=1
fi
step "sanitizer build"
cmake --preset asan -DCP_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"

# GL tests render off-screen in software; sound stays silent. The software renderer runs
# two render threads whatever the machine has, as on a small machine.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
# The sanitizer build's own defaults (tools/sanitizer_defaults.cpp) stay in force under these.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's llvmpipe keeps some allocations for the life of the process.
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0

step "normal build tests"
ctest --preset default -j "$jobs" || status=1
step "browser build and its test (WebAssembly, headless chromium)"
./tools/run-web-test.sh || status=1
step "sanitizer build tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ctest --preset asan -j "$jobs" || status=1
step "fuzzing (clang, libFuzzer)"
./tools/run-fuzz.sh 10 || status=1
step "end, status $status"
exit $status
