#!/usr/bin/env bash
# Each program started where there is no display to open a window on: one line on standard
# error saying so, and status 1 (not an abort with a core dump).
#
#   no_display_test.sh PROGRAM...
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: no_display_test.sh PROGRAM..."; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display number with no X server behind it: neither a socket nor a lock file.
refusing=99
while [ -e "/tmp/.X11-unix/X$refusing" ] || [ -e "/tmp/.X$refusing-lock" ]; do refusing=$((refusing + 1)); done

# check CASE EXECUTABLE ENVIRONMENT...: runs the program in a clean environment with only
# the variables given and compares what it says and how it ends.
check() {
    local case=$1 binary=$2; shift 2
    local program
    program=$(basename "$binary")
    # The timeout only guards against a program that opens a window after all.
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" ASAN_OPTIONS=detect_leaks=0 "$@" \
        timeout 20 "$binary" >"$work/out" 2>"$work/err"
    local status=$?
    local expected="$program: no display to open a window on: set DISPLAY or start from a desktop session"
    if [ "$status" -ne 1 ]; then
        fail "$case $program: exit status $status, expected 1; said: $(cat "$work/err")"
    elif [ "$(cat "$work/err")" != "$expected" ]; then
        fail "$case $program: said '$(cat "$work/err")', expected '$expected'"
    elif [ -s "$work/out" ]; then
        fail "$case $program: wrote to standard output: $(cat "$work/out")"
    else
        echo "PASS: $case $program"
    fi
}

for binary in "$@"; do
    check "no display at all:" "$binary"
    check "a display that refuses the connection:" "$binary" DISPLAY=":$refusing"
    check "a Wayland display without its socket:" "$binary" WAYLAND_DISPLAY=wayland-gone
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
