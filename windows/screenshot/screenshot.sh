#!/usr/bin/env bash
# Takes the README's picture of the four Windows programs side by side on Wine's virtual
# desktop, which draws the windows with Windows frames:
#   windows/screenshot/screenshot.sh BUILD_DIR OUTPUT.png
# BUILD_DIR is a Windows build (./dev.sh windows makes build-windows/). The programs run from
# an install of it in a fresh Wine prefix with the Czech regional settings, on a private Xvfb
# display whose frame buffer is the picture.
set -euo pipefail

build=$(cd "${1:?usage: screenshot.sh BUILD_DIR OUTPUT.png}" && pwd)
output=$(realpath "${2:?usage: screenshot.sh BUILD_DIR OUTPUT.png}")
here=$(cd "$(dirname "$0")" && pwd)
width=900 height=540

# shellcheck source=wine-desktop.sh
. "$here/wine-desktop.sh"
cmake --install "$build" --prefix "$work/czdesk" >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -municode -o "$work/placewindow.exe" "$here/placewindow.cpp"

wine_desktop "$build" $width $height

bin=$(winepath -w "$work/czdesk/bin")
# place PROGRAM TITLE X Y: starts the program and moves its window once it shows.
place() {
    (wine "$bin\\$1.exe" >/dev/null 2>&1 &)
    for _ in $(seq 300); do
        wine "$work/placewindow.exe" "$2" "$3" "$4" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "screenshot.sh: $1 showed no window \"$2\"" >&2
    return 1
}
place logoswap Startovka 16 16
place deskclock Zorivka 400 16
place Tikot "0:0:0 = 0 Kč" 16 264
place fakefault korbel 496 300
# The pointer out of the way; let the last window paint, then read the frame buffer (an XWD image) into a PNG.
xdotool mousemove $width $height
sleep 2
python3 "$here/xwd2png.py" "$work/Xvfb_screen0" "$output"
echo "screenshot.sh: wrote $output"
