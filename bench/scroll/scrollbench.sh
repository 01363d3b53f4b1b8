#!/bin/sh
# Scrolling benchmark of the display: runs kolven-viewer under Xvfb at
# 1920x1080, fed by kolven-feed on loopback, and prints for each rendering
# backend and each scenario the frames per second, the longest interval
# between two frames, the intervals over 33 ms, the CPU time per frame of the
# program and of the X server, and the pace achieved in milliseconds per row,
# measured by the program itself (KOLVEN_FRAME_STATS) over MEASURE_S seconds.
# Beside it, in the same run, kolven-scroll-floor: a bare list of as many
# plain text rows, scrolled the same way, the floor this machine allows.
#
#   floor:   the bare list of 2,000 rows;
#   steady:  a 2,000-archer ranking, scrolling steadily;
#   replace: a 1,000-archer ranking replaced every 2 s while scrolling;
#   pace:    the 2,000-archer ranking at 100, 300, 700 and 2,000 ms per row,
#            measured over at least 20 rows (software backend only: the pace
#            does not depend on the backend).
#
# Every run is repeated REPEAT times, the runs of one repetition one after the
# other, and the table at the end gives the medians and the ratio of the CPU
# per frame (program and X server) to the floor's.
#
# usage: bench/scroll/scrollbench.sh [build folder]   (default: build)
# env:   PEERS: "label=/path/to/kolven-viewer ...", other builds of the viewer
#        run in the same rounds (steady and replace), for before/after tables;
#        MEASURE_S (20), WARMUP_S (8), REPEAT (3), ROW_HEIGHT (40),
#        BACKENDS ("software opengl"), SCENARIOS ("floor steady replace pace"),
#        PACES ("100 300 700 2000"), ISOLATE (1: own network namespace),
#        KEEP (set: keep the work folder with the logs)
# Targets with the software backend: 59 fps or more, at most 5 ms of CPU per
# frame for the program and the X server together, no interval over 33 ms
# while documents arrive, the pace within 1 % of nominal. The figures are
# printed, not judged.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rig() { PYTHONPATH="$root/bench/lib" python3 -B -m hallrig "$@"; }

# The discovery ports are fixed (5433, then 5434); another viewer on this
# machine would take the announcements. When the system allows it, the
# benchmark runs in a network namespace of its own, with only its loopback.
if [ -z "${KOLVEN_BENCH_INNER:-}" ] && [ "${ISOLATE:-1}" = 1 ]; then
    PYTHONPATH="$root/bench/lib" exec python3 -B -m hallrig netns KOLVEN_BENCH_INNER "$0" "$@"
fi
build=${1:-$root/build}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
viewer=$build/src/kolven-viewer
floor=$build/bench/scroll/kolven-scroll-floor
feed=$build/tools/feed/kolven-feed
measure=${MEASURE_S:-20}
warmup=${WARMUP_S:-8}
repeat=${REPEAT:-3}
row_height=${ROW_HEIGHT:-40}
backends=${BACKENDS:-software opengl}
scenarios=${SCENARIOS:-floor steady replace pace}
paces=${PACES:-100 300 700 2000}

for program in "$viewer" "$floor" "$feed"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
feed_pid=
xvfb_pid=
cleanup() {
    [ -n "$feed_pid" ] && kill "$feed_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT INT TERM

rig ranking 2000 10 1 "$work/ranking-2000.json"
mkdir -p "$work/replace"
rig ranking 1000 5 2 "$work/replace/a.json"
rig ranking 1000 5 3 "$work/replace/b.json"

# CPU time (ms) a process has used so far.
cpu_ms() {
    awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) * 1000 / hz }' "/proc/$1/stat"
}

# Starts an X server of our own, so that its CPU time can be read.
start_x() {
    rm -f "$work/display"
    Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    while [ ! -s "$work/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    display=:$(head -1 "$work/display")
}

stop_x() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# run_one BACKEND SCENARIO MS_PER_ROW [LABEL VIEWER]: one measured run, one
# result line.
run_one() {
    backend=$1
    scenario=$2
    pace=$3
    label=${4:-}
    program=${5:-$viewer}
    run_measure=$measure
    case $scenario in
        floor) ;;
        steady|pace) "$feed" --once "$work/ranking-2000.json" >"$work/feed.log" 2>&1 & feed_pid=$! ;;
        replace) "$feed" --interval 2000 "$work/replace" >"$work/feed.log" 2>&1 & feed_pid=$! ;;
    esac
    if [ "$scenario" = pace ]; then
        # At least 20 rows.
        run_measure=$(( (21 * pace + 999) / 1000 ))
        [ "$run_measure" -lt "$measure" ] && run_measure=$measure
    fi

    config=$work/config-$backend-$scenario-$pace
    rig settings "$config" rowHeight="$row_height" speed="$pace"
    if [ "$backend" = software ]; then quick_backend=software; else quick_backend=; fi
    if [ "$scenario" = floor ]; then
        set -- "$floor" 2000 "$row_height" "$pace"
    else
        set -- "$program" -geometry 1920x1080+0+0
    fi

    start_x
    # The program ends itself (SIGTERM, the orderly quit) once the figures
    # are logged.
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$config" \
        QT_QUICK_BACKEND="$quick_backend" \
        KOLVEN_FRAME_STATS="$((warmup * 1000)),$((run_measure * 1000))" \
        timeout -s TERM $((warmup + run_measure + 3)) "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    sleep "$warmup"
    x_before=$(cpu_ms "$xvfb_pid")
    sleep "$run_measure"
    x_after=$(cpu_ms "$xvfb_pid")
    wait "$program_pid" || true
    stop_x

    if [ -n "$feed_pid" ]; then
        kill "$feed_pid" 2>/dev/null || true
        wait "$feed_pid" 2>/dev/null || true
        feed_pid=
    fi

    stats=$(grep -a "Frame stats:" "$work/program.log" | sed 's/.*Frame stats: //' || true)
    if [ -z "$stats" ]; then
        echo "$backend $scenario: no figures (see the log)" >&2
        tail -20 "$work/program.log" >&2
        return
    fi
    echo "$backend $scenario${label:+-$label} $pace $stats x ms $(awk "BEGIN { print $x_after - $x_before }")" \
        | tee -a "$work/results"
}

for round in $(seq "$repeat"); do
    for backend in $backends; do
        for scenario in $scenarios; do
            case $scenario in
                pace) [ "$backend" = software ] || continue
                      [ "$round" = 1 ] || continue
                      for pace in $paces; do run_one "$backend" pace "$pace"; done ;;
                *) run_one "$backend" "$scenario" 700 ;;
            esac
            case $scenario in
                steady|replace)
                    for peer in ${PEERS:-}; do
                        run_one "$backend" "$scenario" 700 "${peer%%=*}" "${peer#*=}"
                    done ;;
            esac
        done
    done
done

python3 "$here/scrollsummary.py" "$work/results"
