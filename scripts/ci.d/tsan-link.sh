#!/usr/bin/env bash
# The results link under ThreadSanitizer: the listener and the data connection
# each run a thread of their own and hand documents and state to the main
# thread; so does the conversion worker (tst_threadedconversion, labelled
# model). Builds only those tests, so the step stays short.
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
build="$root/build-tsan"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset tsan -S "$root" -G Ninja >/dev/null
fi
cmake --build "$build" -j "$jobs" \
  --target tst_announcement tst_framing tst_dataconnection tst_discovery tst_raceofours \
  tst_threadedconversion

# Qt itself is not built with ThreadSanitizer: see the suppressions file for
# the reports that come from that alone. tst_raceofours races on purpose and
# checks that they hide no race of ours.
cd "$build"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan-link.supp" \
  QT_QPA_PLATFORM=offscreen \
  timeout 900 ctest -L '^(link|model)$' --output-on-failure --timeout 300
