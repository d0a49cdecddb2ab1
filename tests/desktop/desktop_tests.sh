#!/usr/bin/env bash
# The real programs on a real X server under a real window manager: what the window
# system shows of them (outer frames, window names, the X11 class that ties a window to its
# menu entry, task-bar state, stacking, icons),
# which Qt's offscreen platform used by the other tests cannot show.
#
#   desktop_tests.sh BUILD_DIR [WINDOW_MANAGER [WIDTHxHEIGHT [SCALE...]]]
#
# Starts its own Xvfb display of that size (1280x1024 unless told) and the window manager
# (openbox, the default, fluxbox, kwin, mutter or xfwm4), runs each program, checks, ends it.
# Every window is started ten times and every start is checked: a window that stands right in
# most starts is not right. With scales (QT_SCALE_FACTOR values) it checks only where Zorivka
# and korbel stand at each. Exits 77 (skipped) when the X tools are missing; ./dev.sh installs
# them.
set -uo pipefail

build=${1:?usage: desktop_tests.sh BUILD_DIR [openbox|fluxbox|kwin|mutter|xfwm4 [WIDTHxHEIGHT [SCALE...]]]}
desktop=${2:-openbox}
screen=${3:-1280x1024}
scales=("${@:4}")
starts=10

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

for tool in Xvfb "$(wm_command "$desktop")" xdotool xprop xwininfo xev wmctrl dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

screen_w=${screen%x*} screen_h=${screen#*x}
export XDG_RUNTIME_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

start_desktop "$desktop" || exit 1
echo "# under $desktop on $DISPLAY, $screen_w x $screen_h"

# Every one of these window managers tells the frame it drew around a window in _NET_FRAME_EXTENTS.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# outer ID: left top width height of the window with its frame.
outer() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    read -r l r t b < <(extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# title_bar ID: a point in the middle of the window's title bar.
title_bar() {
    local x y w t
    read -r x y w _ < <(outer "$1")
    t=$(extents "$1" | cut -d' ' -f3)
    echo $((x + w / 2)) $((y + t / 2))
}

# drag ID DX DY: the window dragged by its title bar with the mouse, as a user moves it.
drag() {
    local x y
    read -r x y < <(title_bar "$1")
    xdotool mousemove "$x" "$y" sleep 0.1 mousedown 1 sleep 0.1 mousemove $((x + 10)) $((y + 10)) \
        sleep 0.1 mousemove $((x + $2)) $((y + $3)) sleep 0.1 mouseup 1
}

# The ways each window manager gives its user, as it comes, to make one of these windows fill
# the screen, each tried twice in a row: fluxbox's keys Alt+F10 (maximise) and Alt+F11 (full
# screen) from its default keys file, and a program's request (wmctrl) for either state.
# What the managers refuse a window of fixed size, found by trying each: openbox maximises it
# neither by a double click on its title nor on request, but sets a requested full screen;
# kwin_x11 and xfwm4 do nothing but a requested full screen (a maximise request and a double
# click leave it); mutter refuses both states, so there is nothing to undo. fluxbox's double
# click on a title shades the window, which is no enlargement.
case $desktop in
    openbox) enlargements=(wmctrl-fullscreen) ;;
    fluxbox) enlargements=(alt+F10 alt+F11 wmctrl-maximise wmctrl-fullscreen) ;;
    kwin | xfwm4) enlargements=(wmctrl-fullscreen) ;;
    mutter) enlargements=() ;;
esac
# enlarge ID HOW: the window made to fill the screen in one of those ways.
enlarge() {
    case $2 in
        wmctrl-maximise) wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz ;;
        wmctrl-fullscreen) wmctrl -i -r "$1" -b add,fullscreen ;;
        *) xdotool key --clearmodifiers "$2" ;;
    esac
}
# The states that make a window fill the screen, as the window manager records them.
filling() { xprop -id "$1" _NET_WM_STATE | grep -oE 'MAXIMIZED_(HORZ|VERT)|FULLSCREEN' | tr '\n' ' '; }
# back_to ID FRAME: the window stands in the frame given again and fills the screen no more.
back_to() { [ "$(outer "$1")" = "$2" ] && [ -z "$(filling "$1")" ]; }
restored() { back_to "$2" "$1"; }

# watch ID: what the window system tells of the window from now on (its sizes and state
# changes) into $work/events, once the watcher is known to listen: it hears a mark set on
# the window. unwatch ends it.
watcher=
watch() {
    : >"$work/events"
    xev -id "$1" -event structure -event property >"$work/events" 2>&1 &
    watcher=$!
    pids+=("$watcher")
    local mark=0
    until_ok 5 sh -c "xprop -id $1 -f CZDESK_TEST_MARK 32c -set CZDESK_TEST_MARK $((mark++)) 2>/dev/null;
        grep -q '(CZDESK_TEST_MARK)' '$work/events'"
}
unwatch() { end_process "$watcher"; }
# grew ID: the window was given another size or another state since watch began.
grew() {
    local w h
    read -r _ _ w h < <(geometry "$1")
    grep -q '(_NET_WM_STATE)' "$work/events" \
        || grep -oE 'width [0-9]+, height [0-9]+' "$work/events" | grep -vqx "width $w, height $h"
}

# enlarged_and_back ID NAME FRAME: whichever way the window manager makes the window fill the
# screen, twice in a row, the window returns to its frame, its size and place, each time.
enlarged_and_back() {
    local how press got
    for how in "${enlargements[@]}"; do
        for press in 1 2; do
            case $how in wmctrl-*) ;; *) focus "$1" ;; esac
            watch "$1" || { fail "$2: the window system's events could not be watched"; return; }
            enlarge "$1" "$how"
            if ! until_ok 5 grew "$1"; then
                fail "$2, enlarged by $how ($press): $desktop did not enlarge it"
                unwatch; continue
            fi
            await "$1" restored "$3"
            got="$(settled "$1") $(filling "$1")"
            unwatch
            expect "$2, enlarged by $how ($press), returns to its frame" "$got" "$3 "
        done
    done
}

# The window manager's record of a window: Normal, Iconic (minimised) or Withdrawn.
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
is_iconic() { [ "$(wm_state "$1")" = Iconic ]; }
is_normal() { [ "$(wm_state "$1")" = Normal ]; }
# transient_for ID: the window the window speaks for, as a decimal id.
transient_for() { printf '%d' "$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"; }

# other_window PID ID: a framed, visible window of the program other than ID.
other_window() {
    local id until=$((SECONDS + appear_seconds))
    while [ "$SECONDS" -lt "$until" ]; do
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

# A window that did not come: what the program said, for finding out why.
missing() { fail "$1 did not appear: $(tail -n3 "$work/$2.log" | tr '\n' ' ')"; }

# Where the window manager learns the frame only once the window is shown (kwin_x11), the
# program moves its window after mapping; on a loaded machine that takes a while. So each check
# waits for the window to stand where it belongs (await), then reads its frame once it has
# settled: a window that never gets there, or leaves again, fails.
# await ID CHECK ARGS...: until CHECK ID ARGS holds, or the frame has not changed for 1.5 s,
# or 5 s have passed.
await() {
    local id=$1 frame last still=0; shift
    frame=$(outer "$id")
    for _ in $(seq 100); do
        "$@" "$id" && return 0
        sleep 0.05
        last=$frame frame=$(outer "$id")
        if [ "$frame" = "$last" ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge 30 ] && return 1
    done
    return 1
}
# at_corner ID WHAT: the window's outer frame stands at 437,2.
corner_now() { [ "$(outer "$1" | cut -d' ' -f1-2)" = "437 2" ]; }
at_corner() {
    local x y
    await "$1" corner_now
    read -r x y _ _ < <(settled "$1")
    expect "$2 stands at 437,2" "$x,$y" "437,2"
}
# settled_at ID FRAME: the window's frame once settled, after waiting for it to be FRAME.
frame_is() { [ "$(outer "$1")" = "$2" ]; }
settled_at() { await "$1" frame_of "$2"; settled "$1"; }
frame_of() { frame_is "$2" "$1"; }
# is_centred ID WHAT: the window's outer frame is centred on the screen.
centred_now() { local frame; frame=$(outer "$1"); [ "$(cut -d' ' -f1-2 <<<"$frame")" = "$(centred "$frame")" ]; }
is_centred() {
    local frame
    await "$1" centred_now
    frame=$(settled "$1")
    expect "$2 is centred ($frame)" "$(cut -d' ' -f1-2 <<<"$frame")" "$(centred "$frame")"
}

# Zorivka and korbel at each scale asked for, each start: Qt's scaling must not move them a pixel.
if [ ${#scales[@]} -gt 0 ]; then
    for scale in "${scales[@]}"; do
        echo "# at QT_SCALE_FACTOR=$scale"
        export QT_SCALE_FACTOR=$scale
        for n in $(seq $starts); do
            start deskclock/deskclock
            if w=$(window "$program_pid" '^Zorivka$'); then at_corner "$w" "Zorivka at $scale ($n)"
            else missing "Zorivka's window at $scale ($n)" deskclock; fi
            stop
        done
        for n in $(seq $starts); do
            start fakefault/fakefault
            if w=$(window "$program_pid" '^korbel$'); then is_centred "$w" "korbel at $scale ($n)"
            else missing "korbel's window at $scale ($n)" fakefault; fi
            stop
        done
    done
    unset QT_SCALE_FACTOR
    echo "# $failures failure(s)"
    [ "$failures" -eq 0 ]
    exit
fi

echo "# Zorivka"
for n in $(seq $starts); do
    start deskclock/deskclock
    if w=$(window "$program_pid" '^Zorivka$'); then
        at_corner "$w" "Zorivka's outer window ($n)"
        if [ "$n" -eq 1 ]; then
            frame=$(settled "$w")
            enlarged_and_back "$w" Zorivka "$frame"
            expect "Zorivka asks to move, minimise and close, with a window menu" "$(motif "$w")" "0x2c 0x3a"
            expect "Zorivka cannot be resized or maximised" "$(fixed_size_actions "$w")" "0"
            belongs_to_entry "$w" Zorivka zorivka deskclock
        fi
    else missing "Zorivka's window ($n)" deskclock; fi
    stop
done

echo "# Startovka"
for n in $(seq $starts); do
    start logoswap/logoswap
    if w=$(window "$program_pid" '^Startovka$'); then
        is_centred "$w" "Startovka's outer frame ($n)"
        if [ "$n" -eq 1 ]; then
            enlarged_and_back "$w" Startovka "$(settled "$w")"
            belongs_to_entry "$w" Startovka startovka logoswap
            expect "Startovka asks to move, minimise and close, with a window menu" "$(motif "$w")" "0x2c 0x3a"
            expect "Startovka cannot be resized or maximised" "$(fixed_size_actions "$w")" "0"
        fi
    else missing "Startovka's window ($n)" logoswap; fi
    stop
done

echo "# korbel"
# korbel's first start: the small window, grown by Detaily>>, activated again.
korbel_grows() {
    local w=$1 x y width x2 y2 width2 height2 x3 y3
    read -r x y width _ < <(settled "$w")
    enlarged_and_back "$w" korbel "$(settled "$w")"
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
    belongs_to_entry "$w" korbel korbel fakefault
}
# The closing message's first showing: what it asks for, and that it cannot be lost.
closing_message() {
    local w=$1 box=$2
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
}
for n in $(seq $starts); do
    start fakefault/fakefault
    if w=$(window "$program_pid" '^korbel$'); then
        is_centred "$w" "korbel's outer frame ($n)"
        [ "$n" -eq 1 ] && korbel_grows "$w"
        # Closing shows the signed message, centred on the screen by its outer frame.
        press "$w" alt+F4
        if box=$(other_window "$program_pid" "$w"); then
            is_centred "$box" "korbel's closing message ($n)"
            [ "$n" -eq 1 ] && closing_message "$w" "$box"
            press "$box" Return
        else missing "korbel's closing message ($n)" fakefault; fi
    else missing "korbel's window ($n)" fakefault; fi
    stop
done

echo "# Tikot"
# open_about: About opened from the meter with Alt+O; sets about.
open_about() {
    press "$meter" alt+o
    about=$(window "$program_pid" '^Něco o\.\.\.$')
}
# close_about KEY: About closed with the key (Escape, or Alt+K for its "Konec").
close_about() {
    press "$about" "$1"
    until_ok 5 sh -c "! xdotool search --all --onlyvisible --pid $program_pid --name '^Něco o' >/dev/null 2>&1"
}
# The first start's About: opened again late, after a drag, after filling the screen.
about_again() {
    local about_frame opening how
    about_frame=$(settled "$about")
    expect "the About window has no task-bar button" \
        "$(xprop -id "$about" _NET_WM_STATE | grep -c _NET_WM_STATE_SKIP_TASKBAR)" "1"
    expect "the About window belongs to no other window" \
        "$(xprop -id "$about" WM_TRANSIENT_FOR | grep -c 'window id')" "0"
    expect "the About window asks to be moved only" "$(motif "$about")" "0x4 0xa"
    # Opened again while the window manager is held up: its frame is reported late.
    for opening in 2 3; do
        close_about Escape
        focus "$meter"
        kill -STOP "$wm"; xdotool key --clearmodifiers alt+o; sleep 0.3; kill -CONT "$wm"
        if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
            expect "the About window opened again ($opening) is centred" "$(settled_at "$about" "$about_frame")" "$about_frame"
        else missing "the About window opened again ($opening)" Tikot; return; fi
    done
    # Moved by its user and closed, it opens at the centre again, each time.
    drag "$about" -200 -150
    until_ok 3 sh -c "[ \"\$(xwininfo -id $about | awk '/Absolute upper-left Y/ {print \$NF}')\" -lt $((screen_h / 2 - 150)) ]" \
        || fail "the About window could not be dragged: $(outer "$about")"
    close_about alt+k
    for opening in 1 2 3; do
        if open_about; then
            expect "the About window, dragged before, opened again ($opening) is centred" \
                "$(settled_at "$about" "$about_frame")" "$about_frame"
            close_about alt+k
        else missing "the About window opened again after a drag ($opening)" Tikot; return; fi
    done
    open_about || { missing "the About window opened again" Tikot; return; }
    # Made to fill the screen, it returns to its frame; opened again it is centred and normal.
    enlarged_and_back "$about" "the About window" "$about_frame"
    for how in "${enlargements[@]}"; do
        enlarge "$about" "$how"
        await "$about" restored "$about_frame"
        close_about alt+k
        if open_about; then
            expect "the About window, enlarged by $how before, opens centred and normal" \
                "$(settled_at "$about" "$about_frame") $(filling "$about")" "$about_frame "
        else missing "the About window opened again after $how" Tikot; return; fi
    done
    [ "$(net_icon "$about")" != "$meter_icon" ] && pass "the About window does not carry the program icon" \
        || fail "the About window carries the program icon"
    xdotool windowactivate --sync "$meter" >/dev/null 2>&1; sleep 0.2
    expect "the activated meter comes above the About window" "$(topmost "$meter" "$about")" "$meter"
}
for n in $(seq $starts); do
    start tikot/Tikot
    if ! meter=$(window "$program_pid"); then missing "the meter window ($n)" Tikot; stop; continue; fi
    if [ "$n" -eq 1 ]; then
        # Held still while its names are read: the first tick, a second after the load,
        # writes the time into the title.
        kill -STOP "$program_pid"
        expect "the meter's window name is empty at load" "$(xprop -id "$meter" _NET_WM_NAME WM_NAME | sed 's/^[^=]*= *//' | tr -d '\n')" ""
        kill -CONT "$program_pid"
    fi
    is_centred "$meter" "the meter's outer frame ($n)"
    if [ "$n" -eq 1 ]; then
        enlarged_and_back "$meter" "the meter" "$(settled "$meter")"
        expect "the meter asks to move, minimise and close, with a window menu" "$(motif "$meter")" "0x2c 0x3a"
        meter_icon=$(net_icon "$meter")
        belongs_to_entry "$meter" Tikot tikot Tikot
    fi
    if open_about; then
        is_centred "$about" "the About window ($n)"
        [ "$n" -eq 1 ] && about_again
    else missing "the About window ($n)" Tikot; fi

    press "$meter" alt+t
    if bill=$(window "$program_pid" '^Vyúčtování $'); then
        is_centred "$bill" "the bill ($n)"
        if [ "$n" -eq 1 ]; then
            [ "$(net_icon "$bill")" != "$meter_icon" ] && pass "the bill does not carry the program icon" \
                || fail "the bill carries the program icon"
            expect "the bill has a task-bar button" "$(xprop -id "$bill" _NET_WM_STATE | grep -c SKIP_TASKBAR)" "0"
            expect "the bill asks to be moved only" "$(motif "$bill")" "0x4 0xa"
            expect "the bill cannot be resized or maximised" "$(fixed_size_actions "$bill")" "0"
            if about=$(window "$program_pid" '^Něco o\.\.\.$'); then
                xdotool windowactivate --sync "$bill" >/dev/null 2>&1; sleep 0.2
                expect "the activated bill comes above the About window" "$(topmost "$bill" "$about")" "$bill"
            fi
        fi
    else missing "the bill ($n)" Tikot; fi
    stop
done

# The window manager ended and started again, as a user restarts it, or killed and started
# again, as after a crash: the windows it frames anew stand where they stood.
if [ "$desktop" = openbox ]; then
    for signal in TERM KILL; do
        echo "# $desktop ended by SIG$signal and started again"
        start deskclock/deskclock
        clock=$program_pid
        start fakefault/fakefault
        if zorivka=$(window "$clock" '^Zorivka$') && korbel=$(window "$program_pid" '^korbel$'); then
            korbel_frame=$(settled "$korbel")
            kill -"$signal" "$wm"; wait "$wm" 2>/dev/null
            if start_wm "$desktop" && until_ok 10 framed "$zorivka" && until_ok 10 framed "$korbel"; then
                at_corner "$zorivka" "Zorivka, framed again after SIG$signal,"
                expect "korbel, framed again after SIG$signal, stands where it stood" "$(settled_at "$korbel" "$korbel_frame")" "$korbel_frame"
            else fail "$desktop did not start again and frame the windows"; fi
        else fail "Zorivka's or korbel's window did not appear"; fi
        stop
        end_process "$clock"
    done
fi

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
