#!/usr/bin/env bash
# Installs every Debian 12 package the game, its tests and its benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: must run as root (it calls apt-get). Try: sudo $0" >&2
  exit 1
fi

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev
  libgl-dev libegl-dev libgl1-mesa-dri mesa-utils
  libbullet-dev
  libfreetype-dev fonts-dejavu-core
  libstb-dev
  libsqlite3-dev sqlite3
  libssl-dev openssl
  libpugixml-dev
  nlohmann-json3-dev
  libglm-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  clang libclang-rt-14-dev llvm-14
  xvfb xauth
  glslang-tools
  desktop-file-utils appstream lintian
  locales
  # The browser build: Debian's emscripten, the source packages of its libraries (the
  # SQLite amalgamation is generated with tclsh), and headless chromium for its test.
  emscripten dpkg-dev tcl chromium
)
# The browser test's driver comes from npm; a Node.js that brings its own npm needs none.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps.sh: all packages present"
else
  echo "install-deps.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number writer's test needs a comma-decimal locale: Turkish, the game's own.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  sed -i 's/^# *\(tr_TR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen || echo 'tr_TR.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
