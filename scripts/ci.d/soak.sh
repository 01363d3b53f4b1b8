#!/usr/bin/env bash
# A short soak of the display (about two minutes on OpenGL, which Mesa draws
# under Xvfb, then under one on the software backend, the one the viewer
# chooses there): large documents of every type every 200 ms, the feed
# restarted every 30 s. Two minutes are too short
# for a growth rate per hour to mean much (the heap is still settling), so the
# growth limit here only catches a gross leak; run bench/soak/soak.py without
# --duration for the long version and its fit. The peak limit is the real one.
set -euo pipefail
root="${ROOT:?}"
seconds="${SOAK_SECONDS:-120}"
software_seconds="${SOAK_SOFTWARE_SECONDS:-45}"

timeout $((seconds + 240)) python3 "$root/bench/soak/soak.py" \
  --viewer "$root/build/src/kolven-viewer" \
  --feed "$root/build/tools/feed/kolven-feed" --backend opengl \
  --duration "$seconds" --warmup 40 --restart 30 --sample 5 --max-growth 20000 --max-rss 350

# Then the software backend, shorter (under a minute): its row textures are
# memory of the program's own, which the run above does not exercise.
timeout $((software_seconds + 240)) python3 "$root/bench/soak/soak.py" \
  --viewer "$root/build/src/kolven-viewer" \
  --feed "$root/build/tools/feed/kolven-feed" --backend software \
  --duration "$software_seconds" --warmup 25 --restart 20 --sample 5 --max-growth 20000 --max-rss 350
