#!/usr/bin/env bash
# Obtains Qt for MinGW-w64 (64-bit Windows) and prints the folder it is installed in.
#
# Debian packages no Qt for MinGW, so this builds the host Qt's own version from Debian's
# source package qt6-base with the cross compiler. The result is kept in a cache outside the
# work tree, named after the Qt version and a hash of everything that shapes the build
# (Debian version, configure options, toolchain file), so a second run
# returns at once and a changed option builds a fresh copy beside the old one. Beside Qt, in
# <prefix>/notices, it keeps what must travel with Qt's DLLs: the licence texts of Qt and of the
# libraries built into it, taken from that source, the patch we apply and SOURCE.txt, which says
# how to build the same Qt again.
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
# A Qt is ready when it is installed with the licence texts and the source note that the
# Windows packages ship beside its DLLs.
ready() { [ -f "$prefix/.complete" ] && [ -f "$prefix/notices/SOURCE.txt" ]; }
if ready; then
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
if ready; then
    echo "$prefix"
    exit 0
fi

started=$(date +%s)
elapsed() { local s=$(( $(date +%s) - started )); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

# fetch_source WORK LOG: Debian's source package, through a private apt configuration, unpacked
# into WORK/src; sets srcdir.
fetch_source() {
    local work=$1 log=$2 f
    local apt_dir=$work/apt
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
    local apt_options=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=root"
    )
    local src=$work/src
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
}

# Qt 6.4.2's windows platform plugin asks the dynamic OpenGL loader whether it renders in
# software without checking that OpenGL is built at all; with OpenGL off it does not compile.
# The fix belongs to this Debian version of the source, whose version is part of the key. The
# change is kept as a patch file, which the Windows packages carry.
patch_file=qt6-base-windows-opengl.patch
patch_source() {
    local srcdir=$1 file=src/plugins/platforms/windows/qwindowswindow.cpp status=0
    local range='/^static inline bool isSoftwareGl()/,/^}/'
    if [ ! -f "$srcdir/.czdesk-patched" ]; then
        sed -i "$range"' s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$srcdir/$file"
        grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' "$srcdir/$file" || die "the OpenGL fix no longer applies to $file"
        touch "$srcdir/.czdesk-patched"
    fi
    # The patch file, also for a source patched by an earlier run: the file before the change
    # is the changed file turned back.
    sed "$range"' s/^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$/#if QT_CONFIG(dynamicgl)/' \
        "$srcdir/$file" > "$srcdir/.czdesk-original.cpp"
    (cd "$srcdir" && diff -u --label "a/$file" --label "b/$file" .czdesk-original.cpp "$file") \
        > "$srcdir/.czdesk.patch" || status=$?
    [ "$status" -eq 1 ] || die "the OpenGL fix changed nothing in $file"
}

# write_notices SRCDIR DEST: what may not be separated from Qt's DLLs: Qt's licences, those of
# the third-party code built into them (Qt's own copies, each as its qt_attribution.json names
# its licence files; FreeType's chosen licence is docs/FTL.TXT), and where the build came from.
write_notices() {
    local srcdir=$1 dest=$2 row from to
    rm -rf "$dest"; mkdir -p "$dest"
    for row in \
        LICENSES/LGPL-3.0-only.txt:Qt-LGPL-3.0.txt \
        LICENSES/GPL-3.0-only.txt:Qt-GPL-3.0.txt \
        src/3rdparty/freetype/LICENSE.txt:FreeType-LICENSE.txt \
        src/3rdparty/freetype/docs/FTL.TXT:FreeType-FTL.txt \
        src/3rdparty/freetype/ZLIB-LICENSE.txt:FreeType-ZLIB-LICENSE.txt \
        src/3rdparty/freetype/BDF-LICENSE.txt:FreeType-BDF-LICENSE.txt \
        src/3rdparty/freetype/PCF-LICENSE.txt:FreeType-PCF-LICENSE.txt \
        src/3rdparty/harfbuzz-ng/COPYING:HarfBuzz-COPYING.txt \
        src/3rdparty/pcre2/LICENCE:PCRE2-LICENCE.txt \
        src/3rdparty/pcre2/LICENCE-SLJIT:PCRE2-LICENCE-SLJIT.txt \
        src/3rdparty/zlib/LICENSE:zlib-LICENSE.txt \
        src/3rdparty/libpng/LICENSE:libpng-LICENSE.txt; do
        from=${row%%:*} to=${row#*:}
        [ -f "$srcdir/$from" ] || die "the source has no $from"
        cp "$srcdir/$from" "$dest/$to"
    done
    cp "$srcdir/.czdesk.patch" "$dest/$patch_file"
    local compiler
    compiler=$(dpkg-query -W -f='${Package} ${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null) \
        || compiler="g++-mingw-w64-x86-64-posix"
    {
        echo "Qt $qt_version in these programs is built from Debian's source package"
        echo "qt6-base $host_version (Debian 12, \"apt-get source qt6-base=$host_version\")"
        echo "with one change, the patch $patch_file that comes with this note,"
        echo "by the cross compiler of Debian's package $compiler,"
        echo "configured with CMake:"
        echo
        printf '    %s\n' "${configure_options[@]}"
        echo
        echo "and the tool chain file:"
        echo
        printf '%s' "$toolchain_text" | sed 's/^/    /'
        echo
        echo "The licence texts of Qt and of the libraries built into it come with this note."
    } > "$dest/SOURCE.txt"
}

# A Qt built before the notices were kept gets them from the same source, without a rebuild.
if [ -f "$prefix/.complete" ]; then
    work=$cache/$name.notices
    mkdir -p "$work"
    log=$work/notices.log
    say "step 1/5: fetching Debian's source package qt6-base $host_version for the licence texts of $prefix"
    fetch_source "$work" "$log"
    patch_source "$srcdir"
    write_notices "$srcdir" "$prefix/notices"
    rm -rf "$work"
    say "licence texts and source note added to $prefix"
    echo "$prefix"
    exit 0
fi

work=$cache/$name.work
mkdir -p "$work"
log=$work/build.log
say "building Qt $qt_version for MinGW-w64 into $prefix (takes about 45 minutes on 2 cores; log: $log)"

# --- step 1: the source package --------------------------------------------------------------
say "step 1/5: fetching Debian's source package qt6-base $host_version [$(elapsed)]"
fetch_source "$work" "$log"
patch_source "$srcdir"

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
write_notices "$srcdir" "$prefix/notices"
cp "$log" "$prefix/build.log"
printf '%s\n' "$key_text" > "$prefix/.complete"
rm -rf "$work"
say "done in $(elapsed): $prefix"
echo "$prefix"
