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

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/czdesk" >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -municode -o "$work/placewindow.exe" "$here/placewindow.cpp"

Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -fbdir "$work" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home XDG_RUNTIME_DIR=$work
mkdir -p "$HOME"
# The Czech regional settings, from the locale the Windows build generated for its tests.
if [ -d "$build/locale/cs_CZ.UTF-8" ]; then
    export LOCPATH=$build/locale LANG=cs_CZ.UTF-8
    unset LC_ALL
fi
for name in $(compgen -e); do case "$name" in QT_*|WINEQT_*) unset "$name" ;; esac; done
wine wineboot --init >/dev/null 2>&1
wineserver -w
# This Wine does not find its own TrueType faces (Marlett for the title-bar buttons, Tahoma)
# in its data folder; in the prefix's Fonts folder it does.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# Every program on one virtual desktop as large as the display.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d ${width}x${height} /f >/dev/null 2>&1
wineserver -w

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
python3 - "$work/Xvfb_screen0" "$output" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
fields = struct.unpack('>25I', data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
masks = fields[14:17]
if bits_per_pixel != 32:
    sys.exit('unexpected frame buffer format')
pixels = data[header_size + 12 * ncolors:]
shifts = [(m & -m).bit_length() - 1 for m in masks]
rows = []
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
    values = struct.unpack(('<' if byte_order == 0 else '>') + '%dI' % width, line)
    rows.append(b'\0' + bytes(c for v in values for c in ((v >> shifts[0]) & 255, (v >> shifts[1]) & 255, (v >> shifts[2]) & 255)))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
EOF
echo "screenshot.sh: wrote $output"
