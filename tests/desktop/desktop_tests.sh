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

start_openbox || exit 1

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

# other_window PID ID: a framed, visible window of the program other than ID.
other_window() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null); do
            [ $((id)) -ne $(($2)) ] && framed "$id" && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

# Top of the stacking order among the given windows: the one listed last by the manager.
topmost() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' \
        | while read -r id; do for w in "$@"; do [ $((id)) -eq $((w)) ] && echo "$w"; done; done | tail -n1
}

net_icon() { xprop -id "$1" _NET_WM_ICON | md5sum | cut -d' ' -f1; }

# The Motif hints a window asks its window manager for: functions, then decorations.
# Functions: 4 move, 8 minimise, 32 close. Decorations: 2 border, 8 title, 16 window menu,
# 32 minimise box. Never resizing or maximising.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | awk -F', ' '{print $2, $3}'; }
# Whatever the window manager draws, it must not offer to resize or maximise the window.
fixed_size_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | tr ',' '\n' | grep -cE 'RESIZE|MAXIMIZE'
}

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
    expect "Zorivka asks to move, minimise and close, with a window menu" "$(motif "$w")" "0x2c 0x3a"
    expect "Zorivka cannot be resized or maximised" "$(fixed_size_actions "$w")" "0"
    belongs_to_entry "$w" Zorivka zorivka deskclock
else fail "Zorivka's window did not appear"; fi
stop

echo "# Startovka"
start logoswap/logoswap
if w=$(window "$program_pid" '^Startovka$'); then
    belongs_to_entry "$w" Startovka startovka logoswap
    expect "Startovka asks to move, minimise and close, with a window menu" "$(motif "$w")" "0x2c 0x3a"
    expect "Startovka cannot be resized or maximised" "$(fixed_size_actions "$w")" "0"
else fail "Startovka's window did not appear"; fi
stop

echo "# korbel"
start fakefault/fakefault
if w=$(window "$program_pid" '^korbel$'); then
    small=$(settled "$w")
    read -r x y width height <<<"$small"
    expect "korbel's outer frame is centred" "$x $y" "$(centred "$small")"
    belongs_to_entry "$w" korbel korbel fakefault
    expect "korbel's icon name, which a task bar may show, is the blank program title" \
        "$(xprop -id "$w" _NET_WM_ICON_NAME | sed 's/^[^=]*= //')" "\"$(printf '\u00a0')\""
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
    expect "korbel asks to move and close only, without a window menu" "$(motif "$w")" "0x24 0xa"
    expect "korbel cannot be resized or maximised" "$(fixed_size_actions "$w")" "0"
    # Closing shows the signed message, centred on the screen by its outer frame.
    press "$w" alt+F4
    if box=$(other_window "$program_pid" "$w"); then
        expect "korbel's closing message is centred" "$(settled "$box" | cut -d' ' -f1-2)" "$(centred "$(outer "$box")")"
        press "$box" Return
    else fail "korbel's closing message did not appear"; fi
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
    expect "the meter asks to move, minimise and close, with a window menu" "$(motif "$meter")" "0x2c 0x3a"
    meter_icon=$(net_icon "$meter")
    belongs_to_entry "$meter" Tikot tikot Tikot

    press "$meter" alt+o
    if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
        expect "the About window has no task-bar button" \
            "$(xprop -id "$about" _NET_WM_STATE | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
        expect "the About window belongs to no other window" \
            "$(xprop -id "$about" WM_TRANSIENT_FOR | grep -c 'window id')" "0"
        expect "the About window asks to be moved only" "$(motif "$about")" "0x4 0xa"
        expect "the About window is centred" "$(settled "$about" | cut -d' ' -f1-2)" "$(centred "$(outer "$about")")"
        # Opened again while the window manager is held up: its frame is reported late.
        for opening in 2 3; do
            press "$about" Escape
            until_ok 5 sh -c "! xdotool search --onlyvisible --pid $program_pid --name '^Něco o' >/dev/null 2>&1"
            xdotool windowactivate --sync "$meter" >/dev/null 2>&1
            kill -STOP "$wm"; xdotool key --clearmodifiers alt+o; sleep 0.3; kill -CONT "$wm"
            if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
                expect "the About window opened again ($opening) is centred" \
                    "$(settled "$about" | cut -d' ' -f1-2)" "$(centred "$(outer "$about")")"
            else fail "the About window did not open again"; fi
        done
        [ "$(net_icon "$about")" != "$meter_icon" ] && pass "the About window does not carry the program icon" \
            || fail "the About window carries the program icon"
        xdotool windowactivate --sync "$meter" >/dev/null 2>&1; sleep 0.2
        expect "the activated meter comes above the About window" "$(topmost "$meter" "$about")" "$meter"

        press "$meter" alt+t
        if bill=$(window "$program_pid" '^Vyúčtování $'); then
            [ "$(net_icon "$bill")" != "$meter_icon" ] && pass "the bill does not carry the program icon" \
                || fail "the bill carries the program icon"
            expect "the bill has a task-bar button" "$(xprop -id "$bill" _NET_WM_STATE | grep -c SKIP_TASKBAR)" "0"
            expect "the bill asks to be moved only" "$(motif "$bill")" "0x4 0xa"
            expect "the bill cannot be resized or maximised" "$(fixed_size_actions "$bill")" "0"
            xdotool windowactivate --sync "$bill" >/dev/null 2>&1; sleep 0.2
            expect "the activated bill comes above the About window" "$(topmost "$bill" "$about")" "$bill"
        else fail "the bill did not appear"; fi
    else fail "the About window did not appear"; fi
else fail "the meter window did not appear"; fi
stop

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
