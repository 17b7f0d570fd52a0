#!/bin/bash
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
# Several builds can be given: in every round all of them run at once, each
# on an Xvfb of its own, and each state is measured over the same seconds
# for all of them. The machine's noise then falls on every build alike, so
# the ratio between builds holds even where the figures themselves move
# from run to run: compare an old and a new build here, together, never one
# run after another. The first build is the reference of the ratios.
#
# CPU is read from the kernel's per-thread run-time counters
# (/proc/PID/task/*/schedstat, nanoseconds) of each game and of its X
# server, and given as a share of one core; each figure is the median of
# the rounds, each round a fresh game. A game's peak memory is the largest
# VmHWM of its rounds. With -p, two other volleyball games (the Debian
# packages gav and slimevolley, each on an Xvfb of its own, a computer
# player on each side) play during every round and are measured over the
# same time as the demo, for a side-by-side figure. Not run by ctest.
#
#     apt-get install xvfb xdotool gav slimevolley    # the last two for -p
#     cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
#     benchmarks/program_load.sh [-s seconds] [-r rounds] [-p] [build ...]
#
# A build is a folder holding sandylobbo with its 640x480/ and wav/ beside
# it (build/release when none is given). Defaults: 20 s, 3 rounds.
set -eu
. "$(dirname "$0")/on_xvfb.sh"
seconds=20
rounds=3
peers=""
while getopts "s:r:p" option; do
    case $option in
    s) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    p) peers=peers ;;
    *) sed -n '28,33p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
builds_of "$@"
need Xvfb xdotool
[ "$peers" != peers ] || need /usr/games/gav /usr/games/slimevolley

start_work

# CPU time of every thread of the process, in nanoseconds. Printed with
# %.0f: mawk's %d stops at 2^31 - 1, some 2.1 s, which a peer at 5 % of a
# core passes within the round, and its figure would then read 0.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
now_ns() { date +%s%N; }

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
    local name=$1 path=$2 px=$3 py=$4
    shift 4
    start_x "$name"
    peer_x=$x_pid
    start_on "$name" "$x_display" "$path"
    peer_pid=$run_pid
    DISPLAY=$x_display xdotool mousemove "$px" "$py"
    keys "$x_display" "$@"
}


# The same keys to every game at once.
keys_to_games() {
    local display senders=()
    for display in "${game_displays[@]}"; do
        keys "$display" "$@" &
        senders+=($!)
    done
    wait "${senders[@]}"
}

# Measures the processes' CPU over the stretch; appends "index share" lines
# (percent of one core, index = place in the argument list) to the file $1.
measure() {
    local file=$1 i=0 pid
    shift
    local -a pids=("$@") before=()
    for pid in "${pids[@]}"; do before+=("$(cpu_ns "$pid")"); done
    local t0 t1
    t0=$(now_ns)
    sleep "$seconds"
    t1=$(now_ns)
    for pid in "${pids[@]}"; do
        grep -q '^State:[[:space:]]*[^Z]' "/proc/$pid/status" 2>/dev/null ||
            { echo "process $pid ended during the measure" >&2; exit 1; }
        awk -v b="${before[$i]}" -v a="$(cpu_ns "$pid")" -v t=$((t1 - t0)) -v i="$i" \
            'BEGIN { printf "%d %.3f\n", i, 100 * (a - b) / t }' >>"$file"
        i=$((i + 1))
    done
}

count=${#programs[@]}
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
round=1
while [ "$round" -le "$rounds" ]; do
    # Every build's game and its X server, in argument order: game 0, X 0,
    # game 1, X 1, ...
    measured=()
    game_displays=()
    games=()
    # Every round starts on empty HOMEs: what a game wrote at its end (its
    # settings, the match its demo put aside) is not the next round's.
    rm -rf "$work"/*.home
    for j in "${!programs[@]}"; do
        start_x "game$j"
        game_x=$x_pid
        start_on "game$j" "$x_display" "${programs[$j]}"
        games+=("$run_pid")
        game_displays+=("$x_display")
        measured+=("$run_pid" "$game_x")
        window=$(DISPLAY=$x_display xdotool search --name "^Sandy Lobbo$" | head -n 1)
        # No window manager runs: give the window the keyboard focus, as a click would.
        DISPLAY=$x_display xdotool windowfocus "$window"
    done

    peer_pids=()
    if [ "$peers" = peers ]; then
        # Each peer's window sits at the top left; the pointer inside it gives
        # it the keyboard. gav: the settings file written into its HOME
        # before it starts gives both sides to the computer, so that one
        # Return on Play, where its menu opens, starts the match; keys holds
        # the key down a moment, as gav misses a press with no hold.
        # slimevolley: Play, each side's first player stepped on to the
        # computer, then Start game.
        mkdir -p "$work/gav.home"
        printf 'left_player0 computer\nright_player0 computer\n' >"$work/gav.home/.gav"
        start_peer gav /usr/games/gav 300 300 Return
        peer_pids+=("$peer_pid" "$peer_x")
        start_peer slime /usr/games/slimevolley 790 590 Return Down Return Return Return Right Return Return Return Up Return
        peer_pids+=("$peer_pid" "$peer_x")
    fi

    keys_to_games Return
    sleep 2
    measure "$work/match" "${measured[@]}"
    keys_to_games Escape
    sleep 2
    measure "$work/menu" "${measured[@]}"
    keys_to_games Escape
    sleep 1
    keys_to_games Escape
    sleep 1
    keys_to_games Down Down Return
    sleep 2
    measure "$work/demo" "${measured[@]}" "${peer_pids[@]}"
    for j in "${!games[@]}"; do
        awk -v j="$j" '/^VmHWM/ { print j, $2 }' "/proc/${games[$j]}/status" >>"$work/peak"
    done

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
# The figure with index $2 against the first build's (index 0 for a game,
# 1 for an X server), as "x1.07"; nothing for the first build itself.
ratio() {
    [ "$2" -gt 1 ] || return 0
    awk -v a="$(median "$1" "$2")" -v b="$(median "$1" $(($2 % 2)))" 'BEGIN { if (b > 0) printf "x%.2f", a / b }'
}
# A game's row: its CPU and its X server's, with their ratios ("ratios")
# for a build of the game, without for a peer.
row() {
    local label=$1 file=$2 index=$3 with=${4:-}
    local game_ratio="" x_ratio=""
    if [ "$with" = ratios ]; then
        game_ratio=$(ratio "$file" "$index")
        x_ratio=$(ratio "$file" $((index + 1)))
    fi
    printf "%-36s %8s %% %6s  %8s %% %6s\n" "$label" "$(median "$file" "$index")" "$game_ratio" \
        "$(median "$file" $((index + 1)))" "$x_ratio"
}

printf "%d rounds of %s s per state, %d build(s) at once; load average %s at the start, %s at the end\n" \
    "$rounds" "$seconds" "$count" "$load_start" "$load_end"
for j in "${!builds[@]}"; do printf "build %d: %s\n" "$j" "${builds[$j]}"; done
printf "%-36s %10s %6s  %10s %6s\n" "state, build (median of the rounds)" "game CPU" "" "X server" ""
for state in "demo match:demo" "match, the human standing:match" "menu over the paused match:menu"; do
    for j in "${!builds[@]}"; do row "${state%%:*}, $j" "$work/${state##*:}" $((2 * j)) ratios; done
done
if [ "$peers" = peers ]; then
    row "gav, computer vs computer" "$work/demo" $((2 * count))
    row "slimevolley, computer vs comp." "$work/demo" $((2 * count + 2))
    # A peer whose keys did not start its match sits in its menu and
    # uses no CPU: such a round is no figure of play.
    if awk -v g=$((2 * count)) -v s=$((2 * count + 2)) '($1 == g || $1 == s) && $2 + 0 == 0 { found = 1 }
        END { exit !found }' "$work/demo"; then
        echo "warning: a peer used no CPU in a round (its match did not start): its median is no figure of play" >&2
    fi
fi
for j in "${!builds[@]}"; do
    awk -v j="$j" '$1 == j { print $2 }' "$work/peak" | sort -n | tail -n 1 |
        awk -v j="$j" '{ printf "build %d peak memory (VmHWM)     %d kB = %.1f MiB\n", j, $1, $1 / 1024 }'
done
