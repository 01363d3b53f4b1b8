#!/usr/bin/env bash
# Renders the README's pictures from the program's own scene into
# docs/screenshots, under a virtual X server. Run after a dev build:
#   scripts/screenshots.sh [build-dir]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
snapshot="${1:-$root/build}/tools/snapshot/kolven-snapshot"
data="$root/tests/data"
out="$root/docs/screenshots"

shot() { xvfb-run -a -s "-screen 0 1920x1080x24" "$snapshot" "$@" >/dev/null 2>&1; }

# The four kinds of documents at 1920x1080, rows of 45 pixels.
shot --set rowHeight=45 "$out/ranking.png"
shot --document "$data/ranking-teams-cut.json" --set rowHeight=45 --set speed=100 \
    --scroll-ms 1350 "$out/team-ranking.png"
shot --document "$data/positions-trispot.json" --set rowHeight=45 --set clubChecked=true \
    "$out/positions.png"
shot --document "$data/matches-tiebreak.json" --set rowHeight=45 "$out/matches.png"

# A national ranking (three-digit ranks, four-digit totals) and a target list
# at 1280x720 with the default settings.
shot --document "$data/ranking-national.json" --size 1280x720 --set speed=100 \
    --scroll-ms 9900 "$out/ranking-1280.png"
shot --document "$data/positions-six.json" --size 1280x720 --set clubChecked=true \
    "$out/positions-1280.png"

# The configuration panel's four pages.
shot --keys x "$out/panel-help.png"
shot --keys x,Down "$out/panel-settings.png"
shot --keys x,Down,Down "$out/panel-marquee.png"
shot --keys x,Down,Down,Down "$out/panel-advert.png"
