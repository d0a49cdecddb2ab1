#!/usr/bin/env bash
# Pictures of every page of the installer and the uninstaller as a user goes through them, under
# Wine on a private Xvfb display, for reading their texts:
#   windows/screenshot/installer-pages.sh BUILD_DIR OUTPUT_DIR
# BUILD_DIR is a Windows build whose installer is made (./dev.sh windows); OUTPUT_DIR receives
# install-1.png ... and uninstall-1.png ..., one a page, each taken after Enter (the default
# button: Další, Souhlasím, Instalovat, Dokončit; Odinstalovat, Zavřít) moved to the next. The
# installer's progress page goes on by itself.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: installer-pages.sh BUILD_DIR OUTPUT_DIR}" && pwd)
mkdir -p "${2:?usage: installer-pages.sh BUILD_DIR OUTPUT_DIR}"
output=$(cd "$2" && pwd)
installer=$(ls "$build"/czdesk-*-win64.exe)
width=800 height=600

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -fbdir "$work" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home XDG_RUNTIME_DIR=$work LANG=C.UTF-8
mkdir -p "$HOME"
# A Czech user's Windows, from the locale the Windows build generated for its tests: its code
# page gives the title bars a face with every Czech letter.
if [ -d "$build/locale/cs_CZ.UTF-8" ]; then
    export LOCPATH=$build/locale LANG=cs_CZ.UTF-8
    unset LC_ALL
fi
wine wineboot --init >/dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d ${width}x${height} /f >/dev/null 2>&1
wineserver -w

# picture FILE: the display's frame buffer (an XWD image) as a PNG.
picture() {
    python3 "$here/xwd2png.py" "$work/Xvfb_screen0" "$1"
}

# pages PREFIX COUNT COMMAND...: runs the wizard, one picture a page, Enter after each.
pages() {
    local prefix=$1 count=$2 page pid; shift 2
    "$@" >/dev/null 2>&1 &
    pid=$!
    for page in $(seq "$count"); do
        sleep 4
        xdotool mousemove $width $height
        picture "$output/$prefix-$page.png"
        xdotool key Return
    done
    wait "$pid" || true
    wineserver -w
}
pages install 4 wine "$(winepath -w "$installer")"
pages uninstall 2 wine 'C:\Program Files\czdesk\Uninstall.exe'
ls "$output"
