#!/bin/sh
# Scrolling benchmark of the display: runs kolven-viewer under Xvfb at
# 1920x1080, fed by kolven-feed on loopback, and prints for each rendering
# backend and each scenario the frames per second, the longest interval
# between two frames and the process CPU time per frame, measured by the
# viewer itself (KOLVEN_FRAME_STATS) over MEASURE_S seconds of scrolling.
#
#   steady:  a 2,000-archer ranking, scrolling steadily;
#   replace: a 1,000-archer ranking replaced every 2 s while scrolling.
#
# usage: bench/scroll/scrollbench.sh [build folder]   (default: build)
# env:   MEASURE_S (20), WARMUP_S (8), BACKENDS ("software opengl"),
#        SCENARIOS ("steady replace"), ISOLATE (1: own network namespace),
#        KEEP (set: keep the work folder with the logs)
# Targets with the software backend: 59 fps or more, at most 3 ms of CPU per
# frame while scrolling steadily, no interval over 33 ms while documents
# arrive. The figures are printed, not judged.
set -eu

# The discovery ports are fixed (5433, then 5434); another viewer on this
# machine would take the announcements. When the system allows it, the
# benchmark runs in a network namespace of its own, with only its loopback.
if [ -z "${KOLVEN_BENCH_INNER:-}" ] && [ "${ISOLATE:-1}" = 1 ] && unshare -n true 2>/dev/null; then
    KOLVEN_BENCH_INNER=1 exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
viewer=$build/src/kolven-viewer
feed=$build/tools/feed/kolven-feed
measure=${MEASURE_S:-20}
warmup=${WARMUP_S:-8}
backends=${BACKENDS:-software opengl}
scenarios=${SCENARIOS:-steady replace}

for program in "$viewer" "$feed"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
feed_pid=
cleanup() {
    [ -n "$feed_pid" ] && kill "$feed_pid" 2>/dev/null || true
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT INT TERM

python3 "$here/makeranking.py" 2000 10 1 "$work/ranking-2000.json"
mkdir -p "$work/replace"
python3 "$here/makeranking.py" 1000 5 2 "$work/replace/a.json"
python3 "$here/makeranking.py" 1000 5 3 "$work/replace/b.json"

run_one() {
    backend=$1
    scenario=$2
    case $scenario in
        steady) "$feed" --once "$work/ranking-2000.json" >"$work/feed.log" 2>&1 & ;;
        replace) "$feed" --interval 2000 "$work/replace" >"$work/feed.log" 2>&1 & ;;
    esac
    feed_pid=$!

    config=$work/config-$backend-$scenario
    mkdir -p "$config"
    if [ "$backend" = software ]; then quick_backend=software; else quick_backend=; fi
    # The viewer ends itself (SIGTERM, the orderly quit) once the figures
    # are logged.
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        env XDG_CONFIG_HOME="$config" QT_QUICK_BACKEND="$quick_backend" \
            KOLVEN_FRAME_STATS="$((warmup * 1000)),$((measure * 1000))" \
        timeout -s TERM $((warmup + measure + 3)) \
            "$viewer" -geometry 1920x1080+0+0 >"$work/viewer.log" 2>&1 || true

    kill "$feed_pid" 2>/dev/null || true
    wait "$feed_pid" 2>/dev/null || true
    feed_pid=

    stats=$(grep -a "Frame stats:" "$work/viewer.log" | sed 's/.*Frame stats: //' || true)
    rows=$(grep -a "# rows:" "$work/viewer.log" | tail -1 | sed 's/.*# rows: *\([0-9]*\).*/\1/' || true)
    printf '%-9s %-8s rows %-5s %s\n' "$backend" "$scenario" "${rows:-?}" \
        "${stats:-no figures (see the viewer log)}"
    if [ -z "$stats" ]; then
        tail -20 "$work/viewer.log" >&2
    fi
}

for backend in $backends; do
    for scenario in $scenarios; do
        run_one "$backend" "$scenario"
    done
done
