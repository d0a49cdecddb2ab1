#!/usr/bin/env bash
# Each program started where it cannot open a window: no display at all, or a platform or
# display that the user asked for and that is not there. One line on standard error saying
# which, and status 1 (not an abort with a core dump and advice to reinstall).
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

# A display number with no X server behind it: neither a socket nor a lock file.
refusing=99
while [ -e "/tmp/.X11-unix/X$refusing" ] || [ -e "/tmp/.X$refusing-lock" ]; do refusing=$((refusing + 1)); done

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
    local status=$?
    expected="$program: $expected"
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

none="no display to open a window on: set DISPLAY or start from a desktop session"
for binary in "$@"; do
    binary=$(realpath "$binary")
    check "no display at all:" "$none" "$binary"
    check "a display that refuses the connection:" "$none" "$binary" DISPLAY=":$refusing"
    check "a Wayland display without its socket:" "$none" "$binary" WAYLAND_DISPLAY=wayland-gone

    check "Wayland asked for, no compositor:" 'could not open the platform "wayland" that was asked for' \
        "$binary" QT_QPA_PLATFORM=wayland
    check "X11 asked for, no DISPLAY:" 'could not open the platform "xcb" that was asked for' \
        "$binary" QT_QPA_PLATFORM=xcb
    check "a platform that does not exist:" 'could not open the platform "nonsense" that was asked for' \
        "$binary" QT_QPA_PLATFORM=nonsense
    check "a platform that does not exist, on the command line:" \
        'could not open the platform "nonsense" that was asked for' "$binary" -- -platform nonsense
    check "an X display on the command line that refuses the connection:" \
        "could not open the display \":$refusing\" that was asked for" "$binary" DISPLAY=":$refusing" -- -display ":$refusing"
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
