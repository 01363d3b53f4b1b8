#!/usr/bin/env bash
# Renders the README's pictures from the program's own scene into
# docs/screenshots, under a virtual X server as large as the picture, so that
# the rows take their first-start height from that screen. Run after a dev
# build:
#   scripts/screenshots.sh [build-dir]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
snapshot="${1:-$root/build}/tools/snapshot/kolven-snapshot"
data="$root/tests/data"
out="$root/docs/screenshots"

# shot SIZE snapshot-arguments...
shot() {
    local size="$1"
    shift
    xvfb-run -a -s "-screen 0 ${size}x24" "$snapshot" --size "$size" "$@" >/dev/null 2>&1
}

# The four kinds of documents at 1920x1080, rows of 45 pixels.
shot 1920x1080 --set rowHeight=45 "$out/ranking.png"
shot 1920x1080 --document "$data/ranking-teams-cut.json" --set rowHeight=45 --set speed=100 \
    --scroll-ms 1350 "$out/team-ranking.png"
shot 1920x1080 --document "$data/positions-trispot.json" --set rowHeight=45 \
    --set clubChecked=true "$out/positions.png"
shot 1920x1080 --document "$data/matches-tiebreak.json" --set rowHeight=45 "$out/matches.png"

# One row of each kind with its parts numbered, for the README's tables.
shot 1920x1080 --set rowHeight=50 --set clubChecked=true --callout-row 2 \
    --callouts rankText,nameText,clubText,volleyText,scoreText,overallScoreText,arrow,shiftText,face,positionBox \
    "$out/row-ranking.png"
shot 1920x1080 --document "$data/positions-trispot.json" --set rowHeight=50 --set clubChecked=true \
    --callouts nameText,clubText,categText,positionBox,targetFace "$out/row-position.png"
shot 1920x1080 --document "$data/matches-tiebreak.json" --set rowHeight=50 --callout-row 4 \
    --callouts rankText,nameText,volley1,volley2,spot,tieBreakMark,scoreText "$out/row-match.png"

# A national ranking (three-digit ranks, four-digit totals) and a target list
# on a 720p projector with the default settings: rows of 20 pixels.
shot 1280x720 --document "$data/ranking-national.json" --set speed=100 \
    --scroll-ms 9900 "$out/ranking-1280.png"
shot 1280x720 --document "$data/positions-six.json" --set clubChecked=true \
    "$out/positions-1280.png"

# The highest rows the keys allow on a 720p projector (asked for 150): the
# names are whole, the smileys, the progression and the club have given way.
shot 1280x720 --document "$data/ranking-national.json" --set rowHeight=150 \
    "$out/ranking-1280-highest.png"

# A 4K wall with the default settings (rows of 60 pixels), scaled down to
# half its size for the page.
shot 3840x2160 --document "$data/ranking-national.json" --set speed=100 --scroll-ms 9900 \
    "$out/ranking-4k.png"
convert "$out/ranking-4k.png" -resize 50% "$out/ranking-4k.png"

# A 2,000-archer ranking on a 4K wall with the default settings: its rows
# keep their names whole in half the width, so the list stands in two
# columns, each scrolling its share. Scaled down to half its size.
ranking2000="$(mktemp --suffix=.json)"
PYTHONPATH="$root/bench/lib" python3 -B -m hallrig ranking 2000 10 1 "$ranking2000"
shot 3840x2160 --document "$ranking2000" --scroll-ms 3000 "$out/ranking-4k-columns.png"
rm -f "$ranking2000"
convert "$out/ranking-4k-columns.png" -resize 50% "$out/ranking-4k-columns.png"

# Cumulative finals (five three-digit volleys, 500 to 499, a shoot-off, a
# match without a winner yet) on a 4K wall and at the highest rows the keys
# allow on a 720p projector.
shot 3840x2160 --document "$data/matches-cumulative.json" "$out/matches-4k.png"
convert "$out/matches-4k.png" -resize 50% "$out/matches-4k.png"
shot 1280x720 --document "$data/matches-cumulative.json" --set rowHeight=150 \
    "$out/matches-1280-highest.png"

# The rows the next volley changed standing out, at 1920x1080.
shot 1920x1080 --document "$data/ranking-national.json" \
    --document "$data/ranking-national-next.json" "$out/ranking-changed.png"

# The column headings over a national ranking with its clubs, at 1920x1080,
# the category band under them.
shot 1920x1080 --document "$data/ranking-national.json" --set rowHeight=45 --set clubChecked=true \
    --set columnHeadings=true --set speed=100 --scroll-ms 700 "$out/ranking-headings.png"

# The configuration panel's four pages.
shot 1920x1080 --keys x "$out/panel-help.png"
shot 1920x1080 --keys x,Down "$out/panel-settings.png"
shot 1920x1080 --keys x,Down,Down "$out/panel-marquee.png"
shot 1920x1080 --keys x,Down,Down,Down "$out/panel-advert.png"

# The remote page: a pairing request on the big screen and on a phone, and
# the paired page, as the browser test takes them (Debian's Chromium).
build="$(cd "${1:-$root/build}" && pwd)"
(cd "$build/tests/remote" && xvfb-run -a -s "-screen 0 1920x1080x24" ./tst_remotebrowser >/dev/null 2>&1 &&
    cp pairing-screen.png pairing-phone.png remote-phone.png "$out/")
