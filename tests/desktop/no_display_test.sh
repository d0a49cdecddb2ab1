#!/usr/bin/env bash
# Each program started where it cannot open a window: no display at all, a platform or
# display that the user asked for and that is not there, or an X server that turns it away.
# One line on standard error saying which, and status 1 (not an abort with a core dump and
# advice to reinstall). Then a start without a single font (one line, and the program runs
# on), and the X server lost under each window (one line, status 1).
#
#   no_display_test.sh PROGRAM...
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: no_display_test.sh PROGRAM..."; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The runtime directory of a session without a compositor: no Wayland socket in it.
mkdir -m 700 "$work/runtime"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# judge CASE PROGRAM STATUS EXPECTED: how the program ended, what it said (EXPECTED, the whole
# line) and what it left in its directory.
judge() {
    local case=$1 program=$2 status=$3 expected=$4
    if [ "$status" -ne 1 ]; then
        fail "$case $program: exit status $status, expected 1; said: $(cat "$work/err")"
    elif [ "$(cat "$work/err")" != "$expected" ]; then
        fail "$case $program: said '$(cat "$work/err")', expected '$expected'"
    elif [ -s "$work/out" ]; then
        fail "$case $program: wrote to standard output: $(cat "$work/out")"
    elif [ -n "$(ls -A "$work/cwd")" ]; then
        fail "$case $program: left $(ls -A "$work/cwd")"
    else
        echo "PASS: $case $program"
    fi
}

# A display number with no X server behind it: neither a socket nor a lock file.
absent=99
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done

# check CASE EXPECTED BINARY [VARIABLE=VALUE...] [-- ARGUMENT...]: runs the program in a clean
# environment with only the variables given, and the arguments, and compares what it says
# (EXPECTED after "PROGRAM: ") and how it ends. Core dumps are allowed and the program runs in
# a directory of its own, so that an abort would leave its core file there.
check() {
    local case=$1 expected=$2 binary=$3; shift 3
    local variables=() arguments=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do variables+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    arguments=("$@")
    local program
    program=$(basename "$binary")
    rm -rf "$work/cwd" && mkdir "$work/cwd"
    # The timeout only guards against a program that opens a window after all.
    (cd "$work/cwd" && ulimit -c unlimited &&
        env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0 \
            "${variables[@]}" timeout 20 "$binary" "${arguments[@]}" >"$work/out" 2>"$work/err")
    judge "$case" "$program" $? "$program: $expected"
}

none="no display to open a window on: set DISPLAY or start from a desktop session"
for binary in "$@"; do
    binary=$(realpath "$binary")
    check "no display at all:" "$none" "$binary"
    check "a display with no server behind it:" "$none" "$binary" DISPLAY=":$absent"
    check "a Wayland display without its socket:" "$none" "$binary" WAYLAND_DISPLAY=wayland-gone

    check "Wayland asked for, no compositor:" 'could not open the platform "wayland" that was asked for' \
        "$binary" QT_QPA_PLATFORM=wayland
    check "X11 asked for, no DISPLAY:" 'could not open the platform "xcb" that was asked for' \
        "$binary" QT_QPA_PLATFORM=xcb
    check "a platform that does not exist:" 'could not open the platform "nonsense" that was asked for' \
        "$binary" QT_QPA_PLATFORM=nonsense
    check "a platform that does not exist, on the command line:" \
        'could not open the platform "nonsense" that was asked for' "$binary" -- -platform nonsense
    check "an X display on the command line with no server behind it:" \
        "could not open the display \":$absent\" that was asked for" "$binary" DISPLAY=":$absent" -- -display ":$absent"
done

# x_server [ARGUMENT...]: an Xvfb of our own on a display number it picks itself; display is
# that number, xvfb its process. An X server resets when its last client leaves, and turns
# away whoever connects meanwhile; another server probing display numbers counts as a client,
# and so does each look for the window manager: this one never resets.
x_server() {
    rm -f "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$work/displayfd" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 200); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
    display=$(head -n1 "$work/displayfd")
    [ -n "$display" ]
}

# launch BINARY [VARIABLE=VALUE...]: starts the program as check() does, in the background;
# pid is its process.
launch() {
    local binary=$1; shift
    # What the last program said must not pass for this one's word, nor it be taken as started.
    rm -rf "$work/cwd" "$work/out" "$work/err" && mkdir "$work/cwd"
    (cd "$work/cwd" && ulimit -c unlimited &&
        exec env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0 \
            "$@" "$binary" >"$work/out" 2>"$work/err") &
    pid=$!
}

# A font configuration without a single font folder: the program says so, and runs on.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
for binary in "$@"; do
    binary=$(realpath "$binary")
    program=$(basename "$binary")
    launch "$binary" QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$work/fonts.conf"
    for _ in $(seq 400); do
        { [ -s "$work/err" ] || ! kill -0 "$pid" 2>/dev/null; } && break
        sleep 0.05
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        fail "no fonts at all: $program ended with status $?; said: $(cat "$work/err")"
        continue
    fi
    kill "$pid"; wait "$pid"
    # Ended by the test once it has spoken: judged as if it had ended with status 1 itself.
    judge "no fonts at all: runs on," "$program" 1 "$program: no fonts found: every text is drawn as boxes"
done

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: the cases with an X server need Xvfb, openbox and xdotool"
    [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
    exit 0
fi

# cookie_file FILE DISPLAY-NUMBER COOKIE: an authority file with one MIT-MAGIC-COOKIE-1 entry
# for that display on any host (family 0xffff, no address), COOKIE in 32 hex digits.
cookie_file() {
    local bytes
    bytes=$(printf '%s' "$3" | sed 's/../\\x&/g')
    printf "\xff\xff\x00\x00\x00\\x$(printf %02x ${#2})%s\x00\x12MIT-MAGIC-COOKIE-1\x00\x10$bytes" "$2" >"$1"
}

# An X server that lets in only the holders of its cookie: a wrong one, or none at all. The
# server takes its file's entries whatever display they name.
cookie_file "$work/server.auth" 0 00112233445566778899aabbccddeeff
if x_server -auth "$work/server.auth"; then
    cookie_file "$work/wrong.auth" "$display" ffeeddccbbaa99887766554433221100
    refused="the display \":$display\" refused the connection"
    wrong="$refused: Invalid MIT-MAGIC-COOKIE-1 key"
    for binary in "$@"; do
        binary=$(realpath "$binary")
        check "a display that refuses a wrong cookie:" "$wrong" "$binary" DISPLAY=":$display" XAUTHORITY="$work/wrong.auth"
        check "a display that refuses a client without a cookie:" \
            "$refused: Authorization required, but no authorization protocol specified" \
            "$binary" DISPLAY=":$display" XAUTHORITY="$work/none.auth"
        check "an X display on the command line that refuses a wrong cookie:" "$wrong" \
            "$binary" XAUTHORITY="$work/wrong.auth" -- -display ":$display"
        check "X11 asked for, the display refuses a wrong cookie:" "$wrong" \
            "$binary" QT_QPA_PLATFORM=xcb DISPLAY=":$display" XAUTHORITY="$work/wrong.auth"
    done
    kill "$xvfb"; wait "$xvfb"
else
    fail "no X server for the refusing display"
fi

# shown NAME-REGEX: the program's visible window of that name on the display, waited for.
shown() {
    local id _
    for _ in $(seq 200); do
        id=$(DISPLAY=:$display xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# lost BINARY WINDOW: the X server ends under the program while WINDOW is open (main, or
# Tikot's bill or About), on a desktop whose window manager handles the program's windows as
# the server goes. Qt's event loop can be the first to find the connection lost, or Xlib as
# the loop flushes its requests: either way it is one line.
lost() {
    local binary=$1 window=$2 program id wm status _
    program=$(basename "$binary")
    x_server || { fail "the X server lost under $window: no X server"; return; }
    DISPLAY=:$display openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        DISPLAY=:$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    launch "$binary" DISPLAY=":$display"
    id=$(shown .)
    if [ -n "$id" ] && [ "$window" != main ]; then
        # Tikot's menu: "&Start", "S&top " (which opens the bill), "Něco &o..." (About).
        DISPLAY=:$display xdotool windowactivate --sync "$id" 2>/dev/null
        case $window in
            bill) DISPLAY=:$display xdotool key --delay 200 alt+s alt+t; id=$(shown "Vyúčtování") ;;
            About) DISPLAY=:$display xdotool key alt+o; id=$(shown "Něco o") ;;
        esac
    fi
    if [ -z "$id" ]; then
        fail "the X server lost under $window: $program: the window did not show; said: $(cat "$work/err")"
        kill "$pid" "$wm" "$xvfb" 2>/dev/null; wait
        return
    fi
    kill "$xvfb"; wait "$xvfb"
    wait "$pid"; status=$?
    wait "$wm" 2>/dev/null
    judge "the X server lost under $window:" "$program" "$status" \
        "The X11 connection broke (error 1). Did the X11 server die?"
}
for binary in "$@"; do
    binary=$(realpath "$binary")
    lost "$binary" main
    if [ "$(basename "$binary")" = Tikot ]; then
        lost "$binary" bill
        lost "$binary" About
    fi
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
