#!/usr/bin/env bash
# The display for 64-bit ARM (a Raspberry Pi on its 64-bit OS), cross-built on
# this PC and tried through the user-mode emulator qemu-aarch64-static (no
# binfmt_misc registration needed):
#   - installs Debian's cross compiler and the arm64 libraries beside the
#     PC's own (dpkg --add-architecture arm64), after a simulation;
#   - cross-builds build-arm64/ (Release, cmake/toolchain-aarch64-linux-gnu.cmake);
#   - runs the model, link and remote tests under the emulator (ctest does
#     that through CMAKE_CROSSCOMPILING_EMULATOR), on Xvfb where a scene is
#     shown, with Qt Quick's software backend (no arm64 GL driver here), in a
#     network namespace of their own;
#   - draws the built-in sample with the arm64 kolven-snapshot and compares it
#     pixel for pixel with the PC's own build (build/) drawing the same;
#   - builds the arm64 .deb and checks it as the package step checks the
#     PC's (scripts/ci.d/package.sh), the emulated display included.
# Needs root or sudo for the packages. Not part of the full run, which
# installs nothing of another architecture; about 40 minutes on 2 cores, most
# of it compiling (see the README).
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
build="$root/build-arm64"
arch=arm64
triplet=aarch64-linux-gnu
emulator=qemu-aarch64-static

log() { printf '==> %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The arm64 side of every library and QML module the build lists in
# scripts/debian-packages.txt, but for the benchmarks' and the fuzzers', which
# this build leaves out.
packages=(crossbuild-essential-"$arch" qemu-user-static)
while read -r pkg; do
  packages+=("$pkg:$arch")
done < <(grep -v '^\s*#' "$root/scripts/debian-packages.txt" |
  grep -E '^(lib.*-dev|qt.*5-dev|qml-module-.*)$' |
  grep -vx -e libbenchmark-dev -e 'libclang-rt-.*-dev')
install_cross_packages() {
  local missing=() pkg sudo=""
  for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || fail "these packages are missing, and there is no root: ${missing[*]}"
    sudo="sudo"
  fi
  log "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
  fi
  $sudo apt-get update -qq
  # A simulation first: the arm64 libraries must install beside the PC's
  # own, which apt may upgrade to the same version but must never remove.
  local simulation
  simulation="$(apt-get install --simulate --no-install-recommends "${missing[@]}" 2>&1)" ||
    { echo "$simulation" >&2; fail "apt cannot install the arm64 packages"; }
  if grep -q '^Remv ' <<<"$simulation"; then
    grep '^Remv ' <<<"$simulation" >&2
    fail "installing the arm64 packages would remove packages of this PC"
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# Qt's tools run while building (moc, rcc): the arm64 Qt's CMake files name
# /usr/lib/qt5/bin, which must hold programs that run here.
check_host_tools() {
  local tool
  for tool in moc rcc; do
    "/usr/lib/qt5/bin/$tool" --version >/dev/null 2>&1 ||
      fail "/usr/lib/qt5/bin/$tool does not run on this PC"
  done
}

# The tests and the packaged display bind the display's fixed discovery ports
# and listen on loopback: they run in a network namespace of their own, where
# no display or simulator of this PC (a rehearsal, another build's tests) can
# announce itself to them.
isolated() {
  local unshare=(unshare --net)
  [ "$(id -u)" -eq 0 ] || unshare+=(--map-root-user)
  "${unshare[@]}" sh -c 'ip link set lo up && exec "$@"' isolated "$@"
}

machine_of() { readelf -h "$1" | sed -n 's/^ *Machine: *//p'; }

install_cross_packages
check_host_tools

if [ ! -f "$build/build.ninja" ]; then
  log "Configuring the $arch build in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
    -DKOLVEN_BUILD_TESTS=ON -DKOLVEN_BUILD_BENCH=OFF >/dev/null
fi

# The tests tried here: every test of the model, the link and the remote page
# but the one driving a browser (label e2e) and the long model check (label
# long, CI's model-long step). Each test's program is the target of its name.
test_dirs=(tests/model tests/link tests/remote)
tests=()
for dir in "${test_dirs[@]}"; do
  mapfile -t -O ${#tests[@]} tests < <(ctest --test-dir "$build/$dir" -N -LE 'e2e|long' |
    sed -n 's/^ *Test *#[0-9]*: *//p')
done
[ ${#tests[@]} -gt 0 ] || fail "no tests found in ${test_dirs[*]}"

log "Cross-building the display, the simulator, the snapshot tool and ${#tests[@]} tests"
cmake --build "$build" -j "$jobs" --target kolven-viewer kolven-feed kolven-snapshot "${tests[@]}"
[ "$(machine_of "$build/src/kolven-viewer")" = AArch64 ] || fail "kolven-viewer is not an arm64 program"

# The tests' time limits are longer under the emulator (tests/CMakeLists.txt).
log "Running the tests under $emulator"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
(cd "$build" && isolated env QT_QUICK_BACKEND=software xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure -j "$jobs" -R "$regex" -LE 'e2e|long')

# One picture of the scene drawn by both builds, software backend.
log "Drawing the built-in sample with the $arch build and with the PC's"
pictures="$build/snapshot"
rm -rf "$pictures" && mkdir -p "$pictures"
snapshot_args=(--size 1920x1080 --set rowHeight=40 --set displayMarquee=false)
QT_QUICK_BACKEND=software xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$emulator" "$build/tools/snapshot/kolven-snapshot" "${snapshot_args[@]}" \
  "$pictures/sample-$arch.png" >"$pictures/sample-$arch.log" 2>&1 ||
  { cat "$pictures/sample-$arch.log" >&2; fail "the $arch snapshot failed"; }
QT_QUICK_BACKEND=software xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$root/build/tools/snapshot/kolven-snapshot" "${snapshot_args[@]}" \
  "$pictures/sample-native.png" >"$pictures/sample-native.log" 2>&1 ||
  { cat "$pictures/sample-native.log" >&2; fail "the PC's snapshot failed"; }
printf 'sample, 1920x1080, software backend, %s against the PC: ' "$arch"
"$root/build/tools/snapshot/kolven-picture-diff" "$pictures/sample-native.png" \
  "$pictures/sample-$arch.png" "$pictures/sample-diff.png" ||
  fail "the $arch build draws the sample differently (pictures in $pictures)"

log "Packaging for $arch"
isolated env ROOT="$root" JOBS="$jobs" PACKAGE_BUILD="$build" PACKAGE_ARCH="$arch" \
  PACKAGE_EMULATOR="$emulator" bash "$root/scripts/ci.d/package.sh"
