#!/usr/bin/env bash
# Builds the libraries of the web version (SDL2, Bullet, FreeType, libcrypto, SQLite,
# pugixml) to WebAssembly with Debian's emcc, each from Debian's own source package of the
# version the desktop build uses. Each library lands in
#   $CP_WEB_CACHE/<source package>-<version>/{include,lib}
# and is built once per version: a second run finds it and goes on. The header-only
# libraries (glm, nlohmann::json, stb) are linked in from the system's Debian packages.
#
#   tools/build-web-deps.sh            build what is missing, print each one's build time
#   CP_WEB_CACHE=DIR                   where the libraries live (default ~/.cache/cakarpark-web)
#   CP_WEB_JOBS=N                      parallel compile jobs (default 4)
#
# Fetching source packages needs a deb-src entry for the suites the machine's deb entries
# name; run as root, the script adds one when there is none.
set -euo pipefail

CACHE="${CP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cakarpark-web}"
JOBS="${CP_WEB_JOBS:-4}"
export JOBS
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$CACHE"

die() { echo "build-web-deps.sh: $*" >&2; exit 1; }
command -v emcc >/dev/null || die "emcc not found (install Debian's emscripten: tools/install-deps.sh)"
command -v dpkg-source >/dev/null || die "dpkg-source not found (install dpkg-dev)"

# ---- The source version of each library: the one the desktop build links, or, where apt
# no longer offers that one's source (a security update moved on), the candidate's.
source_version() {  # <binary dev package> -> "<source> <version>"
  local src ver
  read -r src ver <<<"$(dpkg-query -W -f='${source:Package} ${source:Version}' "$1" 2>/dev/null || true)"
  if [ -z "${ver:-}" ] || ! apt-cache showsrc --only-source "$src" 2>/dev/null | grep -qx "Version: $ver"; then
    local cand
    cand=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')
    [ -n "$cand" ] && [ "$cand" != "(none)" ] || die "no version of $1 is known to apt"
    src=$(apt-cache show "$1=$cand" 2>/dev/null | awk -F': ' '/^Source:/ {print $2; exit}' | cut -d' ' -f1)
    [ -n "$src" ] || src=$(apt-cache show "$1=$cand" | awk -F': ' '/^Package:/ {print $2; exit}')
    ver=$cand
    local given
    given=$(apt-cache show "$1=$cand" 2>/dev/null | sed -n 's/^Source: [^ ]* (\(.*\))$/\1/p' | head -1)
    [ -n "$given" ] && ver=$given
  fi
  echo "$src $ver"
}

ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  [ "$(id -u)" -eq 0 ] || die "no deb-src entry in /etc/apt: add one for the machine's suites (or run as root)"
  local out=/etc/apt/sources.list.d/cakarpark-deb-src.sources
  echo "build-web-deps.sh: adding $out (deb-src for the suites of the deb entries)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$out"
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      > /etc/apt/sources.list.d/cakarpark-deb-src.list
  else
    die "no apt sources found"
  fi
  if [ -n "${CP_APT_LOCK:-}" ]; then flock "$CP_APT_LOCK" apt-get update -q; else apt-get update -q; fi
}

fetch_source() {  # <source> <version> <dir>: unpacked source tree in <dir>/src
  local src=$1 ver=$2 dir=$3
  rm -rf "$dir" && mkdir -p "$dir"
  ( cd "$dir" && apt-get source -q --only-source "$src=$ver" >apt-source.log 2>&1 ) ||
    { cat "$dir/apt-source.log" >&2; die "apt-get source $src=$ver failed"; }
  local tree
  tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$tree" ] || die "apt-get source $src=$ver unpacked nothing"
  mv "$tree" "$dir/src"
}

# ---- One builder per library: called in the unpacked tree with $PREFIX to install into.
build_libsdl2() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >cmake.log
  cmake --build build -j"$JOBS" >build.log
  cmake --install build >install.log
}

build_bullet() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF >cmake.log
  cmake --build build -j"$JOBS" --target BulletDynamics BulletCollision LinearMath >build.log
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find build/src -name '*.a' -exec cp {} "$PREFIX/lib/" \;
  (cd src && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

build_freetype() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >cmake.log
  cmake --build build -j"$JOBS" >build.log
  cmake --install build >install.log
}

build_openssl() {
  # libcrypto alone, no assembler, no threads; the legacy provider (the store's cipher
  # needs DES) is built into the library.
  emconfigure ./Configure linux-generic32 --prefix="$PREFIX" --openssldir="$PREFIX/ssl" \
    no-asm no-threads no-shared no-module no-dso no-engine no-tests no-afalgeng \
    no-ui-console no-sock no-secure-memory -DOPENSSL_NO_SECURE_MEMORY \
    CC=emcc AR=emar RANLIB=emranlib CROSS_COMPILE= >configure.log 2>&1
  emmake make -j"$JOBS" build_generated >build.log 2>&1
  emmake make -j"$JOBS" libcrypto.a >>build.log 2>&1
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp libcrypto.a "$PREFIX/lib/"
  cp -r include/openssl "$PREFIX/include/"
}

build_sqlite3() {
  # The amalgamation is generated by the tree's own tools (host compiler and tclsh).
  ./configure >configure.log 2>&1
  make -j"$JOBS" sqlite3.c >build.log 2>&1
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c sqlite3.c -o sqlite3.o >>build.log 2>&1
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
}

build_pugixml() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF >cmake.log
  cmake --build build -j"$JOBS" >build.log
  cmake --install build >install.log
}

export -f build_libsdl2 build_bullet build_freetype build_openssl build_sqlite3 build_pugixml

# dev package -> builder
LIBS=(
  "libsdl2-dev build_libsdl2"
  "libbullet-dev build_bullet"
  "libfreetype-dev build_freetype"
  "libssl-dev build_openssl"
  "libsqlite3-dev build_sqlite3"
  "libpugixml-dev build_pugixml"
)

ensure_deb_src
declare -A prefixes=()
for entry in "${LIBS[@]}"; do
  read -r dev builder <<<"$entry"
  read -r src ver <<<"$(source_version "$dev")"
  PREFIX="$CACHE/$src-$ver"
  prefixes[${builder#build_}]="$PREFIX"
  if [ -f "$PREFIX/.built" ]; then
    echo "build-web-deps.sh: $src $ver: cached ($(cat "$PREFIX/.built"))"
    continue
  fi
  ensure_deb_src
  work="$CACHE/work/$src"
  start=$(date +%s.%N)
  echo "build-web-deps.sh: $src $ver: fetching the Debian source package"
  fetch_source "$src" "$ver" "$work"
  echo "build-web-deps.sh: $src $ver: building with emcc (-j$JOBS)"
  rm -rf "$PREFIX"
  t0=$(date +%s.%N)
  # The CPU seconds a build takes tell what it would take on fewer cores.
  # (A builder runs in a shell of its own, so that its first failing step stops it.)
  if ! ( cd "$work/src" && export PREFIX && TIMEFORMAT='%U %S' &&
         { time bash -euo pipefail -c "$builder" 2>>"$work/src/errors.log"; } 2>"$work/cpu" ) ||
     [ -z "$(find "$PREFIX/lib" -name '*.a' 2>/dev/null)" ]; then
    tail -n 30 "$work/src/"*.log >&2 || true
    die "$src $ver: the build failed (logs in $work/src)"
  fi
  t1=$(date +%s.%N)
  cpu=$(awk '{printf "%.0f", $1 + $2}' "$work/cpu" 2>/dev/null || echo "?")
  note=$(awk -v s="$start" -v a="$t0" -v b="$t1" -v c="$cpu" \
    'BEGIN {printf "fetch %.0f s, build %.0f s wall on %s jobs, %s s CPU", a - s, b - a, ENVIRON["JOBS"], c}')
  echo "$note" > "$PREFIX/.built"
  echo "build-web-deps.sh: $src $ver: done: $note"
  rm -rf "$work"
done

# The header-only libraries: the system's own headers, by link, so nothing else of
# /usr/include leaks into a wasm build.
HDR="$CACHE/headers"
mkdir -p "$HDR"
for h in /usr/include/glm /usr/include/nlohmann /usr/include/stb; do
  [ -d "$h" ] || die "$h missing (install libglm-dev, nlohmann-json3-dev, libstb-dev)"
  ln -sfn "$h" "$HDR/$(basename "$h")"
done
# The renderer's GL types and names come from Khronos' core header (Debian's libgl-dev);
# the browser's WebGL 2 serves its ES 3.0 subset.
[ -f /usr/include/GL/glcorearb.h ] || die "/usr/include/GL/glcorearb.h missing (install libgl-dev)"
mkdir -p "$CACHE/glcore/GL"
ln -sfn /usr/include/GL/glcorearb.h "$CACHE/glcore/GL/glcorearb.h"

# What the web build's CMake reads: one prefix per library.
{
  echo "# Written by tools/build-web-deps.sh"
  for lib in "${!prefixes[@]}"; do echo "set(CP_WEB_${lib^^} \"${prefixes[$lib]}\")"; done
  echo "set(CP_WEB_HEADERS \"$HDR\")"
  echo "set(CP_WEB_GLCORE \"$CACHE/glcore\")"
} > "$CACHE/web-deps.cmake"
echo "build-web-deps.sh: libraries ready; CMake reads $CACHE/web-deps.cmake"
