#!/usr/bin/env bash
# Installs every Debian 12 package the game, its tests, its benchmarks and its Debian
# packaging need. Any user may run it: it first checks what is there, and only when
# something is missing does it install it, as root or else through sudo (and says so).
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev
  libgl-dev libegl-dev libgl1-mesa-dri mesa-utils
  libbullet-dev
  libfreetype-dev fonts-dejavu-core
  libstb-dev
  libsqlite3-dev sqlite3
  libcpp-httplib-dev libpqxx-dev libcurl4-openssl-dev
  postgresql-15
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
  debhelper dpkg-dev ccache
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

# The number writer's test needs a comma-decimal locale: Turkish, the game's own.
need_locale=0
locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$' || need_locale=1

if [ "${#missing[@]}" -eq 0 ] && [ "$need_locale" -eq 0 ]; then
  echo "install-deps.sh: all packages present"
  exit 0
fi

# Root's commands: run as they are for root, through sudo for anyone else.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    what="${missing[*]:-}"
    if [ "$need_locale" -eq 1 ]; then what="${what:+$what, }the tr_TR.UTF-8 locale"; fi
    echo "install-deps.sh: missing $what; installing needs root and there is no sudo: run $0 as root" >&2
    exit 1
  fi
  echo "install-deps.sh: installing needs root; asking sudo (it may ask for your password)"
  as_root=(sudo)
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps.sh: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$need_locale" -eq 1 ]; then
  echo "install-deps.sh: generating the tr_TR.UTF-8 locale"
  "${as_root[@]}" sed -i 's/^# *\(tr_TR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  if ! grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'tr_TR.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen >/dev/null
fi
