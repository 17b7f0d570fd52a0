#!/bin/sh
# The whole program's load: the built game under a virtual X server of its
# own, with a temporary HOME, for a minute of matches against the computer
# (Return is pressed every 1.5 s: it leaves the title and ends each finished
# match; the human's head stands still). Prints the CPU time the game used
# as a share of one core, the X server's share for the pictures it was sent,
# and the game's peak memory (VmHWM). Not run by ctest.
#
#     cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
#     benchmarks/program_load.sh [build/release] [seconds]
set -eu
build=${1:-build/release}
seconds=${2:-60}
program="$build/sandylobbo"
if [ ! -x "$program" ]; then
    echo "no $program: build it first (see the top of this script)" >&2
    exit 1
fi
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (./scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -ge "$2" ] && return 1
        sleep 0.1
    done
}

# Xvfb writes the display number it chose once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for '[ -s "$work/display" ]' 100 || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

mkdir "$work/home"
HOME="$work/home" "$program" >"$work/out" 2>&1 &
game=$!
wait_for 'window=$(xdotool search --name "^Sandy Lobbo$" 2>/dev/null | head -n 1); [ -n "$window" ]' 100 ||
    { echo "the game's window did not appear" >&2; exit 1; }
# No window manager runs: give the window the keyboard focus, as a click would.
xdotool windowfocus "$window"
xdotool key Return
sleep 2

# utime + stime in clock ticks (fields 14 and 15 of /proc/<pid>/stat).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
game_start=$(cpu_ticks "$game")
xvfb_start=$(cpu_ticks "$xvfb")
started=$(date +%s.%N)
end=$(awk -v s="$started" -v d="$seconds" 'BEGIN { printf "%.3f", s + d }')
while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN { exit !(n < e) }'; do
    xdotool key Return
    sleep 1.5
done
elapsed=$(awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { printf "%.3f", n - s }')
game_used=$(($(cpu_ticks "$game") - game_start))
xvfb_used=$(($(cpu_ticks "$xvfb") - xvfb_start))
peak=$(awk '/^VmHWM/ { print $2 " " $3 }' "/proc/$game/status")

kill -0 "$game" 2>/dev/null || { echo "the game ended early" >&2; cat "$work/out" >&2; exit 1; }
awk -v g="$game_used" -v x="$xvfb_used" -v hz="$hz" -v t="$elapsed" -v peak="$peak" 'BEGIN {
    printf "wall time           %.1f s\n", t
    printf "game CPU            %.2f s = %.1f%% of one core\n", g / hz, 100 * g / hz / t
    printf "X server CPU        %.2f s = %.1f%% of one core\n", x / hz, 100 * x / hz / t
    printf "game peak memory    %s (VmHWM)\n", peak
}'
