#!/bin/sh
# Prints what a first visit downloads: each file of the site as served (gzip -9, as a
# web server compresses it) and the total.
set -eu
site=$1
total=0
for f in cakarpark.wasm cakarpark.data cakarpark.js index.html sw.js manifest.webmanifest; do
  [ -f "$site/$f" ] || continue
  raw=$(wc -c < "$site/$f")
  packed=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + packed))
  printf 'download: %-22s %9d bytes, %9d compressed\n' "$f" "$raw" "$packed"
done
printf 'download: total %d bytes compressed (%d KiB)\n' "$total" $((total / 1024))
