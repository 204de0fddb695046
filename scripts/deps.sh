#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quick when all are there.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache clang-format libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libsqlite3-dev
  libcpp-httplib-dev libboost1.81-dev libpqxx-dev libssl-dev postgresql clang libclang-rt-14-dev
  fonts-noto-color-emoji fonts-dejavu-core
  xvfb xdotool valgrind
  # the leaderboard page: an HTML validator and a browser for its shots
  tidy chromium
  # the browser build's content, compressed at build time
  vorbis-tools optipng
  # instances of the server behind a load balancer
  nginx-light
  # the browser build and its test (scripts/build-web.sh, tests/web/)
  emscripten chromium-driver python3-selenium
  # making the Debian package and checking it with Debian's tools
  dpkg-dev file man-db desktop-file-utils appstream lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
