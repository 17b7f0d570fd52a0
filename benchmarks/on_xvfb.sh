# What the benchmark scripts that run games on virtual X servers of their
# own share (bash, sourced): the build folders given and their programs,
# a check for the commands needed, a work folder whose processes are ended
# and which is removed at the exit (an interrupt ends the script after that
# clean-up), a wait, an Xvfb, and keys held for a moment each.

# The sandylobbo of each build folder given, as absolute paths, into the
# array programs; a build without one ends the script, saying so.
programs_of() {
    programs=()
    local build program
    for build in "$@"; do
        program=""
        [ -d "$build" ] && program="$(cd "$build" && pwd)/sandylobbo"
        [ -x "$program" ] || { echo "no $build/sandylobbo: build it first (see the top of this script)" >&2; exit 1; }
        programs+=("$program")
    done
}

# The build folders left after the options (build/release when none is
# given) into the array builds, and their programs into programs.
builds_of() {
    [ $# -ge 1 ] || set -- build/release
    builds=("$@")
    programs_of "${builds[@]}"
}

# Ends the script, saying so, when one of the commands is missing.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (see the top of this script)" >&2; exit 1; }
    done
}

# Makes the work folder; every process added to $started is ended at the
# exit and the folder removed.
start_work() {
    work=$(mktemp -d)
    started=""
    trap cleanup EXIT
    trap 'exit 1' INT TERM
}
cleanup() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_for() {
    local tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -ge "$2" ] && return 1
        sleep 0.1
    done
}

# Starts an Xvfb for the name; sets x_pid and x_display. Xvfb writes the
# display number it chose once it accepts connections. -noreset: by
# default the server resets when its last client leaves, and a game that
# opens the display once to test it and then again (gav's SDL does) can
# come during that reset, fail, and start without a window.
start_x() {
    local x_file="$work/$1.display"
    rm -f "$x_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$x_file" >"$work/$1.xvfb.log" 2>&1 &
    x_pid=$!
    started="$started $x_pid"
    wait_for '[ -s "$x_file" ]' 100 || { echo "Xvfb did not start" >&2; exit 1; }
    x_display=":$(cat "$x_file")"
}

# Keys held for a moment each, so that games that read the keyboard's state
# once a frame see them too.
keys() {
    local display=$1 k
    shift
    for k in "$@"; do
        DISPLAY=$display xdotool keydown "$k"
        sleep 0.2
        DISPLAY=$display xdotool keyup "$k"
        sleep 0.5
    done
}
