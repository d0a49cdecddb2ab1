#!/usr/bin/env bash
# The programs in a Wayland session as Debian's default desktop gives it: a Wayland compositor
# (weston, headless) with Xwayland and Qt's Wayland plugin installed. Where no platform is
# chosen, the programs run on X11 through Xwayland, where their windows stand where they
# should; without an X server they are Wayland clients with their menu entry as app id.
#
#   weston_tests.sh BUILD_DIR
#
# Starts its own weston, runs the programs, checks, ends them. Exits 77 (skipped), saying why,
# where the tools are missing or weston cannot run on this machine; ./dev.sh installs them.
set -uo pipefail

build=${1:?usage: weston_tests.sh BUILD_DIR}
skip() { echo "SKIP: $*"; exit 77; }
for tool in weston Xwayland xdotool xprop xwininfo; do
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

socket=czdesk-$$
weston --backend=headless-backend.so --xwayland --no-config --idle-time=0 \
    --socket="$socket" --width=$screen_w --height=$screen_h --log="$work/weston.log" \
    >/dev/null 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
# Xwayland starts when the first X client connects; weston names its display at once.
until_ok 10 grep -q 'xserver listening on display' "$work/weston.log" 2>/dev/null
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n1)
if [ -z "$display" ] || [ ! -S "$work/$socket" ]; then
    kill -0 "$weston_pid" 2>/dev/null && kill "$weston_pid"
    skip "weston with Xwayland did not start here: $(tail -n3 "$work/weston.log" 2>/dev/null | tr '\n' ' ')"
fi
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
# Weston's window manager tells a program no frame size before its window is mapped, and it
# does not move a mapped window for its program: a window centred by its client's size
# stays off the centre by half of weston's frame (6 pixels of border, 27 of title bar).
nearly_centred() {
    local x y w h
    read -r x y w h < <(outer "$1")
    local dx=$((2 * x + w - screen_w)) dy=$((2 * y + h - screen_h))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 33 ]
}

# placed PROGRAM NAME-REGEX CHECK: starts the program and checks the frame of its window of that
# name with CHECK ID; sets frame. Weston 10 now and then gives an X11 window to its shell
# before the shell has taken the position the window asked for, and the frame stays at 0,0
# (its log shows the same request each time), or at its own default place (32,32), so a
# program is started up to five times.
placed() {
    local attempt w
    for attempt in 1 2 3 4 5; do
        start "$1"
        if ! w=$(window "$program_pid" "$2"); then
            frame="no X11 window: $(tail -n5 "$work/$(basename "$1").log")"
            stop
            return 1
        fi
        if until_ok 2 "$3" "$w"; then frame=$(outer "$w"); stop; return 0; fi
        frame=$(outer "$w")
        echo "start $attempt: frame at $frame"
        stop
    done
    return 1
}
at_437_2() { corner_is "$1" 437 2; }

export DISPLAY=$display
echo "# Zorivka in the Wayland session"
if placed deskclock/deskclock '^Zorivka$' at_437_2; then
    pass "Zorivka runs on X11 (Xwayland) without a platform chosen, its outer frame at 437,2"
else fail "Zorivka's outer frame is not at 437,2: $frame"; fi

echo "# korbel in the Wayland session"
if placed fakefault/fakefault '^korbel$' nearly_centred; then
    pass "korbel's outer frame is centred up to weston's frame: $frame"
else fail "korbel's outer frame is not centred: $frame"; fi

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
