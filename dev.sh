#!/usr/bin/env bash
# Set-up behind the README's commands.
#   ./dev.sh run [tikot|logoswap|deskclock|fakefault]   install what is missing, build, start a program
#   ./dev.sh test                                      install what is missing, build, run every test
#   ./dev.sh windows                                   the same for Windows: cross-build with MinGW-w64
#                                                      into build-windows/, run every test under Wine,
#                                                      build the installer and the portable archive
# All are safe to repeat: packages already installed and up-to-date builds are skipped.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6gui6 libgl-dev
    fonts-liberation2 fonts-dejavu-core
    # The packaging test: cpack's Debian generator finds the executables with file(1) and their
    # library dependencies with dpkg-shlibdeps; the package and its metadata are checked by
    # lintian, desktop-file-validate and appstreamcli.
    file dpkg-dev lintian desktop-file-utils appstream
    # The desktop tests: the programs on a private X display under a window manager; the
    # X11 client library for the window properties Qt offers no call for.
    libxcb1-dev xvfb openbox xdotool x11-utils
)

# For ./dev.sh windows: the cross compiler, Wine with its own fonts to run the programs and
# tests, Python's PE reader for the version resource test, and the locale sources for the
# Czech regional settings; NSIS for the installer that CPack builds.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix wine wine64 fonts-wine python3-pefile locales nsis
)

die() { echo "dev.sh: $*" >&2; exit 1; }

install_missing() {
    local missing=() pkg
    for pkg in "${PACKAGES[@]}"; do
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

# configure_and_build DIR [extra cmake options...]
configure_and_build() {
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@"
    fi
    cmake --build "$dir" -j "$(ncpu)"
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
            tikot) binary=tikot/Tikot ;;
            logoswap|deskclock|fakefault) binary=$program/$program ;;
            *) die "unknown program '$program' (choose tikot, logoswap, deskclock or fakefault)" ;;
        esac
        install_missing
        configure_and_build build
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            echo "dev.sh: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); built build/$binary, not started." >&2
            exit 1
        fi
        exec "build/$binary"
        ;;
    test)
        install_missing
        configure_and_build build
        run_tests build
        echo "dev.sh: again under AddressSanitizer and UndefinedBehaviorSanitizer"
        configure_and_build build-sanitize -DCZDESK_SANITIZE=ON
        run_tests build-sanitize
        ;;
    windows)
        PACKAGES+=("${WINDOWS_PACKAGES[@]}")
        install_missing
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
        configure_and_build build-windows \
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
