#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/kolven.sh run [OPTION...]       install what is missing, build, start the display
#                                           (options as kolven-viewer's: --profile, --screen)
#   scripts/kolven.sh rehearse [OPTION...]  the same, fed the sample results by kolven-feed --demo
#   scripts/kolven.sh package               build the Debian package and say where it is
#   scripts/kolven.sh test                  install what is missing, build, run every test step
#   scripts/kolven.sh test STEP...          the same for the steps named (see TEST_STEPS
#                                           and EXTRA_STEPS)
# Both are idempotent: packages already there are not installed again and the
# build is incremental. Only the build's own packages are installed: the test
# steps leave the system as it was (the package step checks the .deb without
# installing it).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

log() { printf '==> %s\n' "$*"; }

install_packages() {
  local wanted missing=()
  mapfile -t wanted < <(grep -v '^\s*#' "$root/scripts/debian-packages.txt" | sed '/^\s*$/d')
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "error: these Debian packages are missing: ${missing[*]}" >&2
      echo "error: run this script as root, or install sudo, or install them yourself with apt-get." >&2
      exit 1
    fi
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build PRESET [target...]: every target unless some are named.
configure_and_build() {
  local preset="$1"
  shift
  local dir="$root/build"
  [ "$preset" != dev ] && dir="$root/build-$preset"
  if [ ! -f "$dir/build.ninja" ]; then
    log "Configuring $preset build in $dir"
    cmake --preset "$preset" -S "$root" -G Ninja >/dev/null
  fi
  log "Building $preset${1:+ ($*)}"
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "$@"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}

# Tests with a Qt Quick scene need an X server: run the suite under Xvfb.
under_xvfb() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  fi
}

run_ctest() {
  local dir="$1"; shift
  # No second try: a test that fails once on a busy machine is a fault to mend.
  (cd "$dir" && under_xvfb ctest --output-on-failure -j "$jobs" "$@")
}

cmd_run() {
  install_packages
  configure_and_build dev kolven-viewer kolven-feed
  log "Starting the display"
  exec "$root/build/src/kolven-viewer" "$@"
}

# The display fed the sample results, as a results PC would feed it; the
# feed ends with the display.
cmd_rehearse() {
  install_packages
  configure_and_build dev kolven-viewer kolven-feed
  log "Starting kolven-feed --demo: the sample results, a new document every 5 seconds"
  "$root/build/tools/feed/kolven-feed" --demo &
  local feed=$!
  trap 'kill "$feed" 2>/dev/null; wait "$feed" 2>/dev/null' EXIT
  log "Starting the display (Escape twice quits it, and the rehearsal)"
  "$root/build/src/kolven-viewer" "$@"
}

cmd_package() {
  install_packages
  log "Building the Debian package in build-package/ (a Release build: several minutes the first time)"
  local deb
  deb="$(ROOT="$root" JOBS="$jobs" bash "$root/scripts/build-package.sh" | tail -n 1)"
  log "The package: $deb"
  log "Install it (here, or on the hall PC after copying it there) with: sudo apt install $deb"
}

# The test steps, in the order of a full run (what CI runs), each with what
# it checks. The extra steps are scripts/ci.d/STEP.sh.
TEST_STEPS=(suite model-long asan badinput fuzz package soak tsan-link)
# Steps run only when named: too long for CI's time, or installing more than
# the build's own packages.
EXTRA_STEPS=(arm64)
declare -A TEST_STEP_SAYS=(
  [suite]="the whole suite of the dev build under Xvfb"
  [model-long]="the randomised list model check over many more seeds"
  [asan]="the suite under AddressSanitizer and UndefinedBehaviorSanitizer, leaks checked"
  [badinput]="hostile input on the display's stream and discovery port"
  [fuzz]="each fuzz target for a bounded time from its corpus"
  [package]="the Debian package, checked without installing it"
  [soak]="a short soak of the display fed by kolven-feed"
  [tsan-link]="the results link's tests under ThreadSanitizer"
  [arm64]="the arm64 cross-build, its tests under qemu-aarch64-static and its package"
)

step_suite() {
  configure_and_build dev
  run_ctest "$root/build"
}

step_asan() {
  configure_and_build asan
  # Leaks are looked for in every test, and in the display the end-to-end
  # tests start: a leak of ours fails the run (tst_leakcheck proves the check
  # is live). lsan.supp may name leaks inside the distribution's libraries,
  # each with its reason.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest "$root/build-asan" -LE no-sanitizer
}

# The hall rigs drive the dev build's display and feed.
step_extra() {
  local name="$1"
  case "$name" in
    badinput|soak|model-long) configure_and_build dev ;;
    # The PC's own picture of the scene, against which the arm64 one is compared.
    arm64)
      configure_and_build dev kolven-snapshot
      configure_and_build dev kolven-picture-diff
      ;;
  esac
  ROOT="$root" JOBS="$jobs" bash "$root/scripts/ci.d/$name.sh"
}

cmd_test() {
  local steps=("$@") step
  [ ${#steps[@]} -eq 0 ] && steps=("${TEST_STEPS[@]}")
  for step in "${steps[@]}"; do
    if [ -z "${TEST_STEP_SAYS[$step]+set}" ]; then
      echo "error: no test step \"$step\"; the steps: ${TEST_STEPS[*]} ${EXTRA_STEPS[*]}" >&2
      exit 2
    fi
  done
  install_packages
  local started
  for step in "${steps[@]}"; do
    log "Test step $step: ${TEST_STEP_SAYS[$step]}"
    started=$SECONDS
    case "$step" in
      suite) step_suite ;;
      asan) step_asan ;;
      *) step_extra "$step" ;;
    esac
    log "Test step $step passed in $((SECONDS - started)) s"
  done
}

case "${1:-}" in
  run) shift; cmd_run "$@" ;;
  rehearse) shift; cmd_rehearse "$@" ;;
  package) shift; cmd_package ;;
  test) shift; cmd_test "$@" ;;
  *) echo "usage: $0 run | rehearse | package | test [${TEST_STEPS[*]} ${EXTRA_STEPS[*]}]" >&2; exit 2 ;;
esac
