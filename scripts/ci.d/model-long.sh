#!/usr/bin/env bash
# The long runs of the dev build's tests (ctest label "long"): the randomised
# check of the list model over many seeds after the suite's own, split in
# entries that run side by side, one a core. The dev suite skips them.
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
cd "$root/build"
KOLVEN_LONG_RUN=1 ctest -L long -j "$jobs" --output-on-failure --timeout 3600
