#!/usr/bin/env bash
# Builds the Debian packages of the committed HEAD as a distribution would: a fresh clone
# in FOLDER/NAME (default "cakarpark"), `dpkg-buildpackage -us -uc` in it, and the source
# package, the .debs (the game and its debug symbols) and the .changes left in FOLDER.
# Uncommitted changes are not in the build; it says so.
#
#   tools/build-debs.sh FOLDER [NAME]
#
# CP_DEBS_CCACHE=DIR compiles through ccache with its cache in DIR (the reproducibility
# check shares one between its two builds).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/build-debs.sh FOLDER [NAME]" >&2; exit 2; }
out=$1
name=${2:-cakarpark}
jobs=$(./tools/build-jobs.sh)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "build-debs.sh: note: builds the committed HEAD $(git rev-parse --short HEAD); uncommitted changes are not in it" >&2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "${out:?}/$name"
git clone -q --no-hardlinks "$PWD" "$out/$name"
git -C "$out/$name" checkout -q "$(git rev-parse HEAD)"
if [ -n "${CP_DEBS_CCACHE:-}" ]; then
  # ccache leaves the folder out of what it hashes only where the compiler's prefix map
  # keeps the folder out of the output, so what it hands back is what this folder's
  # compile would have made.
  export CCACHE_DIR=$CP_DEBS_CCACHE CCACHE_BASEDIR=$(dirname "$out")
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  unset CCACHE_NOHASHDIR
fi
log=$out/$name.build.log
if ! (cd "$out/$name" && dpkg-buildpackage -us -uc -j"$jobs") >"$log" 2>&1; then
  tail -40 "$log" >&2
  echo "build-debs.sh: dpkg-buildpackage failed in $out/$name (log: $log)" >&2
  exit 1
fi
ls "$out"/*.deb
