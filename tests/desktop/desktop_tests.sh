#!/usr/bin/env bash
# The real programs on a real X server under a real window manager: what the window
# system shows of them (outer frames, window names, the X11 class that ties a window to its
# menu entry, task-bar state, stacking, icons),
# which Qt's offscreen platform used by the other tests cannot show.
#
#   desktop_tests.sh BUILD_DIR
#
# Starts its own Xvfb display and openbox, runs each program, checks, ends it. Exits 77
# (skipped) when the X tools are missing; ./dev.sh installs them.
set -uo pipefail

build=${1:?usage: desktop_tests.sh BUILD_DIR}
for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

screen_w=1280 screen_h=1024
export XDG_RUNTIME_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# start_desktop: a fresh Xvfb on a display it picks itself, and openbox on it. Another X
# server starting at the same moment can take the same display number between Xvfb's
# choice and openbox's connection; that attempt is dropped and a new one made.
start_desktop() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    pids+=("$xvfb")
    until_ok 10 test -s "$work/display" || { kill "$xvfb" 2>/dev/null; return 1; }
    export DISPLAY=:$(head -n1 "$work/display")
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    local wm=$!
    pids+=("$wm")
    until_ok 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' && return 0
    kill "$wm" "$xvfb" 2>/dev/null
    return 1
}
started=
for attempt in 1 2 3; do
    start_desktop && { started=1; break; }
    echo "attempt $attempt: no desktop on ${DISPLAY:-(no display)}:"; cat "$work/openbox.log" 2>/dev/null
done
[ -n "$started" ] || { echo "Xvfb and openbox did not start"; exit 1; }

# openbox tells the frame it drew around a window in _NET_FRAME_EXTENTS.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# outer ID: left top width height of the window with its frame.
outer() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

press() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; xdotool key --clearmodifiers "$2"; }

# Top of the stacking order among the given windows: the one listed last by the manager.
topmost() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' \
        | while read -r id; do for w in "$@"; do [ $((id)) -eq $((w)) ] && echo "$w"; done; done | tail -n1
}

net_icon() { xprop -id "$1" _NET_WM_ICON | md5sum | cut -d' ' -f1; }

# belongs_to_entry ID NAME ENTRY CLASS: a dock ties a window to the menu entry whose
# StartupWMClass is the window's X11 class.
belongs_to_entry() {
    expect "$2's WM_CLASS class" "$(wm_class "$1")" "$4"
    expect "$3.desktop names that class" "$(entry_key "$3" StartupWMClass)" "$4"
}

echo "# Zorivka"
start deskclock/deskclock
if w=$(window "$program_pid" '^Zorivka$'); then
    read -r x y _ _ < <(settled "$w")
    expect "Zorivka's outer window stands at 437,2" "$x,$y" "437,2"
    belongs_to_entry "$w" Zorivka zorivka deskclock
else fail "Zorivka's window did not appear"; fi
stop

echo "# Startovka"
start logoswap/logoswap
if w=$(window "$program_pid" '^Startovka$'); then
    belongs_to_entry "$w" Startovka startovka logoswap
else fail "Startovka's window did not appear"; fi
stop

echo "# korbel"
start fakefault/fakefault
if w=$(window "$program_pid" '^korbel$'); then
    small=$(settled "$w")
    read -r x y width height <<<"$small"
    expect "korbel's outer frame is centred" "$x $y" "$(centred "$small")"
    belongs_to_entry "$w" korbel korbel fakefault
    press "$w" alt+d
    until_ok 5 sh -c "[ \"\$(xwininfo -id $w | awk '/^  Height/ {print \$NF}')\" -gt 93 ]"
    read -r x2 y2 width2 height2 < <(settled "$w")
    expect "Detaily>> makes the outer height 231" "$height2" "231"
    expect "growing keeps left, top and width" "$x2 $y2 $width2" "$x $y $width"
    # Another window takes the focus and gives it back: no centring anew.
    xdotool key --clearmodifiers alt+Tab; sleep 0.2
    xdotool windowactivate --sync "$w" >/dev/null 2>&1; sleep 0.2
    read -r x3 y3 _ _ < <(settled "$w")
    expect "the grown window stays where it was after activation" "$x3 $y3" "$x $y"
else fail "korbel's window did not appear"; fi
stop

echo "# Tikot"
start tikot/Tikot
if meter=$(window "$program_pid"); then
    # Held still while its names are read: the first tick, a second after the load,
    # writes the time into the title.
    kill -STOP "$program_pid"
    expect "the meter's window name is empty at load" "$(xprop -id "$meter" _NET_WM_NAME WM_NAME | sed 's/^[^=]*= *//' | tr -d '\n')" ""
    kill -CONT "$program_pid"
    expect "the meter's outer frame is centred" "$(settled "$meter" | cut -d' ' -f1-2)" "$(centred "$(outer "$meter")")"
    meter_icon=$(net_icon "$meter")
    belongs_to_entry "$meter" Tikot tikot Tikot

    press "$meter" alt+o
    if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
        expect "the About window has no task-bar button" \
            "$(xprop -id "$about" _NET_WM_STATE | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
        expect "the About window belongs to no other window" \
            "$(xprop -id "$about" WM_TRANSIENT_FOR | grep -c 'window id')" "0"
        [ "$(net_icon "$about")" != "$meter_icon" ] && pass "the About window does not carry the program icon" \
            || fail "the About window carries the program icon"
        xdotool windowactivate --sync "$meter" >/dev/null 2>&1; sleep 0.2
        expect "the activated meter comes above the About window" "$(topmost "$meter" "$about")" "$meter"

        press "$meter" alt+t
        if bill=$(window "$program_pid" '^Vyúčtování $'); then
            [ "$(net_icon "$bill")" != "$meter_icon" ] && pass "the bill does not carry the program icon" \
                || fail "the bill carries the program icon"
            expect "the bill has a task-bar button" "$(xprop -id "$bill" _NET_WM_STATE | grep -c SKIP_TASKBAR)" "0"
            xdotool windowactivate --sync "$bill" >/dev/null 2>&1; sleep 0.2
            expect "the activated bill comes above the About window" "$(topmost "$bill" "$about")" "$bill"
        else fail "the bill did not appear"; fi
    else fail "the About window did not appear"; fi
else fail "the meter window did not appear"; fi
stop

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
