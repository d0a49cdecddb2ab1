#!/usr/bin/env bash
# The real programs on a real X server under a real window manager: what the window
# system shows of them (outer frames, window names, the X11 class that ties a window to its
# menu entry, task-bar state, stacking, icons),
# which Qt's offscreen platform used by the other tests cannot show.
#
#   desktop_tests.sh BUILD_DIR [WINDOW_MANAGER]
#
# Starts its own Xvfb display and the window manager (openbox, the default, or fluxbox), runs
# each program, checks, ends it. Exits 77 (skipped) when the X tools are missing; ./dev.sh
# installs them.
set -uo pipefail

build=${1:?usage: desktop_tests.sh BUILD_DIR [openbox|fluxbox]}
desktop=${2:-openbox}
for tool in Xvfb "$desktop" xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

screen_w=1280 screen_h=1024
export XDG_RUNTIME_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

start_desktop "$desktop" || exit 1
echo "# under $desktop"

# Both window managers tell the frame they drew around a window in _NET_FRAME_EXTENTS.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# outer ID: left top width height of the window with its frame.
outer() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# title_bar ID: a point in the middle of the window's title bar.
title_bar() {
    local x y w t
    read -r x y w _ < <(outer "$1")
    t=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | cut -d' ' -f3)
    echo $((x + w / 2)) $((y + t / 2))
}

# drag ID DX DY: the window dragged by its title bar with the mouse, as a user moves it.
drag() {
    local x y
    read -r x y < <(title_bar "$1")
    xdotool mousemove "$x" "$y" sleep 0.1 mousedown 1 sleep 0.1 mousemove $((x + 10)) $((y + 10)) \
        sleep 0.1 mousemove $((x + $2)) $((y + $3)) sleep 0.1 mouseup 1
}

# The ways each window manager gives its user, as it comes, to make a window fill the screen:
# openbox's double click on the title bar (maximise); fluxbox's keys Alt+F10 (maximise) and
# Alt+F11 (full screen), from its default keys file.
case $desktop in
    openbox) enlargements=(double-click) ;;
    fluxbox) enlargements=(alt+F10 alt+F11) ;;
esac
# enlarge ID HOW: the window made to fill the screen in one of those ways.
enlarge() {
    local x y
    if [ "$2" = double-click ]; then
        read -r x y < <(title_bar "$1")
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 100 1
    else press "$1" "$2"; fi
}
# The states that make a window fill the screen, as the window manager records them.
filling() { xprop -id "$1" _NET_WM_STATE | grep -oE 'MAXIMIZED_(HORZ|VERT)|FULLSCREEN' | tr '\n' ' '; }
# back_to ID FRAME: the window stands in the frame given again and fills the screen no more.
back_to() { [ "$(outer "$1")" = "$2" ] && [ -z "$(filling "$1")" ]; }
# enlarged_and_back ID NAME FRAME: whichever way the window manager makes the window fill the
# screen, the window returns to its frame, its size and place.
enlarged_and_back() {
    local how
    for how in "${enlargements[@]}"; do
        enlarge "$1" "$how"
        sleep 0.3
        until_ok 3 back_to "$1" "$3"
        local got
        got="$(settled "$1") $(filling "$1")"
        # fluxbox reports its frame only after its own restoring move, and now and then the
        # window stands one pixel up and left of its place: its size and state must be right,
        # its place within that pixel.
        [ "$desktop" = fluxbox ] && within_a_pixel "$got" "$3 " && got="$3 "
        expect "$2, enlarged by $how, returns to its frame" "$got" "$3 "
    done
}
# within_a_pixel GOT EXPECTED: "x y w h " the same but for a pixel in x and y.
within_a_pixel() {
    local gx gy gw gh ex ey ew eh
    read -r gx gy gw gh rest <<<"$1"
    [ -z "${rest:-}" ] || return 1
    read -r ex ey ew eh <<<"$2"
    [ "$gw $gh" = "$ew $eh" ] && [ $((gx - ex)) -ge -1 ] && [ $((gx - ex)) -le 0 ] \
        && [ $((gy - ey)) -ge -1 ] && [ $((gy - ey)) -le 0 ]
}

# The window manager's record of a window: Normal, Iconic (minimised) or Withdrawn.
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
is_iconic() { [ "$(wm_state "$1")" = Iconic ]; }
is_normal() { [ "$(wm_state "$1")" = Normal ]; }
# transient_for ID: the window the window speaks for, as a decimal id.
transient_for() { printf '%d' "$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"; }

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

# top_level ID: the child of the root that holds the window (the window manager's frame).
top_level() {
    local id=$1 info
    while info=$(xwininfo -id "$id" -children) && ! grep -q 'Parent window id: .*(the root window)' <<<"$info"; do
        id=$(sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
    done
    printf '%d\n' "$id"
}
# Top of the stacking order among the given windows, as the X server stacks their frames (xwininfo
# lists the root's children top-most first); fluxbox leaves _NET_CLIENT_LIST_STACKING as it
# was when a window is raised.
topmost() {
    local w frames=()
    for w in "$@"; do frames+=("$(top_level "$w") $w"); done
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
        for w in "${frames[@]}"; do [ $((id)) -eq "${w% *}" ] && echo "${w#* }"; done
    done | head -n1
}

net_icon() { xprop -id "$1" _NET_WM_ICON | md5sum | cut -d' ' -f1; }

# The Motif hints a window asks its window manager for: functions, then decorations.
# Functions: 4 move, 8 minimise, 32 close. Decorations: 2 border, 8 title, 16 window menu,
# 32 minimise box. Never resizing or maximising.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | awk -F', ' '{print $2, $3}'; }
motif_functions() { motif "$1" | cut -d' ' -f1; }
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
    frame=$(settled "$w")
    read -r x y _ _ <<<"$frame"
    expect "Zorivka's outer window stands at 437,2" "$x,$y" "437,2"
    enlarged_and_back "$w" Zorivka "$frame"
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
        expect "korbel's closing message cannot be resized or maximised" "$(fixed_size_actions "$box")" "0"
        expect "korbel's closing message asks to be moved and closed only" "$(motif_functions "$box")" "0x24"
        expect "korbel's closing message stands for korbel's window" "$(transient_for "$box")" "$((w))"
        # Minimised where the window manager offers it all the same, the message comes back
        # when its window is activated as a task bar does it, or the program is left blocked
        # behind a message nobody can see.
        xdotool windowminimize "$box"
        if until_ok 3 is_iconic "$box"; then
            xdotool windowactivate "$w" >/dev/null 2>&1
            until_ok 3 is_normal "$box"
            expect "korbel's closing message, minimised, returns when korbel's window is activated" \
                "$(wm_state "$box")" "Normal"
        else pass "$desktop does not minimise korbel's closing message"; fi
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

    # open_about: About opened from the meter with Alt+O; sets about.
    open_about() {
        xdotool windowactivate --sync "$meter" >/dev/null 2>&1
        xdotool key --clearmodifiers alt+o
        about=$(window "$program_pid" '^Něco o\.\.\.$')
    }
    # close_about KEY: About closed with the key (Escape, or Alt+K for its "Konec").
    close_about() {
        press "$about" "$1"
        until_ok 5 sh -c "! xdotool search --all --onlyvisible --pid $program_pid --name '^Něco o' >/dev/null 2>&1"
    }
    if open_about; then
        expect "the About window has no task-bar button" \
            "$(xprop -id "$about" _NET_WM_STATE | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
        expect "the About window belongs to no other window" \
            "$(xprop -id "$about" WM_TRANSIENT_FOR | grep -c 'window id')" "0"
        expect "the About window asks to be moved only" "$(motif "$about")" "0x4 0xa"
        about_frame=$(settled "$about")
        expect "the About window is centred" "$(cut -d' ' -f1-2 <<<"$about_frame")" "$(centred "$about_frame")"
        # Opened again while the window manager is held up: its frame is reported late.
        for opening in 2 3; do
            close_about Escape
            xdotool windowactivate --sync "$meter" >/dev/null 2>&1
            kill -STOP "$wm"; xdotool key --clearmodifiers alt+o; sleep 0.3; kill -CONT "$wm"
            if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
                expect "the About window opened again ($opening) is centred" "$(settled "$about")" "$about_frame"
            else fail "the About window did not open again"; fi
        done
        # Moved by its user and closed, it opens at the centre again, each time.
        drag "$about" -200 -150
        until_ok 3 sh -c "[ \"\$(xwininfo -id $about | awk '/Absolute upper-left Y/ {print \$NF}')\" -lt 300 ]" \
            || fail "the About window could not be dragged: $(outer "$about")"
        close_about alt+k
        for opening in 1 2 3; do
            if open_about; then
                expect "the About window, dragged before, opened again ($opening) is centred" \
                    "$(settled "$about")" "$about_frame"
                close_about alt+k
            else fail "the About window did not open again after a drag"; fi
        done
        open_about || fail "the About window did not open again"
        # Made to fill the screen, it returns to its frame; opened again it is centred and normal.
        enlarged_and_back "$about" "the About window" "$about_frame"
        for how in "${enlargements[@]}"; do
            enlarge "$about" "$how"; sleep 0.3
            close_about alt+k
            if open_about; then
                expect "the About window, enlarged by $how before, opens centred and normal" \
                    "$(settled "$about") $(filling "$about")" "$about_frame "
            else fail "the About window did not open again after $how"; fi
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
