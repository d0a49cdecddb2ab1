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

# shellcheck source=wine-desktop.sh
. "$here/wine-desktop.sh"
wine_desktop "$build" $width $height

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
