#!/usr/bin/env bash
# Quenlora: install what is missing, build (Release) and run every test.
# The tests start their own private MariaDB and service on free loopback
# ports; nothing here touches ./run.sh's data.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${QUENLORA_TEST_BUILD:-$ROOT/build}"

PACKAGES=(qt6-base-dev qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
          qt6-translations-l10n libgl-dev libmariadb-dev mariadb-server mariadb-client
          zlib1g-dev libssl-dev ccache fonts-dejavu-core poppler-utils xvfb imagemagick
          libquazip1-qt6-dev pkg-config ninja-build cmake g++ openssl)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Compiler cache shared between clones of the project on one machine.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD" -j2
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
