#!/usr/bin/env bash
# The browser build and its test in a real browser:
#   1. the web libraries from Debian's source packages (tools/build-web-deps.sh; cached
#      by version, so only a first run or a new package version builds them),
#   2. the web build (preset "web", build/web/site), which prints the download size,
#   3. the browser test (tests/web/browser_test.js) in Debian's headless chromium,
#      against the desktop build's program (build/default/cakarpark, built if missing).
# Also checks the browser build's number conversions against the desktop's. Prints the
# browser test's "N passed, N failed"; exits non-zero on any failure.
#   CP_WEB_JOBS=N     compile jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${CP_WEB_JOBS:-$(nproc)}

t0=$(date +%s)
CP_WEB_JOBS=$jobs ./tools/build-web-deps.sh
t1=$(date +%s)
cmake --preset web -DCP_WERROR=ON >/dev/null
cmake --build --preset web -j "$jobs"
t2=$(date +%s)
[ -x build/default/cakarpark ] || { cmake --preset default -DCP_WERROR=ON >/dev/null && cmake --build --preset default -j "$jobs" --target cakarpark; }
# The test's driver from npm, as its lock file pins it; never a browser download.
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
# The browser build's number conversions (web/compat/charconv) against the desktop C++
# library's own, on one table of cases.
g++ -std=c++20 -O1 -o "$out/charconv-desktop" tests/web/charconv_check.cpp
em++ -std=c++20 -O1 -isystem web/compat -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 \
  -o "$out/charconv-web.js" tests/web/charconv_check.cpp
if diff "$("$out/charconv-desktop" > "$out/desktop.txt"; echo "$out/desktop.txt")" \
        "$(node "$out/charconv-web.js" > "$out/web.txt"; echo "$out/web.txt")" > "$out/charconv.diff"; then
  echo "ok: the browser build converts numbers as the desktop's C++ library does"
else
  echo "FAILED: the browser build converts numbers otherwise than the desktop's C++ library:"
  head -40 "$out/charconv.diff"
  status=1
fi
node tests/web/browser_test.js --site build/web/site --desktop build/default/cakarpark \
  --drive tests/fixtures/surus/g1b1.txt --out "${CP_WEB_TEST_OUT:-$out}" || status=1
t3=$(date +%s)
echo "web: libraries $((t1 - t0)) s, build $((t2 - t1)) s, browser test $((t3 - t2)) s"
exit $status
