#!/usr/bin/env bash
# Set-up behind the README's commands.
#   ./dev.sh run [tikot|logoswap|deskclock|fakefault]   with a display: install what building needs,
#                                                      build that program (optimised), start it
#   ./dev.sh test                                      install what is missing, build everything
#                                                      (optimised), run every test; again with the
#                                                      sanitizers in a debug build
#   ./dev.sh windows                                   the same for Windows: cross-build with MinGW-w64
#                                                      into build-windows/, run every test under Wine,
#                                                      build the installer and the portable archive
# All are safe to repeat: packages already installed and up-to-date builds are skipped.
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting a program needs: the compiler and build tools, Qt 6 (whose
# platform plugins, X11's among them, come with libqt6gui6), the X11 client libraries (xcb,
# Xlib) for what Qt offers no call for (window properties, the display's answer before the
# start, a lost connection), and the fonts the layouts name.
BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6gui6 libgl-dev libxcb1-dev libx11-dev
    fonts-liberation2 fonts-dejavu-core
)
# What the tests need besides.
TEST_PACKAGES=(
    # The packaging tests take the packages' time from the last commit and make the source
    # archive with git archive: a system that got the sources without git has none.
    git
    # The packaging test: cpack's Debian generator finds the executables with file(1) and their
    # library dependencies with dpkg-shlibdeps; the package and its metadata are checked by
    # lintian, desktop-file-validate and appstreamcli.
    file dpkg-dev lintian desktop-file-utils appstream
    # The desktop tests: the programs on a private X display under the window managers of the
    # common desktops (KDE Plasma's with its own window frames, GNOME's, Xfce's), driven as a
    # user and a program would (xdotool, wmctrl), and on a headless Wayland compositor with
    # Xwayland, with Qt's Wayland plugin there to tempt them; stress-ng loads the cores when the
    # suite is proved under load.
    xvfb openbox fluxbox kwin-x11 kwin-style-breeze mutter xfwm4 xdotool wmctrl x11-utils
    weston xwayland qt6-wayland stress-ng
    # The accessibility test: what a screen reader hears, read through AT-SPI with its Python
    # binding, on a session bus of the test's own that starts the accessibility bus.
    python3-pyatspi at-spi2-core dbus-daemon
    # The static check of the programs' code and tests for Qt's pitfalls (tests/clazy).
    clazy
)

# For ./dev.sh windows: the cross compiler, Wine with its own fonts to run the programs and
# tests, Python's PE reader for the manifest and version resource tests, and the locale sources for the
# Czech regional settings; NSIS for the installer that CPack builds.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix wine wine64 fonts-wine python3-pefile locales nsis
)

die() { echo "dev.sh: $*" >&2; exit 1; }

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "dev.sh: installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || die "need root or sudo to install: ${missing[*]}"
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

ncpu() { nproc 2>/dev/null || echo 2; }

# configure DIR TYPE [extra cmake options...]: configures DIR for the build type, again when it
# was configured for another. Warnings are errors in the project's own builds; a plain cmake
# build leaves them warnings.
configure() {
    local dir=$1 type=$2; shift 2
    if [ ! -f "$dir/build.ninja" ] \
        || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$dir/CMakeCache.txt" 2>/dev/null; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCZDESK_WERROR=ON "$@"
    fi
}

# configure_and_build DIR TYPE [extra cmake options...]: everything, the tests included.
configure_and_build() {
    configure "$@"
    cmake --build "$1" -j "$(ncpu)"
}

run_tests() {
    local dir=$1
    (cd "$dir" && ctest --output-on-failure -j "$(ncpu)")
}

cmd=${1:-}
case "$cmd" in
    run)
        program=${2:-tikot}
        case "$program" in
            tikot) target=Tikot ;;
            logoswap|deskclock|fakefault) target=$program ;;
            *) die "unknown program '$program' (choose tikot, logoswap, deskclock or fakefault)" ;;
        esac
        # Before anything is installed or built: a window needs a display.
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            die "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session"
        fi
        install_missing "${BUILD_PACKAGES[@]}"
        # The optimised build that the tests run and the packages are made from, only this program.
        configure build Release
        cmake --build build -j "$(ncpu)" --target "$target"
        exec "build/$program/$target"
        ;;
    test)
        install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        # The tests run on the optimised build that users get (./dev.sh run starts it and the
        # Debian package is made from it), then on a debug build under the sanitizers.
        configure_and_build build Release
        run_tests build
        echo "dev.sh: again under AddressSanitizer and UndefinedBehaviorSanitizer"
        configure_and_build build-sanitize Debug -DCZDESK_SANITIZE=ON
        run_tests build-sanitize
        ;;
    windows)
        install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
        # Qt for MinGW: built from Debian's source the first time, then taken from the cache.
        qt=$(windows/qt-mingw.sh)
        # The cross build runs the host Qt's tools; QT_HOST_PATH wants them under one prefix.
        host=$PWD/build-windows/host-qt
        mkdir -p "$host/lib/x86_64-linux-gnu"
        ln -sfn /usr/lib/x86_64-linux-gnu/cmake "$host/lib/x86_64-linux-gnu/cmake"
        ln -sfn /usr/lib/x86_64-linux-gnu/qt6 "$host/lib/x86_64-linux-gnu/qt6"
        ln -sfn /usr/lib/qt6 "$host/lib/qt6"
        # Another Qt (changed build options) means configuring afresh.
        if [ "$(cat build-windows/qt-prefix 2>/dev/null)" != "$qt" ]; then
            rm -f build-windows/CMakeCache.txt build-windows/build.ninja
            echo "$qt" > build-windows/qt-prefix
        fi
        configure_and_build build-windows Release \
            -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
            -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/windows/mingw-w64.cmake" \
            -DQT_HOST_PATH="$host" \
            -DQT_HOST_PATH_CMAKE_DIR="$host/lib/x86_64-linux-gnu/cmake"
        echo "dev.sh: the programs are in build-windows/bin; running every test under Wine"
        run_tests build-windows
        echo "dev.sh: the installer and the portable archive, tried under Wine:"
        ls -l build-windows/czdesk-*-win64.exe build-windows/czdesk-*-win64.zip
        ;;
    *)
        echo "usage: ./dev.sh run [tikot|logoswap|deskclock|fakefault] | ./dev.sh test | ./dev.sh windows" >&2
        exit 2
        ;;
esac
