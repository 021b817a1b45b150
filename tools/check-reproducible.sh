#!/usr/bin/env bash
# Two builds of the committed HEAD's Debian packages in two different folders (named and
# nested differently) must give the same .deb files, byte for byte. On a difference it
# names the files that differ inside the packages.
#
#   tools/check-reproducible.sh [KEEP]   the first build's packages are copied to KEEP
#
# The second build reuses the first one's compiled objects through ccache where it finds
# the compile the same (ccache hashes in the folder unless the compiler's prefix map keeps
# it out of the output); linking, installing, stripping, the debug symbols and the
# packages themselves are made afresh. CP_REPRO_FULL=1 compiles everything twice.
set -euo pipefail
cd "$(dirname "$0")/.."
keep=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${CP_REPRO_FULL:-0}" != 1 ] && command -v ccache >/dev/null; then export CP_DEBS_CCACHE=$work/ccache; fi

./tools/build-debs.sh "$work/one" >/dev/null
./tools/build-debs.sh "$work/two/deeper" cakarpark-elsewhere >/dev/null

status=0
same=()
for deb in "$work"/one/*.deb; do
  name=$(basename "$deb")
  other=$work/two/deeper/$name
  if [ ! -f "$other" ]; then
    echo "check-reproducible.sh: the second build made no $name" >&2
    status=1
  elif cmp -s "$deb" "$other"; then
    same+=("$name")
  else
    echo "check-reproducible.sh: $name differs between the two builds; files that differ inside:" >&2
    mkdir -p "$work/x1/$name" "$work/x2/$name"
    dpkg-deb -R "$deb" "$work/x1/$name"
    dpkg-deb -R "$other" "$work/x2/$name"
    diff -rq "$work/x1/$name" "$work/x2/$name" >&2 || true
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
    status=1
  fi
done
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  rm -f "$keep"/*.deb "$keep"/*.changes
  cp "$work"/one/*.deb "$work"/one/*.changes "$work"/one/*.dsc "$work"/one/*.tar.* "$work"/one/*.buildinfo "$keep"/
fi
[ "$status" -eq 0 ] && echo "check-reproducible.sh: ${same[*]} are byte-identical from two folders"
exit $status
