#!/bin/sh
# Compares the pictures of two builds of the display pixel for pixel: every
# test document and the built-in sample (every row type among them), standing
# at the top of the list, at 1920x1080 with rows of 40 pixels and 3840x2160
# with rows of 60, with the software backend and with OpenGL. Prints one line
# a picture and ends with 1 when any differs; the pictures and the
# differences stay in the output folder. OpenGL through Mesa's software
# rasteriser is not exact from one run to the next (a few levels at a few
# hundred edge pixels): the same build against itself shows that noise.
#
# usage: tools/snapshot/comparebuilds.sh BEFORE_SNAPSHOT AFTER_SNAPSHOT OUTPUT_FOLDER
#        (the kolven-snapshot programs of the two builds; run under xvfb-run)
# env:   BACKENDS ("software opengl"), SCENES ("1920x1080:40 3840x2160:60"),
#        PICTURE_DIFF (kolven-picture-diff; default: beside AFTER_SNAPSHOT)
set -eu

[ $# = 3 ] || { sed -n '2,15p' "$0" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
before=$1
after=$2
out=$3
diff=${PICTURE_DIFF:-$(dirname "$after")/kolven-picture-diff}
mkdir -p "$out"

status=0
for backend in ${BACKENDS:-software opengl}; do
    if [ "$backend" = software ]; then quick_backend=software; else quick_backend=; fi
    for scene in ${SCENES:-1920x1080:40 3840x2160:60}; do
        size=${scene%%:*}
        row_height=${scene#*:}
        for document in "" "$root"/tests/data/*.json; do
            name=$(basename "${document:-sample}" .json)-$size-$backend
            for build in before after; do
                if [ "$build" = before ]; then program=$before; else program=$after; fi
                QT_QUICK_BACKEND=$quick_backend "$program" --size "$size" \
                    --set "rowHeight=$row_height" --set displayMarquee=false \
                    ${document:+--document "$document"} \
                    "$out/$name-$build.png" >"$out/$name-$build.log" 2>&1
            done
            printf '%s: ' "$name"
            "$diff" "$out/$name-before.png" "$out/$name-after.png" "$out/$name-diff.png" \
                || status=1
        done
    done
done
exit $status
