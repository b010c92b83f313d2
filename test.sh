#!/usr/bin/env bash
# Quenlora: install what is missing, build (Release) and run every test.
# The tests start their own private MariaDB and service on free loopback
# ports; nothing here touches ./run.sh's data.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${QUENLORA_TEST_BUILD:-$ROOT/build}"

# shellcheck source=ensure-packages.sh
source "$ROOT/ensure-packages.sh"
# Tools only the tests use, besides what the build needs.
ensure_packages "${QUENLORA_PACKAGES[@]}" poppler-utils xvfb imagemagick lintian desktop-file-utils man-db

# Compiler cache shared between clones of the project on one machine.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD" -j2
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
