#!/usr/bin/env bash
# The results link under ThreadSanitizer: the listener and the data connection
# each run a thread of their own and hand documents and state to the main
# thread; so does the conversion worker (tst_threadedconversion, labelled
# model), and so does the remote page's server, whose library thread hands
# requests to the main thread (tst_pairing, tst_remoteserver and a stress of
# clients on threads of their own, labelled remote). Builds only those tests,
# so the step stays short.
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
  tst_threadedconversion tst_pairing tst_remoteserver tst_remotestress tst_serverraceofours

# Qt itself is not built with ThreadSanitizer: see the suppressions file for
# the reports that come from that alone. tst_raceofours races on purpose and
# checks that they hide no race of ours; so does tst_serverraceofours for the
# remote page's server.
cd "$build"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan-link.supp" \
  QT_QPA_PLATFORM=offscreen \
  timeout 900 ctest -L '^(link|model|remote)$' --output-on-failure --timeout 300
