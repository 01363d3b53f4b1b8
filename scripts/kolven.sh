#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/kolven.sh run    install what is missing, build, start the display
#   scripts/kolven.sh test   install what is missing, build, run every test
# Both are idempotent: packages already there are not installed again and the
# build is incremental.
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

# configure_and_build PRESET [target]: every target unless one is named.
configure_and_build() {
  local preset="$1" target="${2:-}"
  local dir="$root/build"
  [ "$preset" != dev ] && dir="$root/build-$preset"
  if [ ! -f "$dir/build.ninja" ]; then
    log "Configuring $preset build in $dir"
    cmake --preset "$preset" -S "$root" -G Ninja >/dev/null
  fi
  log "Building $preset${target:+ ($target)}"
  cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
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
  configure_and_build dev kolven-viewer
  log "Starting the display"
  exec "$root/build/src/kolven-viewer" "$@"
}

cmd_test() {
  install_packages
  configure_and_build dev
  log "Tests"
  run_ctest "$root/build"

  log "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  configure_and_build asan
  # Leaks are looked for in every test, and in the display the end-to-end
  # tests start: a leak of ours fails the run (tst_leakcheck proves the check
  # is live). lsan.supp may name leaks inside the distribution's libraries,
  # each with its reason.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest "$root/build-asan" -LE no-sanitizer

  local extra
  for extra in "$root"/scripts/ci.d/*.sh; do
    [ -f "$extra" ] || continue
    log "Running $(basename "$extra")"
    ROOT="$root" JOBS="$jobs" bash "$extra"
  done
}

case "${1:-}" in
  run) shift; cmd_run "$@" ;;
  test) shift; cmd_test "$@" ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
