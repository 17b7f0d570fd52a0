#!/bin/bash
# How long a press takes to show, for one or more builds of the game beside
# two other volleyball games (the Debian packages gav and slimevolley), all
# at once, each on a virtual X server of its own (Xvfb, depth 24).
#
# Each build plays a match against the computer resumed at 0:0 with the
# human to serve (resumed_serve writes its HOME): the human's head stands
# under its held ball and nothing on its half moves until it does. The
# peers play their human against their computer: gav's waits for the
# human's serve as well; slimevolley's serves at once, so its human's side
# moves in the rallies too (a press that comes with the ball there reads
# early, and one between its points is ignored and counted as missed).
# press_latency then presses keys that walk the human's player one
# way and back, at random moments, and times each press to the first
# picture in which the player's feet have moved (the server's damage
# events); with the game the pointer is pressed too (the head walks to
# it). Gives the median, 90th and 99th percentile of each kind of press.
# The game's frame is 30 ms, so a press seen on the first frame after it
# takes up to one frame and a little. Not run by ctest.
#
#     apt-get install xvfb xdotool gav slimevolley libxtst-dev libxdamage-dev
#     cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
#     benchmarks/press_latency.sh [-n presses] [-t tools] [build ...]
#
# A build is a folder holding sandylobbo with its 640x480/ and wav/ beside
# it (build/release when none is given); tools is the folder with
# press_latency and resumed_serve (build/release). Default: 250 presses of
# each kind for each game.
set -eu
. "$(dirname "$0")/on_xvfb.sh"
presses=250
tools=build/release
while getopts "n:t:" option; do
    case $option in
    n) presses=$OPTARG ;;
    t) tools=$OPTARG ;;
    *) sed -n '21,23p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
builds_of "$@"
[ -d "$tools" ] || { echo "no folder $tools" >&2; exit 1; }
tools=$(cd "$tools" && pwd)
need "$tools/press_latency" "$tools/resumed_serve" Xvfb xdotool /usr/games/gav /usr/games/slimevolley

start_work

# Starts a program on its own Xvfb with a HOME of its own (prepared by the
# command $3, if any) and waits for its window; sets x_display and window.
start_on_own_display() {
    local name=$1 program=$2 prepare=${3:-}
    start_x "$name"
    mkdir -p "$work/$name.home"
    [ -z "$prepare" ] || "$prepare" "$work/$name.home"
    (cd "$(dirname "$program")" && DISPLAY=$x_display HOME="$work/$name.home" \
        exec "$program" </dev/null >"$work/$name.out" 2>&1) &
    started="$started $!"
    local display=$x_display
    wait_for '[ -n "$(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null)" ]' 200 ||
        { echo "$name showed no window" >&2; cat "$work/$name.out" >&2; exit 1; }
    window=$(DISPLAY=$display xdotool search --onlyvisible --name . | head -n 1)
}


# The window's top left corner on the screen, as "X Y".
corner() { DISPLAY=$1 xdotool getwindowgeometry --shell "$2" | awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }'; }

# Each game's display, its band (X,Y,W,H on the screen: the human's half
# where the feet are, below anything that moves there by itself), its two
# keys and whether the pointer is pressed too.
names=() displays=() bands=() key_pairs=() pointers=()
add_game() { names+=("$1"); displays+=("$2"); bands+=("$3"); key_pairs+=("$4"); pointers+=("$5"); }

for j in "${!programs[@]}"; do
    start_on_own_display "build$j" "${programs[$j]}" "$tools/resumed_serve"
    read -r wx wy <<<"$(corner "$x_display" "$window")"
    # The pointer waits over the human's serve spot (x 479), high above
    # the head, before play starts: its press there walks the head back
    # to the spot after each key has walked it away, and it never moves.
    DISPLAY=$x_display xdotool mousemove $((wx + 479)) $((wy + 300))
    DISPLAY=$x_display xdotool windowfocus "$window"
    # The heads' idle animation reaches down to y 439; the shoes go below.
    add_game "${builds[$j]}" "$x_display" "$((wx + 330)),$((wy + 440)),306,10" "Left Right" -p
done

# gav: Play, player 1 (the keyboard, left) against the computer; the ball
# waits over player 1 for its serve. Keys z and c walk it.
start_on_own_display gav /usr/games/gav
read -r wx wy <<<"$(corner "$x_display" "$window")"
DISPLAY=$x_display xdotool mousemove $((wx + 300)) $((wy + 300))
gav_display=$x_display
add_game "gav" "$x_display" "$((wx + 10)),$((wy + 380)),300,16" "z c" ""

# slimevolley: Play, the right team's first player stepped on to the
# computer, Start game; the left slime is the human's (key set A: q and d
# walk it).
start_on_own_display slimevolley /usr/games/slimevolley
read -r wx wy <<<"$(corner "$x_display" "$window")"
DISPLAY=$x_display xdotool mousemove $((wx + 790)) $((wy + 590))
slime_display=$x_display
add_game "slimevolley" "$x_display" "$((wx + 10)),$((wy + 566)),385,14" "q d" ""

# Every game into its match at once.
senders=()
for j in "${!programs[@]}"; do keys "${displays[$j]}" Return & senders+=($!); done
keys "$gav_display" Return & senders+=($!)
keys "$slime_display" Return Down Right Return Return Return Up Return & senders+=($!)
wait "${senders[@]}"
sleep 2

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
watchers=()
for j in "${!names[@]}"; do
    # shellcheck disable=SC2086 # the key pair and the pointer flag split on purpose
    DISPLAY=${displays[$j]} "$tools/press_latency" -n "$presses" ${pointers[$j]} "${bands[$j]}" \
        ${key_pairs[$j]} >"$work/presses.$j" 2>&1 &
    watchers+=($!)
done
failed=0
for pid in "${watchers[@]}"; do wait "$pid" || failed=1; done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
[ "$failed" = 0 ] || { cat "$work"/presses.* >&2; exit 1; }

printf "%d presses of each kind, all games at once; load average %s at the start, %s at the end\n" \
    "$presses" "$load_start" "$load_end"
# The share of a kind's presses seen only after 31 ms: more than the
# game's one frame (30 ms) and a little.
late() { awk -v k="$1" '$1 == k && $2 != "missed" { n++; if ($2 > 31) l++ } END { if (n) printf "%.0f%%", 100 * l / n }' "$2"; }
printf "%-24s %33s   %33s\n" "" "key presses, ms" "pointer presses, ms"
printf "%-24s %5s %5s %5s %6s %7s   %5s %5s %5s %6s %7s\n" game p50 p90 p99 ">31ms" missed p50 p90 p99 ">31ms" missed
for j in "${!names[@]}"; do
    key=$(awk '$1 == "summary" && $2 == "key" { print $3, $4, $5 }' "$work/presses.$j")
    key_missed=$(awk '$1 == "summary" && $2 == "key" { print $7 }' "$work/presses.$j")
    pointer=$(awk '$1 == "summary" && $2 == "pointer" { print $3, $4, $5 }' "$work/presses.$j")
    pointer_missed=$(awk '$1 == "summary" && $2 == "pointer" { print $7 }' "$work/presses.$j")
    pointer_late=$(late pointer "$work/presses.$j")
    [ -n "$pointer" ] || { pointer="- - -"; pointer_late=-; pointer_missed=-; }
    # shellcheck disable=SC2086 # the figures split on purpose
    printf "%-24s %5s %5s %5s %6s %7s   %5s %5s %5s %6s %7s\n" "${names[$j]}" $key "$(late key "$work/presses.$j")" \
        "$key_missed" $pointer "$pointer_late" "$pointer_missed"
done
