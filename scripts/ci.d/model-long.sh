#!/usr/bin/env bash
# The long runs of the dev build's tests (ctest label "long"): the randomised
# check of the list model over hundreds of seeds. The dev suite skips them.
set -euo pipefail
root="${ROOT:?}"
cd "$root/build"
KOLVEN_LONG_RUN=1 ctest -L long --output-on-failure --timeout 3600
