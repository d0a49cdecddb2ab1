# What the screenshot tools share, sourced by them: a work folder removed on exit, and
# wine_desktop BUILD_DIR WIDTH HEIGHT, which starts a private Xvfb display of that size whose
# frame buffer is $work/Xvfb_screen0, and a fresh Wine prefix on it with the Czech regional
# settings and one virtual desktop as large as the display.

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wine_desktop() {
    local build=$1 width=$2 height=$3 name
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -fbdir "$work" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -n1 "$work/display")
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME=$work/home XDG_RUNTIME_DIR=$work LANG=C.UTF-8
    mkdir -p "$HOME"
    # A Czech user's Windows, from the locale the Windows build generated for its tests: its
    # code page gives the title bars a face with every Czech letter.
    if [ -d "$build/locale/cs_CZ.UTF-8" ]; then
        export LOCPATH=$build/locale LANG=cs_CZ.UTF-8
        unset LC_ALL
    fi
    for name in $(compgen -e); do case "$name" in QT_* | WINEQT_*) unset "$name" ;; esac; done
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
    # This Wine does not find its own TrueType faces (Marlett for the title-bar buttons,
    # Tahoma) in its data folder; in the prefix's Fonts folder it does.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "${width}x${height}" /f >/dev/null 2>&1
    wineserver -w
}
