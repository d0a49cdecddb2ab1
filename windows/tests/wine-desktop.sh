#!/usr/bin/env bash
# Runs a test program on Qt's windows platform (not the offscreen one), with the windows as
# Windows draws them: on Wine's virtual desktop of 1024 × 768, on a private Xvfb display, in
# the Wine prefix CZDESK_WINEPREFIX names (one of the test's own: the tests change its
# regional settings), with the screen scaled to CZDESK_DPI dots per inch (96 unless set; 120
# is Windows's 125 %, 144 its 150 %):
#   wine-desktop.sh WINE-RUN PROGRAM.exe [ARGUMENTS...]
# WINE-RUN is the build's wine-run.sh.
set -euo pipefail

run=${1:?usage: wine-desktop.sh WINE-RUN PROGRAM.exe [ARGUMENTS...]}
shift
: "${CZDESK_WINEPREFIX:?names the Wine prefix of these tests}"
export WINEPREFIX=$CZDESK_WINEPREFIX

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "wine-desktop.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# One virtual desktop for every window, drawn by Wine with Windows frames; Wine's own faces
# (Marlett for the caption buttons, Tahoma for captions and message boxes), which this Wine
# finds only in the prefix's Fonts folder.
"$run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
"$run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
"$run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${CZDESK_DPI:-96}" /f >/dev/null 2>&1
fonts=$WINEPREFIX/drive_c/windows/Fonts
for face in /usr/share/wine/fonts/*.ttf; do
    [ -f "$fonts/$(basename "$face")" ] || cp "$face" "$fonts/"
done

export QT_QPA_PLATFORM=windows
"$run" "$@"
