#!/bin/bash
# The start-up's cost of several builds, side by side on one virtual X
# server: the game's CPU from its start until its window maps, and the
# time from its start to the map. The X server is Xvfb at depth 24 with its
# GLX extension, which lists some 400 visuals, as a desktop's server lists
# hundreds: what the start-up does for each visual shows there.
#
# The builds run in turn (A B A B ...; every other round B A), each run a
# fresh game with an empty HOME, stopped the moment its window maps
# (startup_watch), so that the machine's drift falls on all of them alike.
# Each figure is the median of the runs; the ratio is against the first
# build's median. Not run by ctest.
#
#     cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
#     benchmarks/startup_cpu.sh [-r runs] [-w watcher] build [build ...]
#
# A build is a folder holding sandylobbo with its 640x480/ and wav/ beside
# it. The watcher is startup_watch of a build of this tree (by default the
# first build folder that has one, else build/release's). Defaults: 20
# runs a build.
set -eu
. "$(dirname "$0")/on_xvfb.sh"
runs=20
watcher=""
while getopts "r:w:" option; do
    case $option in
    r) runs=$OPTARG ;;
    w) watcher=$OPTARG ;;
    *) sed -n '14,15p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '14,15p' "$0" >&2; exit 2; }
programs_of "$@"
if [ -z "$watcher" ]; then
    for candidate in "${@/%//startup_watch}" build/release/startup_watch; do
        [ -x "$candidate" ] && { watcher=$candidate; break; }
    done
fi
[ -n "$watcher" ] && [ -x "$watcher" ] || { echo "no startup_watch: build it (cmake --build ... --target startup_watch) or give -w" >&2; exit 1; }
watcher="$(cd "$(dirname "$watcher")" && pwd)/$(basename "$watcher")"
command -v Xvfb >/dev/null || { echo "Xvfb is missing" >&2; exit 1; }

display=""
for n in $(seq 310 399); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=$n; break; }
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
work=$(mktemp -d)
Xvfb :$display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
cleanup() {
    kill $server 2>/dev/null || true
    wait $server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
export DISPLAY=:$display

count=${#programs[@]}
# One run of build j: "cpu_us wall_us" appended to its file.
run() {
    local j=$1 home
    home=$(mktemp -d "$work/home.XXXXXX")
    ( cd "$(dirname "${programs[$j]}")" && HOME=$home "$watcher" "${programs[$j]}" ) >>"$work/build$j" \
        2>"$work/said" || { echo "run of ${programs[$j]} failed:" >&2; cat "$work/said" >&2; }
    rm -rf "$home"
}
for j in $(seq 0 $((count - 1))); do run "$j" >/dev/null; : >"$work/build$j"; done  # warm-up
for r in $(seq "$runs"); do
    if [ $((r % 2)) = 1 ]; then order=$(seq 0 $((count - 1))); else order=$(seq $((count - 1)) -1 0); fi
    for j in $order; do run "$j"; done
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
visuals=$(xdpyinfo 2>/dev/null | grep -c "visual id" || true)
printf "%d runs a build, in turn, on one Xvfb (depth 24, %s visuals)\n" "$runs" "${visuals:-?}"
printf "%-52s %14s %8s %14s %8s\n" "build" "CPU to map ms" "ratio" "start to map" "ratio"
base_cpu=""; base_wall=""
for j in $(seq 0 $((count - 1))); do
    cpu=$(awk '{ print $1 / 1000 }' "$work/build$j" | median)
    wall=$(awk '{ print $2 / 1000 }' "$work/build$j" | median)
    [ -n "$base_cpu" ] || { base_cpu=$cpu; base_wall=$wall; }
    awk -v b="${programs[$j]%/sandylobbo}" -v c="$cpu" -v w="$wall" -v bc="$base_cpu" -v bw="$base_wall" \
        'BEGIN { printf "%-52s %14.2f %8.3f %14.2f %8.3f\n", b, c, c / bc, w, w / bw }'
done
