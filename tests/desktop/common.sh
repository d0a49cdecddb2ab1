# What the desktop tests share: a private work folder with everything started in it ended on
# exit, reporting, waiting, a private X display under a window manager, starting a program,
# finding its window and measuring its frame. Sourced by the tests; they set build, screen_w and screen_h,
# add what they start to pids, and define framed ID and outer ID for their window manager.

work=$(mktemp -d)
chmod 700 "$work"
pids=()
# ours PID: the process is a child of this test still. Once a process has ended, its number
# soon belongs to another (the machine runs thousands of short X tools a minute), perhaps
# another test's X server: only a process that is still ours is ever signalled.
ours() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }
# descendants PID: the process's children and theirs, the deepest first.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}
# gone PID: the process has ended (or waits to be reaped).
gone() { case $(ps -o stat= -p "$1" 2>/dev/null) in Z* | '') return 0 ;; esac; return 1; }
# end PID: the process asked to end, and made to after five seconds.
end() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do gone "$1" && break; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null
}
# end_process PID: a process of this test ended, with whatever it started (a session bus's
# services, the accessibility bus among them, outlive the bus otherwise).
end_process() {
    ours "$1" || return 0
    local pid
    for pid in $(descendants "$1"); do end "$pid"; done
    end "$1"
    wait "$1" 2>/dev/null
}
cleanup() {
    # The last started first, so that each client leaves while its X server is still there:
    # fluxbox does not end when its display goes away under it.
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}"; done
    # CZDESK_KEEP_LOGS=DIR keeps what the programs said, for looking into a failure: in a
    # folder of DIR for each test run, as tests run side by side.
    if [ -n "${CZDESK_KEEP_LOGS:-}" ]; then
        local kept
        kept=$(mktemp -d "$CZDESK_KEEP_LOGS/$(basename "$0" .sh).XXXXXX") && cp "$work"/*.log "$kept"/ 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
# expect WHAT ACTUAL EXPECTED
expect() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi; }

# until SECONDS COMMAND...: retries the command every 50 ms until it succeeds.
until_ok() {
    local tries=$(( $1 * 20 )); shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}

program_pid=
# What each start of a program says is added to its log, after a line that marks the start.
start() {
    local log="$work/$(basename "$1").log"
    echo "# start of $1" >>"$log"
    "$build/$1" >>"$log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
stop() { end_process "$program_pid"; }

# A program's window may be slow to come on a loaded machine (a sanitizer build beside other
# desktop sessions takes seconds to start): the waits for one are long, and no sign of a fault.
appear_seconds=30

# window PID [NAME-REGEX]: the program's visible top-level window (of that name), once
# the window manager has framed it (framed ID, defined by the test).
window() {
    local id criteria=(--pid "$1") until=$((SECONDS + appear_seconds))
    [ $# -gt 1 ] && criteria+=(--name "$2")
    while [ "$SECONDS" -lt "$until" ]; do
        id=$(xdotool search --all --onlyvisible "${criteria[@]}" 2>/dev/null | head -n1)
        if [ -n "$id" ] && framed "$id"; then
            echo "$id"; return 0
        fi
        sleep 0.05
    done
    return 1
}

# focus ID: the window activated as a task bar does it, and the keyboard's focus in it before
# anything is typed: the window manager sets the active window before the X server has moved
# the focus, and a key typed between goes to the window that had it.
# press ID KEYS: the keys typed in the window once it has the focus.
has_focus() { [ $(($(xdotool getwindowfocus 2>/dev/null || echo 0))) -eq $(($1)) ]; }
focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    until_ok 5 has_focus "$1" \
        || fail "$desktop did not give the keyboard to $(xprop -id "$1" _NET_WM_NAME | sed 's/^[^=]*= //'): it is in $(xdotool getwindowfocus getwindowname 2>&1)"
}
press() { focus "$1"; xdotool key --clearmodifiers "$2"; }

# geometry ID: left top width height of the window itself, on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# The outer frame (outer ID, defined by the test) once it has settled: the same twice in a row, 100 ms apart.
settled() {
    local a b
    b=$(outer "$1")
    for _ in $(seq 50); do
        a=$b; sleep 0.1; b=$(outer "$1")
        [ "$a" = "$b" ] && break
    done
    echo "$b"
}

centred() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$(( (screen_w - w) / 2 )) $(( (screen_h - h) / 2 ))"
}

# wm_class ID: the class part of the window's WM_CLASS.
wm_class() { xprop -id "$1" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p'; }

# entry_key ENTRY KEY: a key's value in the program's menu entry.
entry_key() { sed -n "s/^$2=//p" "$(dirname "${BASH_SOURCE[0]}")/../../packaging/desktop/$1.desktop"; }

# start_xvfb: a fresh Xvfb of screen_w × screen_h on a display it picks itself; DISPLAY names
# it, xvfb is its process.
start_xvfb() {
    rm -f "$work/display"
    # -noreset: an X server resets when its last client leaves, and a client connecting then
    # fails; with many servers starting at once, another one probing display numbers is such
    # a client (it tries whether the display's socket answers).
    Xvfb -displayfd 3 -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    until_ok 10 test -s "$work/display" || { end_process "$xvfb"; return 1; }
    export DISPLAY=:$(head -n1 "$work/display")
    # Answering on the display, before anything else connects.
    until_ok 10 xwininfo -root >/dev/null 2>&1 \
        || { echo "Xvfb does not answer on $DISPLAY ($(gone "$xvfb" && echo ended || echo running)): $(tail -n3 "$work/xvfb.log")"; return 1; }
}
# start_session_bus: a D-Bus session bus of the test's own (the window managers of the big
# desktops and the accessibility bus want one); it ends with the test.
start_session_bus() {
    rm -f "$work/bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
    DBUS_SESSION_BUS_PID=$!
    pids+=("$DBUS_SESSION_BUS_PID")
    until_ok 10 test -s "$work/bus" || { echo "the session bus did not start"; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}
# start_wm WM: the window manager on DISPLAY, as it comes for a new user: its own defaults, a
# home folder of its own for what it writes there, settings kept in memory; wm is its process.
# openbox, fluxbox, kwin (kwin_x11, KDE Plasma's on X11), mutter (GNOME's, in its X11 mode) or
# xfwm4 (Xfce's).
start_wm() {
    mkdir -p "$work/home"
    case $1 in
        openbox) exec openbox --sm-disable ;;
        fluxbox) HOME=$work/home exec fluxbox ;;
        kwin) HOME=$work/home XDG_CONFIG_HOME=$work/home/.config exec kwin_x11 ;;
        mutter) HOME=$work/home GSETTINGS_BACKEND=memory exec mutter --x11 ;;
        xfwm4) HOME=$work/home XDG_CONFIG_HOME=$work/home/.config exec xfwm4 ;;
        *) echo "no such window manager here: $1"; return 1 ;;
    esac >>"$work/$1.log" 2>&1 &
    # (each branch execs, so that wm is the window manager itself, to be stopped and killed)
    wm=$!
    pids+=("$wm")
    until_ok 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}
# wm_command WM: the window manager's program.
wm_command() { case $1 in kwin) echo kwin_x11 ;; *) echo "$1" ;; esac; }
# start_desktop WM: a fresh Xvfb (start_xvfb) and the window manager WM on it (start_wm), the
# big desktops' managers on a session bus of their own; DISPLAY names the display. A window
# manager that does not come up is no fault of the programs: that desktop is dropped, said so
# with what it knew, and a new one made, three in all. The programs are started only on a
# desktop that came up.
start_desktop_once() {
    start_xvfb || return 1
    case $1 in kwin | mutter | xfwm4) start_session_bus || return 1 ;; esac
    start_wm "$1" && return 0
    echo "$1 did not start on $DISPLAY (Xvfb $(gone "$xvfb" && echo ended || echo running)," \
        "$(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1 | cut -c1-10)):"
    tail -n5 "$work/$1.log" 2>/dev/null; tail -n3 "$work/xvfb.log"
    local pid
    for pid in "$wm" "${DBUS_SESSION_BUS_PID:-}" "$xvfb"; do [ -n "$pid" ] && end_process "$pid"; done
    return 1
}
start_desktop() {
    local attempt
    for attempt in 1 2 3; do
        start_desktop_once "$1" && return 0
        echo "attempt $attempt: no desktop"
    done
    return 1
}
