#!/usr/bin/env bash
# The programs in a Wayland session as Debian's default desktop gives it: a Wayland compositor
# (weston) with Xwayland and Qt's Wayland plugin installed. Where no platform is chosen, the
# programs run on X11 through Xwayland, where their windows stand where they should; without an
# X server they are Wayland clients with their menu entry as app id.
#
#   weston_tests.sh BUILD_DIR
#
# Starts its own weston, runs the programs, checks, ends them. Exits 77 (skipped), saying why,
# where the tools are missing or weston cannot run on this machine; ./dev.sh installs them.
#
# Weston runs in a window of a private Xvfb display (its X11 back end) rather than headless, so
# that it has a seat, a keyboard and a pointer, as a user's session has. Weston 10's shell tells
# the X11 frame of a window where the window stands only when the window's surface changes
# after the shell has shown it. With a seat, the shell activates each new window as it shows
# it, weston redraws the frame as active, and the frame is placed at once. A headless weston has
# no seat: a window that draws nothing more after its first picture (korbel) is shown in its
# place, while its frame stays at 0,0 for X11 in about half of the starts.
set -uo pipefail

build=${1:?usage: weston_tests.sh BUILD_DIR}
skip() { echo "SKIP: $*"; exit 77; }
for tool in weston Xwayland Xvfb xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || skip "Qt's Wayland plugin (qt6-wayland) is not installed, so nothing would tempt the programs away from X11"

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

screen_w=1280 screen_h=1024
# A session of its own: Wayland's sockets in a private runtime folder, the user's
# choices and the outer session's displays left out.
export XDG_RUNTIME_DIR=$work XDG_SESSION_TYPE=wayland LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY

# Weston's Xwayland listens in the X11 socket folder, which weston expects to exist; Xvfb or
# a desktop session would have made it.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null \
    || skip "/tmp/.X11-unix is missing and cannot be made"

# start_weston: weston on a fresh Xvfb display, its output as large as that screen; sets
# display to Xwayland's display. Xwayland starts when the first X client connects; weston names
# its display at once. Another X server starting at the same moment can take a display number
# from under Xvfb or Xwayland; that attempt is dropped and a new one made, three in all.
socket=czdesk-$$
start_weston_once() {
    start_xvfb || return 1
    rm -f "$work/weston.log"
    weston --backend=x11-backend.so --use-pixman --xwayland --no-config --idle-time=0 \
        --socket="$socket" --width=$screen_w --height=$screen_h --log="$work/weston.log" \
        >/dev/null 2>&1 &
    weston_pid=$!
    pids+=("$weston_pid")
    unset DISPLAY
    until_ok 10 grep -q 'xserver listening on display' "$work/weston.log" 2>/dev/null
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n1)
    [ -n "$display" ] && [ -S "$work/$socket" ] && return 0
    kill "$weston_pid" "$xvfb" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    return 1
}
for attempt in 1 2 3; do
    start_weston_once && break
    [ "$attempt" -eq 3 ] \
        && skip "weston with Xwayland did not start here: $(tail -n3 "$work/weston.log" 2>/dev/null | tr '\n' ' ')"
done
export WAYLAND_DISPLAY=$socket
echo "# weston on $WAYLAND_DISPLAY, Xwayland on $display"

# Weston's X window manager draws the frame into a window it puts the program's window in:
# the frame window holds an invisible shadow margin (32 pixels on each side in weston's
# theme) around the visible frame. It sets no _NET_FRAME_EXTENTS.
weston_margin=32
frame_window() { xwininfo -id "$1" -children | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
framed() {
    local info
    info=$(xwininfo -id "$1" -children 2>/dev/null) || return 1
    ! grep -q 'Parent window id: .*(the root window)' <<<"$info"
}
# outer ID: left top width height of the visible frame around the window.
outer() {
    local x y w h
    read -r x y w h < <(geometry "$(frame_window "$1")")
    echo $((x + weston_margin)) $((y + weston_margin)) $((w - 2 * weston_margin)) $((h - 2 * weston_margin))
}
# Weston maps the frame at 0,0 and moves it once its shell has placed the window.
corner_is() { [ "$(outer "$1" | cut -d' ' -f1-2)" = "$2 $3" ]; }
at_437_2() { corner_is "$1" 437 2; }
# Weston's window manager tells a program no frame size before its window is mapped, and it
# does not move a mapped window for its program: a window centred by its client's size
# stays off the centre by half of weston's frame (6 pixels of border, 27 of title bar).
nearly_centred() {
    local x y w h
    read -r x y w h < <(outer "$1")
    local dx=$((2 * x + w - screen_w)) dy=$((2 * y + h - screen_h))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 33 ]
}

# each_start PROGRAM NAME-REGEX CHECK WHAT COUNT: the program started COUNT times, one after the
# other; each start checks the frame of its window of that name with CHECK ID, and a start
# that lands wrong is a failure.
each_start() {
    local program=$1 name=$2 check=$3 what=$4 count=$5 start w
    for start in $(seq "$count"); do
        start "$program"
        if ! w=$(window "$program_pid" "$name"); then
            fail "$what (start $start): no X11 window: $(tail -n5 "$work/$(basename "$program").log")"
        elif until_ok 2 "$check" "$w"; then
            pass "$what (start $start): $(outer "$w")"
        else fail "$what (start $start): the frame stands at $(outer "$w")"; fi
        stop
    done
}

export DISPLAY=$display
echo "# Zorivka in the Wayland session"
each_start deskclock/deskclock '^Zorivka$' at_437_2 \
    "Zorivka runs on X11 (Xwayland) without a platform chosen, its outer frame at 437,2" 3

echo "# korbel in the Wayland session"
# korbel draws nothing after its first picture, so its frame is placed by weston's activation
# alone. Closed as weston's close button closes it (weston binds no key to that), it shows its
# message, which is created at its centre as the windows are.
for n in $(seq 10); do
    start fakefault/fakefault
    if ! w=$(window "$program_pid" '^korbel$'); then
        fail "korbel (start $n): no X11 window: $(tail -n5 "$work/fakefault.log")"
    else
        if until_ok 2 nearly_centred "$w"; then
            pass "korbel's outer frame is centred up to weston's frame (start $n): $(outer "$w")"
        else fail "korbel's outer frame (start $n) stands at $(outer "$w")"; fi
        /usr/bin/python3 "$(dirname "$0")/close_window.py" "$w"
        box= until=$((SECONDS + appear_seconds))
        while [ "$SECONDS" -lt "$until" ]; do
            box=$(xdotool search --all --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$w" | head -n1)
            [ -n "$box" ] && framed "$box" && break
            box=; sleep 0.05
        done
        if [ -z "$box" ]; then fail "korbel's closing message (start $n) did not appear"
        elif until_ok 2 nearly_centred "$box"; then
            pass "korbel's closing message is centred up to weston's frame (start $n): $(outer "$box")"
        else fail "korbel's closing message (start $n) stands at $(outer "$box")"; fi
    fi
    stop
done

echo "# Zorivka on a compositor without X"
# Without an X server Qt chooses Wayland; the client's own protocol log shows the app id
# it gives its window.
unset DISPLAY
export WAYLAND_DEBUG=client
start deskclock/deskclock
if until_ok 20 grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$work/deskclock.log"; then
    expect "Zorivka's Wayland app id is its menu entry's name" \
        "$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$work/deskclock.log" | head -n1)" "zorivka"
else fail "Zorivka made no Wayland window: $(grep -v '^\[' "$work/deskclock.log" | tail -n5)"; fi
stop

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
