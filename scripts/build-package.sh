#!/usr/bin/env bash
# Builds the Debian package of the display in build-package/ (a Release build
# without tests or benchmarks; PACKAGE_BUILD names another build folder, one
# configured for another architecture) and prints the path of the .deb on its
# last line. Used by `scripts/kolven.sh package` and by the CI's package step.
set -euo pipefail
root="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="${PACKAGE_BUILD:-$root/build-package}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKOLVEN_BUILD_TESTS=OFF -DKOLVEN_BUILD_BENCH=OFF >/dev/null
fi
# The programs the package installs.
cmake --build "$build" -j "$jobs" --target kolven-viewer kolven-feed >&2
rm -f "$build"/kolven-viewer_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kolven-viewer_*.deb
