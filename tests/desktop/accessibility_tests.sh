#!/usr/bin/env bash
# The real programs as a screen reader meets them on a desktop: through AT-SPI, on a private
# X display under openbox with a session bus and an accessibility bus of its own, assistive
# technology turned on the way a desktop turns it on for a screen reader (the bus's
# IsEnabled), never by the programs themselves.
#
#   accessibility_tests.sh BUILD_DIR
#
# What it checks, for every window of the four programs as it comes up (Startovka, Zorivka,
# korbel and its closing message, Tikot's meter, About and bill):
# - the window's role ("frame" for a program's main window, "dialog" for the others) and its
#   name (its title; korbel's closing message, captioned with the blank program title, is
#   named "korbel"); the meter's name follows its title, which changes every second, also
#   while the meter is minimised, and is announced to a listening screen reader as it
#   changes; no object inside a window is a frame (panels and picture boxes are panels);
# - decoration is not there: no object named "čára" or "rámeček" (the names lines and
#   outlines had), and no filler without a name and without children directly in a window or
#   in a filler holding controls (what a line or an outline is without a name; a text box's
#   viewport, an empty filler inside the text box, is Qt's own and stays); no unnamed filler
#   directly in a window at all (a container between the window and its controls);
# - what is hidden is not there: every object of a shown window is showing (a text box's
#   scroll bars, Qt's own, aside), so no label that only holds a value, no message box's empty
#   icon label, no credit line of About outside its viewport;
# - the meter's controls come in the order a sighted user reads them, line by line: the date
#   and traffic row, the two options each after its caption, the call's length as "0 : 0 : 5",
#   the price before "Kč", then the buttons;
# - controls are there as Qt gives them: labels, push buttons named without their access-key
#   ampersands, check boxes, radio buttons, the memo, the menu bar.
# Exits 77 (skipped) when the tools are missing; ./dev.sh installs them.
set -uo pipefail

build=${1:?usage: accessibility_tests.sh BUILD_DIR}
for tool in Xvfb openbox xdotool xprop xwininfo dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
# Debian's own Python, which the package python3-pyatspi serves, whatever else is on PATH.
python=/usr/bin/python3
here=$(dirname "$0")
tree() { "$python" "$here/atspi_tree.py" "$@"; }
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

# shellcheck source=common.sh
. "$here/common.sh"

screen_w=1024 screen_h=768
export XDG_RUNTIME_DIR=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY AT_SPI_BUS_ADDRESS

desktop=openbox
start_desktop "$desktop" || exit 1

# A session bus of our own, which starts the accessibility bus when it is first asked for it;
# the bus ends with the session bus and everything on it with the bus.
start_session_bus || exit 1
tree enable || { echo "assistive technology could not be turned on"; exit 1; }

framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# read_tree PID [WINDOW-LINE]: the program's tree into $work/tree, once AT-SPI shows it (with
# that window among the windows), within appear_seconds.
read_tree() {
    local pid=$1 want=${2:-} until=$((SECONDS + appear_seconds))
    while [ "$SECONDS" -lt "$until" ]; do
        if tree dump "$pid" >"$work/tree" 2>"$work/tree.err" \
            && { [ -z "$want" ] || grep -qxF "$want" "$work/tree"; }; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
windows() { grep '^window' "$work/tree" | cut -f2- | tr '\t' ' ' | sort | paste -sd'|'; }
# x_windows PID: the names of the program's visible X windows, for a failure's report.
x_windows() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}
# names ROLE: the names of the objects of that role, sorted, joined by "|".
names() { awk -F'\t' -v role="$1" '$1 == "node" && $2 == role {print $3}' "$work/tree" | sort | paste -sd'|'; }
inside_windows() {
    local found
    found=$(awk -F'\t' '$1 == "node" && ($3 == "čára" || $3 == "rámeček" || ($2 == "filler" && $3 == "" && $4 == 0 &&
        ($5 == "frame" || $5 == "dialog" || $5 == "alert" || $5 == "filler"))) {n++} END {print n + 0}' "$work/tree")
    expect "$1: no lines or outlines in the tree" "$found" "0"
    expect "$1: no unnamed filler directly in a window" "$(awk -F'\t' '$1 == "node" && $2 == "filler" && $3 == "" &&
        ($5 == "frame" || $5 == "dialog" || $5 == "alert") {n++} END {print n + 0}' "$work/tree")" "0"
    expect "$1: nothing hidden in the tree" "$(awk -F'\t' '$1 == "node" && $6 != "showing" && $2 != "scroll bar" &&
        !($2 == "filler" && $5 == "text") {n++} END {print n + 0}' "$work/tree")" "0"
    expect "$1: frames are windows only" "$(awk -F'\t' '$1 == "node" && $2 == "frame" {n++} END {print n + 0}' "$work/tree")" "0"
}

echo "# Zorivka"
start deskclock/deskclock
if window "$program_pid" '^Zorivka$' >/dev/null && read_tree "$program_pid"; then
    expect "Zorivka: the window" "$(windows)" "frame Zorivka"
    expect "Zorivka: its check boxes" "$(names "check box")" "$(printf 'Datum\xc2\xa0|Diskové údaje')"
    inside_windows Zorivka
else fail "Zorivka's window did not reach AT-SPI: $(cat "$work/tree.err")"; fi
stop

echo "# Startovka"
start logoswap/logoswap
if window "$program_pid" '^Startovka$' >/dev/null && read_tree "$program_pid"; then
    expect "Startovka: the window" "$(windows)" "frame Startovka"
    expect "Startovka: push buttons read without the ampersand" "$(names "push button")" "Konec|Původní|Změnit"
    expect "Startovka: its radio buttons" "$(names "radio button")" "Logo 1|Logo 2"
    grep -qP '^node\tlabel\tVítejte!\t' "$work/tree" && pass "Startovka: the greeting is a label" \
        || fail "Startovka: no label Vítejte!"
    inside_windows Startovka
else fail "Startovka's window did not reach AT-SPI: $(cat "$work/tree.err")"; fi
stop

echo "# korbel"
start fakefault/fakefault
if w=$(window "$program_pid" '^korbel$') && read_tree "$program_pid"; then
    expect "korbel: the window" "$(windows)" "frame korbel"
    expect "korbel: push buttons read without the ampersand" "$(names "push button")" "Detaily>>|Zavřít"
    expect "korbel: the memo" "$(names text)" "Podrobnosti"
    inside_windows korbel
    # Closing the window brings the closing message, captioned with the blank program title.
    # Asked as openbox's close button and Alt+F4 ask it, with WM_DELETE_WINDOW: the desktop
    # tests type Alt+F4 under every window manager, and here an Alt+F4 typed right after the
    # activation was now and then lost in openbox's key binding (4 of 48 runs, none of 48
    # with the message sent directly), which would test openbox rather than what AT-SPI shows.
    /usr/bin/python3 "$here/close_window.py" "$w"
    if read_tree "$program_pid" $'window\tdialog\tkorbel'; then
        pass "korbel: the closing message is a dialog named korbel"
        grep -qP '^node\tpush button\tOK\t' "$work/tree" && pass "korbel: the closing message's button" \
            || fail "korbel: the closing message has no OK button"
        expect "korbel: the closing message has no empty label" \
            "$(awk -F'\t' '$1 == "node" && $2 == "label" && $3 == "" {n++} END {print n + 0}' "$work/tree")" "0"
        inside_windows "korbel's closing message"
    else fail "korbel: the closing message as AT-SPI shows it: $(windows) (the program's X windows: $(x_windows "$program_pid"); AT-SPI: $(cat "$work/tree.err"))"; fi
else fail "korbel's window did not reach AT-SPI: $(cat "$work/tree.err")"; fi
stop

echo "# Tikot"
start tikot/Tikot
if meter=$(window "$program_pid") && read_tree "$program_pid"; then
    expect "Tikot: the meter is a frame" "$(grep -c $'^window\tframe\t' "$work/tree")" "1"
    expect "Tikot: the meter's push buttons" "$(names "push button")" "Start|Stop & Konec"
    expect "Tikot: the meter's check boxes" "$(names "check box")" "Po startu minimalizovat|Po stopnutí zobrazit vyúčtování"
    expect "Tikot: the meter's menu bar" "$(grep -c $'^node\tmenu bar\t' "$work/tree")" "1"
    inside_windows "Tikot's meter"
    # meter_read ROW...: the meter's own controls (not the menu) in the order the tree gives
    # them, joined by "|".
    meter_read() { awk -F'\t' '$1 == "node" && $5 == "frame" && $2 != "menu bar" {print $3}' "$work/tree" | paste -sd'|'; }
    read_order='^Datum:\|[0-9]+\.[0-9]+\.[0-9]{4}\|[^|]+\|Provoz:\|%s\|Po startu minimalizovat:\|Po startu minimalizovat\|Po stopnutí zobrazit vyúčtování :\|Po stopnutí zobrazit vyúčtování\|Délka hovoru:\|0\|:\|0\|:\|%s\|/hod\|Cena hovoru:\|%s\|Kč\|Start\|Stop & Konec$'
    # shellcheck disable=SC2059
    if meter_read | grep -qE "$(printf "$read_order" 'Klepněte na Start' 0 0)"; then
        pass "Tikot: the idle meter read in order: $(meter_read)"
    else fail "Tikot: the idle meter read as $(meter_read)"; fi
    # A call running, the meter minimised at Start (ticked through AT-SPI, as a screen reader
    # user ticks it): the title, and with it the name, changes every second.
    tree press "$program_pid" "check box" "Po startu minimalizovat" \
        || fail "Tikot: 'Po startu minimalizovat' cannot be ticked through AT-SPI"
    # What a screen reader hears of the window's new names meanwhile, without asking.
    tree listen 4 >"$work/names" 2>"$work/names.err" &
    listener=$!
    pids+=("$listener")
    until_ok 5 grep -q '^ready$' "$work/names" || fail "Tikot: the listener did not start: $(cat "$work/names.err")"
    press "$meter" alt+s
    minimised() { xprop -id "$meter" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
    until_ok 5 minimised && pass "Tikot: Start minimises the meter" || fail "Tikot: Start leaves the meter shown"
    title() { xprop -id "$meter" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
    # The name as read and the title read just after it: equal unless a second turned between.
    # The meter's first tick, a second after Start, writes the title: until then both are empty.
    named_by_title() {
        read_tree "$program_pid" || return 1
        named=$(grep -m1 '^window' "$work/tree" | cut -f3)
        [ -n "$named" ] && [ "$named" = "$(title)" ]
    }
    renamed() { named_by_title && [ "$named" != "$first" ]; }
    named=
    if until_ok 10 named_by_title; then
        first=$named
        if until_ok 10 renamed; then
            pass "Tikot: the minimised meter's name follows its title ('$first', then '$named')"
        else fail "Tikot: the meter's name stays '$first' while the title is '$(title)'"; fi
    else fail "Tikot: the minimised meter's name is '$named', its title '$(title)'"; fi
    # The meter's rows fill in over its first seconds (the traffic row at the first tick, which
    # may come after the title's first change): read until it is metering.
    # shellcheck disable=SC2059
    metering="$(printf "$read_order" '(silný|slabý)' '[0-9]+' '2\.4')"
    read_metering() { read_tree "$program_pid" && meter_read | grep -qE "$metering"; }
    if until_ok 10 read_metering; then
        pass "Tikot: the metering meter read in order: $(meter_read)"
    else fail "Tikot: the metering meter read as $(meter_read)"; fi
    wait "$listener"
    grep -qP '^frame\t0:0:\d+ = 2\.4 Kč$' "$work/names" \
        && pass "Tikot: the meter announces its new names: $(grep -c '^frame' "$work/names") heard" \
        || fail "Tikot: the meter's new names are not announced: $(tr '\n' '|' <"$work/names")"

    press "$meter" alt+o
    if window "$program_pid" '^Něco o\.\.\.$' >/dev/null && read_tree "$program_pid" $'window\tdialog\tNěco o...'; then
        pass "Tikot: About is a dialog named Něco o..."
        inside_windows "Tikot's About"
        # The viewport shows six lines at most; the lines below it, where the roll starts,
        # are not there for a screen reader.
        credits=$(awk -F'\t' '$1 == "node" && $2 == "label" && $5 == "filler" && $3 != "TIKOT" {n++} END {print n + 0}' "$work/tree")
        [ "$credits" -le 6 ] && pass "Tikot: About offers the credit lines in its viewport only ($credits)" \
            || fail "Tikot: About offers $credits credit lines, more than its viewport shows"
    else fail "Tikot: About as AT-SPI shows it: $(windows)"; fi

    press "$meter" alt+t
    if window "$program_pid" '^Vyúčtování $' >/dev/null && read_tree "$program_pid" $'window\tdialog\tVyúčtování '; then
        pass "Tikot: the bill is a dialog named 'Vyúčtování '"
        grep -qP '^node\tpush button\tTak dobře \.\.\.\t' "$work/tree" && pass "Tikot: the bill's button" \
            || fail "Tikot: the bill's button is missing"
        inside_windows "Tikot's bill"
    else fail "Tikot: the bill as AT-SPI shows it: $(windows)"; fi
else fail "the meter did not reach AT-SPI: $(cat "$work/tree.err")"; fi
stop

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
