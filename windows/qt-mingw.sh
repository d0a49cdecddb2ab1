#!/usr/bin/env bash
# Obtains Qt for MinGW-w64 (64-bit Windows) and prints the folder it is installed in.
#
# Debian packages no Qt for MinGW, so this builds the host Qt's own version from Debian's
# source package qt6-base with the cross compiler. The result is kept in a cache outside the
# work tree, named after the Qt version and a hash of everything that shapes the build
# (Debian version, configure options, toolchain file), so a second run
# returns at once and a changed option builds a fresh copy beside the old one.
#
#   windows/qt-mingw.sh                  build if needed; prints the install prefix on stdout
#   CZDESK_CACHE=/some/dir               where the cache lives (default /var/cache/czdesk,
#                                        or ~/.cache/czdesk when that is not writable)
#   CZDESK_JOBS=N                        parallel build jobs (default 2)
#
# Progress goes to stderr; the full build log stays in the cache beside the build.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
jobs=${CZDESK_JOBS:-2}

say() { echo "qt-mingw: $*" >&2; }
die() { say "$*"; exit 1; }

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) \
    || die "qt6-base-dev is not installed; the cross build needs the host Qt of the same version"
qt_version=${host_version%%+*}        # 6.4.2+dfsg-10 -> 6.4.2
qt_version=${qt_version%%-*}

# Everything below that changes the result is part of the cache key.
configure_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Only the modules the programs and their tests use.
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_jpeg=OFF
    # Third-party libraries from Qt's own copies: there are none for MinGW in Debian.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    # Debian's source drops the bundled Wintab headers, so there are no tablet events.
    -DFEATURE_tabletevent=OFF
    # Without Direct2D, Qt 6.4.2's windows platform plugin fails to link while DirectWrite 3
    # is on (it then still uses the DirectWrite font database). Turning both off leaves the
    # GDI font database, which is also what Wine implements best.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
)

# The cross compiler: the POSIX-threads variant of MinGW-w64, which std::thread needs. The same
# file serves the programs' own cross build.
toolchain_text=$(cat "$here/mingw-w64.cmake"; echo x)
toolchain_text=${toolchain_text%x}

key_text=$(printf '%s\n' "$host_version" "${configure_options[@]}" "$toolchain_text")
hash=$(printf '%s' "$key_text" | sha256sum | cut -c1-12)
name=qt-mingw-$qt_version-$hash

cache=${CZDESK_CACHE:-/var/cache/czdesk}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/czdesk
    mkdir -p "$cache"
fi
prefix=$cache/$name
if [ -f "$prefix/.complete" ]; then
    say "using cached $prefix"
    echo "$prefix"
    exit 0
fi

# One build at a time per cache entry; a second caller waits and then finds it complete.
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
    say "another process is building $name; waiting for it"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/$name.work
mkdir -p "$work"
log=$work/build.log
say "building Qt $qt_version for MinGW-w64 into $prefix (takes about 45 minutes on 2 cores; log: $log)"
started=$(date +%s)
elapsed() { local s=$(( $(date +%s) - started )); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

# --- step 1: the source package, through a private apt configuration -------------------------
say "step 1/5: fetching Debian's source package qt6-base $host_version [$(elapsed)]"
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# deb-src lines for the mirrors and suites that the system's own sources name.
{
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
                    n = split(uris, u, " "); m = split(suites, s, " ")
                    opt = signed != "" ? "[signed-by=" signed "] " : ""
                    for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                        print "deb-src " opt u[i] " " s[j] " " comps
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
              if (key == "types") types = $0; else if (key == "uris") uris = $0
              else if (key == "suites") suites = $0; else if (key == "components") comps = $0
              else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
            END { flush() }
        ' "$f"
    done
} > "$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || die "found no Debian mirror in the system's apt sources"
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)
src=$work/src
if [ ! -f "$src/.unpacked" ]; then
    apt-get "${apt_options[@]}" -qq update >>"$log" 2>&1 || die "apt-get update failed; see $log"
    rm -rf "$src"; mkdir -p "$src"
    say "step 2/5: unpacking and patching the source [$(elapsed)]"
    (cd "$src" && apt-get "${apt_options[@]}" -q source "qt6-base=$host_version") >>"$log" 2>&1 \
        || die "apt-get source qt6-base=$host_version failed; see $log"
    touch "$src/.unpacked"
else
    say "step 2/5: source already unpacked [$(elapsed)]"
fi
srcdir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -n "$srcdir" ] || die "no unpacked source folder under $src"

# Qt 6.4.2's windows platform plugin asks the dynamic OpenGL loader whether it renders in
# software without checking that OpenGL is built at all; with OpenGL off it does not compile.
# The fix belongs to this Debian version of the source, whose version is part of the key.
if [ ! -f "$srcdir/.czdesk-patched" ]; then
    window_cpp=$srcdir/src/plugins/platforms/windows/qwindowswindow.cpp
    sed -i '/^static inline bool isSoftwareGl()/,/^}/ s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$window_cpp"
    grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' "$window_cpp" || die "the OpenGL fix no longer applies to $window_cpp"
    touch "$srcdir/.czdesk-patched"
fi

# --- step 3: configure -----------------------------------------------------------------------
# The cross build runs the host Qt's tools (moc, rcc, uic, syncqt). QT_HOST_PATH wants one
# prefix; Debian spreads its Qt over several folders, so a prefix of links gathers them.
host=$work/host-qt
mkdir -p "$host/lib/x86_64-linux-gnu"
ln -sfn /usr/lib/x86_64-linux-gnu/cmake "$host/lib/x86_64-linux-gnu/cmake"
ln -sfn /usr/lib/x86_64-linux-gnu/qt6 "$host/lib/x86_64-linux-gnu/qt6"
ln -sfn /usr/lib/qt6 "$host/lib/qt6"
printf '%s' "$toolchain_text" > "$work/toolchain.cmake"

build=$work/build
if [ ! -f "$build/build.ninja" ]; then
    say "step 3/5: configuring [$(elapsed)]"
    cmake -S "$srcdir" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH="$host" \
        -DQT_HOST_PATH_CMAKE_DIR="$host/lib/x86_64-linux-gnu/cmake" \
        "${configure_options[@]}" >>"$log" 2>&1 \
        || { rm -f "$build/build.ninja"; die "configure failed; see $log"; }
else
    say "step 3/5: already configured, resuming the build [$(elapsed)]"
fi

# --- step 4: build, with a progress line every few percent ----------------------------------
say "step 4/5: compiling [$(elapsed)]"
progress() {
    local line last=-5 step total pct
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        pct=$((100 * step / total))
        if [ "$pct" -ge $((last + 5)) ] || [ "$step" -eq "$total" ]; then
            last=$pct
            say "step 4/5: compiling, $step of $total build steps ($pct %) [$(elapsed)]"
        fi
    done
}
NINJA_STATUS='[%f/%t] ' nice -n 10 ninja -C "$build" -j "$jobs" 2>&1 | progress
[ "${PIPESTATUS[0]}" -eq 0 ] || die "the build failed; see $log (a rerun resumes where it stopped)"

# --- step 5: install -------------------------------------------------------------------------
say "step 5/5: installing into $prefix [$(elapsed)]"
rm -rf "$prefix"
cmake --install "$build" >>"$log" 2>&1 || die "install failed; see $log"
cp "$log" "$prefix/build.log"
printf '%s\n' "$key_text" > "$prefix/.complete"
rm -rf "$work"
say "done in $(elapsed): $prefix"
echo "$prefix"
