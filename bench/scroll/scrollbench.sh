#!/bin/sh
# Scrolling benchmark of the display: runs kolven-viewer under an X server of
# its own, fed by kolven-feed on loopback, and prints for each rendering
# backend, each scene and each scenario the frames per second, the longest
# interval between two frames, the intervals over 33 ms, the CPU time per
# frame of the program and of the X server, the pace achieved in milliseconds
# per row and the memory, measured by the program itself (KOLVEN_FRAME_STATS)
# over MEASURE_S seconds. Beside it, in the same run, kolven-scroll-floor: a
# bare list of as many plain text rows of the same height on a screen of the
# same size, scrolled the same way, the floor this machine allows.
#
# Scenes (SCENES, "WIDTHxHEIGHT:ROW HEIGHT[:1core]"): 1920x1080 with rows of
# 40 pixels, 3840x2160 with rows of 60, and the same 4K scene with the program
# and the X server pinned to one core (taskset -c 0).
#
#   floor:   the bare list of 2,000 rows;
#   steady:  a 2,000-archer ranking, scrolling steadily;
#   replace: a 1,000-archer ranking replaced every 2 s while scrolling;
#   wrap:    a 100-archer ranking at 100 ms per row: the list goes back to
#            its first row every 12 s or so;
#   pace:    the 2,000-archer ranking at 100, 300, 700 and 2,000 ms per row,
#            measured over at least 20 rows (first scene and first backend
#            only, in each render loop: the render loop, not the backend, is
#            what paces the frames).
#
# Every run is repeated REPEAT times, the runs of one repetition one after the
# other, and the table at the end gives the medians and the ratio of the CPU
# per frame (program and X server) to the floor's of the same backend, scene
# and render loop.
#
# usage: bench/scroll/scrollbench.sh [build folder]   (default: build)
# env:   PEERS: "label=/path/to/kolven-viewer ...", other builds of the viewer
#        run in the same rounds (steady and replace), for before/after tables;
#        VARIANTS: "label=key=value[,key=value...] ...", the same viewer with
#        these settings stored besides, run in the same rounds (steady and
#        replace), e.g. "onecolumn=columns=1";
#        MEASURE_S (20), WARMUP_S (8), REPEAT (3),
#        SCENES ("1920x1080:40 3840x2160:60 3840x2160:60:1core"),
#        BACKENDS ("software opengl"; opengl is Mesa's software rasteriser
#        under the X server; default: the backend the viewer chooses itself,
#        the software one there), RENDER_LOOPS ("default"; or basic, threaded,
#        windows: Qt Quick's QSG_RENDER_LOOP), SCENARIOS ("floor steady
#        replace wrap pace"), PACES ("100 300 700 2000"), ISOLATE (1: own network
#        namespace), KEEP (set: keep the work folder with the logs)
# Targets with the software backend: 59 fps or more, at most 1.5 times the
# floor's CPU per frame at 1080p, no interval over 33 ms (4K on one core
# included, and while documents arrive), the pace within 1 % of nominal in
# every render loop. The figures are printed, not judged.
set -eu
# The frame figures are debug lines of the display.
export KOLVEN_LOG=debug

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rig() { PYTHONPATH="$root/bench/lib" python3 -B -m hallrig "$@"; }

# The discovery ports are fixed (Announcement::kPort, then kFallbackPort);
# another viewer on this machine would take the announcements. When the
# system allows it, the benchmark runs in a network namespace of its own,
# with only its loopback.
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
scenes=${SCENES:-1920x1080:40 3840x2160:60 3840x2160:60:1core}
backends=${BACKENDS:-software opengl}
render_loops=${RENDER_LOOPS:-default}
scenarios=${SCENARIOS:-floor steady replace wrap pace}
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
rig ranking 100 10 1 "$work/ranking-100.json"
mkdir -p "$work/replace"
rig ranking 1000 5 2 "$work/replace/a.json"
rig ranking 1000 5 3 "$work/replace/b.json"

# CPU time (ms) a process has used so far; nothing once it has ended.
cpu_ms() {
    awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) * 1000 / hz }' "/proc/$1/stat" \
        2>/dev/null || true
}

# Starts an X server of our own, of the scene's size, so that its CPU time can
# be read.
start_x() {
    rm -f "$work/display"
    $pin Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$work/display" \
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

# run_one BACKEND LOOP SCENE SCENARIO MS_PER_ROW [LABEL VIEWER SETTINGS]: one
# measured run, one result line. SETTINGS: key=value,... stored besides.
run_one() {
    backend=$1
    loop=$2
    scene=$3
    scenario=$4
    pace=$5
    label=${6:-}
    program=${7:-$viewer}
    extra=$(printf '%s' "${8:-}" | tr ',' ' ')
    size=${scene%%:*}
    row_height=${scene#*:}
    row_height=${row_height%%:*}
    case $scene in *:1core) pin="taskset -c 0" ;; *) pin= ;; esac
    run_measure=$measure
    case $scenario in
        floor) ;;
        steady|pace) "$feed" --once "$work/ranking-2000.json" >"$work/feed.log" 2>&1 & feed_pid=$! ;;
        wrap) "$feed" --once "$work/ranking-100.json" >"$work/feed.log" 2>&1 & feed_pid=$! ;;
        replace) "$feed" --interval 2000 "$work/replace" >"$work/feed.log" 2>&1 & feed_pid=$! ;;
    esac
    if [ "$scenario" = pace ]; then
        # At least 20 rows.
        run_measure=$(( (21 * pace + 999) / 1000 ))
        [ "$run_measure" -lt "$measure" ] && run_measure=$measure
    fi

    config=$work/config-$backend-$scenario-$pace
    # shellcheck disable=SC2086 # one word per setting
    rig settings "$config" rowHeight="$row_height" speed="$pace" $extra
    case $backend in
        software|opengl) quick_backend=$backend ;;
        *) quick_backend= ;;
    esac
    if [ "$loop" = default ]; then render_loop=; else render_loop=$loop; fi
    if [ "$scenario" = floor ]; then
        set -- "$floor" 2000 "$row_height" "$pace" -geometry "$size+0+0"
    else
        set -- "$program" -geometry "$size+0+0"
    fi

    start_x
    # The program ends itself (SIGTERM, the orderly quit) once the figures
    # are logged.
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$config" \
        QT_QUICK_BACKEND="$quick_backend" QSG_RENDER_LOOP="$render_loop" \
        KOLVEN_FRAME_STATS="$((warmup * 1000)),$((run_measure * 1000))" \
        timeout -s TERM $((warmup + run_measure + 5)) $pin "$@" >"$work/program.log" 2>&1 &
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

    name=$backend
    [ "$loop" = default ] || name=$backend-$loop
    scene_name=$size/$row_height
    [ -z "$pin" ] || scene_name=$scene_name/1core
    stats=$(grep -a "Frame stats:" "$work/program.log" | sed 's/.*Frame stats: //' || true)
    # An X server that ended during the measure gives no figures, and the
    # other runs go on.
    if [ -z "$x_before" ] || [ -z "$x_after" ]; then
        echo "$name $scene_name $scenario: the X server ended during the run" >&2
        tail -20 "$work/xvfb.log" >&2
        return
    fi
    if [ -z "$stats" ]; then
        echo "$name $scene_name $scenario: no figures (see the log)" >&2
        tail -20 "$work/program.log" >&2
        return
    fi
    echo "$name $scene_name $scenario${label:+-$label} $pace $stats x ms $(awk "BEGIN { print $x_after - $x_before }")" \
        | tee -a "$work/results"
}

first_scene=${scenes%% *}
for round in $(seq "$repeat"); do
    for backend in $backends; do
        for loop in $render_loops; do
            for scene in $scenes; do
                for scenario in $scenarios; do
                    case $scenario in
                        pace) [ "$backend" = "${backends%% *}" ] && [ "$round" = 1 ] \
                                  && [ "$scene" = "$first_scene" ] || continue
                              for pace in $paces; do
                                  run_one "$backend" "$loop" "$scene" pace "$pace"
                              done ;;
                        wrap) run_one "$backend" "$loop" "$scene" wrap 100 ;;
                        *) run_one "$backend" "$loop" "$scene" "$scenario" 700 ;;
                    esac
                    case $scenario in
                        steady|replace|wrap)
                            [ "$scenario" = wrap ] && peer_pace=100 || peer_pace=700
                            for peer in ${PEERS:-}; do
                                run_one "$backend" "$loop" "$scene" "$scenario" "$peer_pace" \
                                    "${peer%%=*}" "${peer#*=}"
                            done
                            for variant in ${VARIANTS:-}; do
                                run_one "$backend" "$loop" "$scene" "$scenario" "$peer_pace" \
                                    "${variant%%=*}" "$viewer" "${variant#*=}"
                            done ;;
                    esac
                done
            done
        done
    done
done

python3 "$here/scrollsummary.py" "$work/results"
