#!/bin/sh
# The whole program's load under a virtual X server of its own (Xvfb,
# depth 24), with a temporary HOME, in three states, each measured for the
# same stretch of time:
#
#   match   a match against the computer, the human's head standing still
#           (Return leaves the title);
#   menu    the menu open over that match, which it pauses (Escape);
#   demo    the demo match, two computer players (Escape, Down, Down,
#           Return from the running match).
#
# CPU is read from the kernel's per-thread run-time counters
# (/proc/PID/task/*/schedstat, nanoseconds) of the game and of its X server,
# and given as a share of one core; each state's figure is the median of
# the rounds, each round a fresh game. The game's peak memory is the largest
# VmHWM of the rounds. With "peers", two other volleyball games (the Debian
# packages gav and slimevolley, each on an Xvfb of its own, a computer
# player on each side) play during every round and are measured over the
# same time as the demo, for a side-by-side figure. Not run by ctest.
#
#     cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
#     benchmarks/program_load.sh [build/release] [seconds] [rounds] [peers]
set -eu
build=${1:-build/release}
seconds=${2:-20}
rounds=${3:-3}
peers=${4:-}
program="$build/sandylobbo"
if [ ! -x "$program" ]; then
    echo "no $program: build it first (see the top of this script)" >&2
    exit 1
fi
tools="Xvfb xdotool"
[ "$peers" = peers ] && tools="$tools /usr/games/gav /usr/games/slimevolley"
for tool in $tools; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
started=""
cleanup() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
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

# CPU time of every thread of the process, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
now_ns() { date +%s%N; }

# Starts an Xvfb for the name; sets x_pid and x_display. Xvfb writes the
# display number it chose once it accepts connections.
start_x() {
    x_file="$work/$1.display"
    rm -f "$x_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$x_file" >"$work/$1.xvfb.log" 2>&1 &
    x_pid=$!
    started="$started $x_pid"
    wait_for '[ -s "$x_file" ]' 100 || { echo "Xvfb did not start" >&2; exit 1; }
    x_display=":$(cat "$x_file")"
}

# Starts a program on a display with a fresh HOME; sets run_pid.
start_on() {
    mkdir -p "$work/$1.home"
    DISPLAY=$2 HOME="$work/$1.home" "$3" </dev/null >"$work/$1.out" 2>&1 &
    run_pid=$!
    started="$started $run_pid"
    run_display=$2
    wait_for '[ -n "$(DISPLAY=$run_display xdotool search --onlyvisible --name . 2>/dev/null)" ]' 200 ||
        { echo "$1 showed no window" >&2; cat "$work/$1.out" >&2; exit 1; }
}

# Starts a peer game on an Xvfb of its own, puts the pointer at x y inside
# its window and types the keys that start its computer-vs-computer match;
# sets peer_pid and peer_x.
start_peer() {
    name=$1 path=$2 px=$3 py=$4
    shift 4
    start_x "$name"
    peer_x=$x_pid
    start_on "$name" "$x_display" "$path"
    peer_pid=$run_pid
    DISPLAY=$x_display xdotool mousemove "$px" "$py"
    keys "$x_display" "$@"
}

# Keys held for a moment each, so that games that read the keyboard's state
# once a frame see them too.
keys() {
    display=$1
    shift
    for k in "$@"; do
        DISPLAY=$display xdotool keydown "$k"
        sleep 0.2
        DISPLAY=$display xdotool keyup "$k"
        sleep 0.5
    done
}

# Measures the processes' CPU over the stretch; appends "name share" lines
# (percent of one core) to the file $1.
measure() {
    file=$1
    shift
    before=""
    for pid in "$@"; do before="$before $(cpu_ns "$pid")"; done
    t0=$(now_ns)
    sleep "$seconds"
    t1=$(now_ns)
    set -- $before "$@"
    count=$(($# / 2))
    i=0
    while [ "$i" -lt "$count" ]; do
        eval "b=\${$((i + 1))} pid=\${$((i + 1 + count))}"
        grep -q '^State:[[:space:]]*[^Z]' "/proc/$pid/status" 2>/dev/null ||
            { echo "process $pid ended during the measure" >&2; exit 1; }
        awk -v b="$b" -v a="$(cpu_ns "$pid")" -v t=$((t1 - t0)) -v i="$i" \
            'BEGIN { printf "%d %.3f\n", i, 100 * (a - b) / t }' >>"$file"
        i=$((i + 1))
    done
}

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
round=1
while [ "$round" -le "$rounds" ]; do
    start_x game
    game_x=$x_pid
    game_display=$x_display
    start_on game "$game_display" "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
    game=$run_pid
    window=$(DISPLAY=$game_display xdotool search --name "^Sandy Lobbo$" | head -n 1)
    # No window manager runs: give the window the keyboard focus, as a click would.
    DISPLAY=$game_display xdotool windowfocus "$window"

    if [ "$peers" = peers ]; then
        # Each peer's window sits at the top left; the pointer inside it gives
        # it the keyboard. gav: player 1 to the computer, then Play.
        # slimevolley: Play, each side's first player stepped on to the
        # computer, then Start game.
        start_peer gav /usr/games/gav 300 300 Down Return Up Return
        gav=$peer_pid gav_x=$peer_x
        start_peer slime /usr/games/slimevolley 790 590 Return Down Return Return Return Right Return Return Return Up Return
        slime=$peer_pid slime_x=$peer_x
    fi

    keys "$game_display" Return
    sleep 2
    measure "$work/match" "$game" "$game_x"
    keys "$game_display" Escape
    sleep 2
    measure "$work/menu" "$game" "$game_x"
    keys "$game_display" Escape
    sleep 1
    keys "$game_display" Escape
    sleep 1
    keys "$game_display" Down Down Return
    sleep 2
    if [ "$peers" = peers ]; then
        measure "$work/demo" "$game" "$game_x" "$gav" "$gav_x" "$slime" "$slime_x"
    else
        measure "$work/demo" "$game" "$game_x"
    fi
    awk '/^VmHWM/ { print $2 }' "/proc/$game/status" >>"$work/peak"

    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    started=""
    round=$((round + 1))
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# The median of the figures with index $2 in the file $1.
median() {
    awk -v i="$2" '$1 == i { print $2 }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() { printf "%-30s %8s %%    %8s %%\n" "$1" "$(median "$2" "$3")" "$(median "$2" $(($3 + 1)))"; }

printf "%d rounds of %s s per state; load average %s at the start, %s at the end\n" \
    "$rounds" "$seconds" "$load_start" "$load_end"
printf "%-30s %10s    %10s\n" "state (median of the rounds)" "game CPU" "X server"
row "demo match" "$work/demo" 0
row "match, the human standing" "$work/match" 0
row "menu over the paused match" "$work/menu" 0
if [ "$peers" = peers ]; then
    row "gav, computer vs computer" "$work/demo" 2
    row "slimevolley, computer vs comp." "$work/demo" 4
    # A peer whose keys did not start its match sits in its menu and
    # uses no CPU: such a round is no figure of play.
    if awk '($1 == 2 || $1 == 4) && $2 + 0 == 0 { found = 1 } END { exit !found }' "$work/demo"; then
        echo "warning: a peer used no CPU in a round (its match did not start): its median is no figure of play" >&2
    fi
fi
sort -n "$work/peak" | tail -n 1 | awk '{ printf "game peak memory (VmHWM)       %d kB = %.1f MiB\n", $1, $1 / 1024 }'
