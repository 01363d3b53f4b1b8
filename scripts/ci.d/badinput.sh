#!/usr/bin/env bash
# Hostile input on the display's document stream and discovery port: the
# viewer must stay up, keep its picture, log what it says it logs and show the
# next good document. A few minutes at most.
set -euo pipefail
root="${ROOT:?}"

# Debian's own Python, which sees python3-xlib (the quit cases press keys and
# close the window), whatever python3 comes first on the PATH.
timeout 600 /usr/bin/python3 "$root/bench/badinput/badinput.py" \
  --viewer "$root/build/src/kolven-viewer"
