#!/usr/bin/env bash
# The Windows installer and portable archive as a user meets them, under Wine:
#   packages.sh BUILD_DIR
# Builds both with CPack into BUILD_DIR, checks that each holds exactly the expected files
# (64-bit, DLLs stripped), then in a fresh Wine prefix on a private Xvfb display: installs
# silently, starts each installed program and reads its window title from the X server,
# uninstalls and checks that nothing is left; installs into a folder of the user's choice and
# again over it, as an upgrade does, and checks that the second install found that folder;
# unpacks the archive and starts each program from there.
set -uo pipefail
export LC_ALL=C.UTF-8

build=$(cd "${1:?usage: packages.sh BUILD_DIR}" && pwd)
# Debian's Python, which has Debian's PE reader, whatever else comes first on the PATH.
python3() { /usr/bin/python3 "$@"; }
for tool in cpack wine wineserver Xvfb xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (./dev.sh windows installs it)"; exit 1; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
expect() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi; }

# What both packages hold below their top folder: the programs with the DLLs they load, and the
# licence texts and source note that must travel with those DLLs; the installer adds its
# uninstaller.
expected=$(sort <<'EOF'
bin/logoswap.exe
bin/deskclock.exe
bin/fakefault.exe
bin/Tikot.exe
bin/Qt6Core.dll
bin/Qt6Gui.dll
bin/Qt6Widgets.dll
bin/libstdc++-6.dll
bin/libgcc_s_seh-1.dll
bin/libwinpthread-1.dll
bin/platforms/qwindows.dll
LICENSE.txt
README.txt
licences/Qt-SOURCE.txt
licences/qt6-base-windows-opengl.patch
licences/Qt-LGPL-3.0.txt
licences/Qt-GPL-3.0.txt
licences/FreeType-LICENSE.txt
licences/FreeType-FTL.txt
licences/FreeType-ZLIB-LICENSE.txt
licences/FreeType-BDF-LICENSE.txt
licences/FreeType-PCF-LICENSE.txt
licences/HarfBuzz-COPYING.txt
licences/PCRE2-LICENCE.txt
licences/PCRE2-LICENCE-SLJIT.txt
licences/zlib-LICENSE.txt
licences/libpng-LICENSE.txt
licences/gcc-mingw-w64-x86-64-posix-runtime-copyright.txt
licences/mingw-w64-x86-64-dev-copyright.txt
EOF
)
# Each program, its menu name and the title its window shows at start. The meter writes
# its title one second after the load and keeps it until Start.
programs=(
    "logoswap|Startovka|Startovka"
    "deskclock|Zorivka|Zorivka"
    "fakefault|korbel|korbel"
    "Tikot|Tikot|0:0:0 = 0 Kč"
)

echo "# building the packages"
rm -f "$build"/czdesk-*-win64.exe "$build"/czdesk-*-win64.zip
if ! (cd "$build" && nice cpack -G "NSIS;ZIP" --config CPackConfig.cmake >"$build/cpack.log" 2>&1); then
    cat "$build/cpack.log"; echo "FAIL: cpack"; exit 1
fi
installer=$(ls "$build"/czdesk-*-win64.exe)
archive=$(ls "$build"/czdesk-*-win64.zip)
top=$(basename "$archive" .zip)
ls -l "$installer" "$archive"

# pe_facts FILE...: one line per file: its name, machine, and whether it still carries symbols
# or debugging sections. A section name longer than eight bytes is "/offset" into the string
# table after the symbols, which stays when the symbols go.
pe_facts() {
    python3 - "$@" <<'EOF'
import sys, pefile
for path in sys.argv[1:]:
    pe = pefile.PE(path, fast_load=True)
    data = open(path, 'rb').read()
    strings = pe.FILE_HEADER.PointerToSymbolTable + 18 * pe.FILE_HEADER.NumberOfSymbols
    names = []
    for section in pe.sections:
        name = section.Name.rstrip(b'\0')
        if name.startswith(b'/'):
            start = strings + int(name[1:])
            name = data[start:data.index(b'\0', start)]
        names.append(name)
    carries = pe.FILE_HEADER.NumberOfSymbols != 0 or any(n.startswith(b'.debug') for n in names)
    print(path.rsplit('/', 1)[-1], hex(pe.FILE_HEADER.Machine), 'symbols' if carries else 'stripped')
EOF
}

echo "# the archive"
listed=$(python3 -c 'import sys, zipfile; print("\n".join(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/")))' "$archive" | sort)
expect "the archive holds exactly the programs, their DLLs, the platform plugin and the licence texts" \
    "$listed" "$(sed "s|^|$top/|" <<<"$expected")"
expect "the installer is a 64-bit program" "$(pe_facts "$installer" | cut -d' ' -f2)" "0x8664"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
expect "the packages are named with the version" "$(basename "$installer") $(basename "$archive")" \
    "czdesk-$version-win64.exe czdesk-$version-win64.zip"

# described FILE: what Explorer shows of a file in its details: description, version, product.
described() {
    python3 - "$1" <<'EOF'
import sys, pefile
pe = pefile.PE(sys.argv[1])
strings = {}
for info in getattr(pe, "FileInfo", [[]])[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(" | ".join(strings.get(key, "") for key in ("FileDescription", "FileVersion", "ProductName")))
EOF
}
expect "the installer describes itself" "$(described "$installer")" \
    "Instalace programů Startovka, Zorivka, korbel a Tikot | $version | Startovka, Zorivka, korbel a Tikot"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/unzipped"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$archive" "$work/unzipped"
mapfile -t binaries < <(find "$work/unzipped" -name '*.dll' -o -name '*.exe' | sort)
# The notices are the real texts: their titles, the run-time exception, the Qt source named.
unzipped=$work/unzipped/$top
holds() {
    if grep -q -F -- "$2" "$unzipped/$1" 2>/dev/null; then pass "$1 holds \"$2\""
    else fail "$1 does not hold \"$2\""; fi
}
holds LICENSE.txt "MIT License"
# The read-me names each program's file and what Startovka needs.
holds README.txt "Zorivka     bin\\deskclock.exe"
holds README.txt "Startovka   bin\\logoswap.exe"
holds README.txt "Potřebuje práva správce"
holds licences/Qt-LGPL-3.0.txt "GNU LESSER GENERAL PUBLIC LICENSE"
holds licences/Qt-GPL-3.0.txt "GNU GENERAL PUBLIC LICENSE"
holds licences/FreeType-FTL.txt "The FreeType Project LICENSE"
holds licences/PCRE2-LICENCE.txt "PCRE2 LICENCE"
holds licences/gcc-mingw-w64-x86-64-posix-runtime-copyright.txt "GCC RUNTIME LIBRARY EXCEPTION"
holds licences/mingw-w64-x86-64-dev-copyright.txt "mingw-w64-libraries/winpthreads"
holds licences/Qt-SOURCE.txt "qt6-base $(dpkg-query -W -f='${Version}' qt6-base-dev)"
holds licences/qt6-base-windows-opengl.patch "+#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)"
# The installer's script as CPack wrote it: the licence page, with the page text that starts
# with the programs' licence.
nsi=$build/_CPack_Packages/win64/NSIS/project.nsi
page=$(sed -n 's/^!insertmacro MUI_PAGE_LICENSE "\(.*\)"\r\?$/\1/p' "$nsi" 2>/dev/null)
if [ -n "$page" ] && grep -q -F "MIT License" "$page"; then pass "the installer shows the licence page"
else fail "the installer has no licence page with the programs' licence (in $nsi)"; fi
expect "every program and DLL is 64-bit and stripped" "$(pe_facts "${binaries[@]}")" \
    "$(for file in "${binaries[@]}"; do echo "$(basename "$file") 0x8664 stripped"; done)"

# Wine in a prefix of its own: no prompts for .NET and the browser engine, no menu entries or
# file associations written into the host's home, and no QT_ settings from outside.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home XDG_RUNTIME_DIR=$work LANG=C.UTF-8
mkdir -p "$HOME"
for name in $(compgen -e); do case "$name" in WINEQT_*) unset "$name" ;; esac; done
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

echo "# a fresh Wine prefix"
wine wineboot --init >/dev/null 2>&1
wineserver -w
drive_c=$WINEPREFIX/drive_c
# Everything in drive C: except the temporary folders, where the uninstaller runs from.
snapshot() { (cd "$drive_c" && find . -mindepth 1 | grep -v -i -e '/temp$' -e '/temp/' | sort); }
snapshot >"$work/before"

# started WINDOWS_PATH TITLE: starts the program and waits, up to two minutes on a busy
# machine, until its process shows a visible top-level window with that title on the X server.
# Says on failure whether the program had ended.
started() {
    local path=$1 title=$2 pid id name found= deadline=$((SECONDS + 120))
    wine "$path" >"$work/program.log" 2>&1 &
    pid=$!
    while [ -z "$found" ] && [ "$SECONDS" -lt "$deadline" ]; do
        for id in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
            name=$(xdotool getwindowname "$id" 2>/dev/null)
            [ "$name" = "$title" ] && found=1 && break
        done
        [ -n "$found" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            echo "(it ended with status $?)" >>"$work/program.log"
            break
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wineserver -w
    [ -n "$found" ]
}

echo "# the installer"
wine "$(winepath -w "$installer")" /S >/dev/null 2>&1
wineserver -w
dir="$drive_c/Program Files/czdesk"
expect "the installer puts exactly the packaged files and its uninstaller into C:\\Program Files\\czdesk" \
    "$( (cd "$dir" 2>/dev/null && find . -type f | sed 's|^\./||' | sort) )" \
    "$(printf '%s\nUninstall.exe\n' "$expected" | sort)"
expect "the uninstaller describes itself as the uninstaller" "$(described "$dir/Uninstall.exe")" \
    "Odinstalace programů Startovka, Zorivka, korbel a Tikot | $version | Startovka, Zorivka, korbel a Tikot"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
for program in "${programs[@]}"; do
    IFS='|' read -r exe entry title <<<"$program"
    link="$menu/$entry.lnk"
    # A shortcut names its target and its icon's file as Windows paths.
    if [ -f "$link" ] && python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); t = sys.argv[2]
sys.exit(0 if t.encode("utf-16-le") in d or t.encode() in d else 1)' "$link" "\\bin\\$exe.exe"; then
        pass "the Start menu holds \"$entry\", which starts $exe.exe"
    else fail "the Start menu has no shortcut \"$entry\" to $exe.exe"; fi
    if started "C:\\Program Files\\czdesk\\bin\\$exe.exe" "$title"; then
        pass "the installed $exe.exe shows its window \"$title\""
    else fail "the installed $exe.exe showed no window \"$title\": $(tail -n5 "$work/program.log")"; fi
done
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\czdesk'
if wine reg query "$key" /v UninstallString >/dev/null 2>&1; then pass "Windows lists the programs for removal"
else fail "no uninstall entry $key"; fi

echo "# the uninstaller"
wine "C:\\Program Files\\czdesk\\Uninstall.exe" /S >/dev/null 2>&1
# The uninstaller copies itself into the temporary folder and runs from there.
wineserver -w
expect "the uninstaller leaves drive C: as it was before the install" "$(diff "$work/before" <(snapshot))" ""
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry $key is still there"
else pass "the uninstall entry is gone"; fi

echo "# an upgrade in a folder of the user's choice"
# installed_entries: how many uninstall entries name the programs.
installed_entries() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null \
        | grep -c -F "Startovka, Zorivka, korbel a Tikot"
}
apps="$drive_c/Apps/czdesk"
wine "$(winepath -w "$installer")" /S '/D=C:\Apps\czdesk' >/dev/null 2>&1
wineserver -w
# A file the second install must write anew.
: >"$apps/bin/Tikot.exe"
# Installed again without a folder, as a newer version is: the installer takes the folder of
# the copy it finds and writes over it.
wine "$(winepath -w "$installer")" /S >/dev/null 2>&1
wineserver -w
# (The two packages' copies differ in the time stamp that stripping writes, not in size.)
if [ "$(stat -c %s "$apps/bin/Tikot.exe")" = "$(stat -c %s "$unzipped/bin/Tikot.exe")" ]; then pass "the second install wrote over the copy in C:\\Apps\\czdesk"
else fail "the second install left the copy in C:\\Apps\\czdesk alone"; fi
if [ -e "$dir" ]; then fail "the second install went to C:\\Program Files\\czdesk instead"
else pass "the second install did not go to C:\\Program Files\\czdesk"; fi
expect "Windows lists the programs once" "$(installed_entries)" "1"
location=$(wine reg query "$key" /v InstallLocation 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p')
expect "the uninstall entry names the chosen folder" "$location" 'C:\Apps\czdesk'
# The size the list of installed programs shows, in kilobytes: that of the folder.
size=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD[[:space:]]*//p')
folder_kb=$(du -s -k --apparent-size "$apps" | cut -f1)
if [ -n "$size" ] && [ $((size)) -ge $((folder_kb * 9 / 10)) ] && [ $((size)) -le $((folder_kb * 11 / 10)) ]; then
    pass "the uninstall entry gives the size, $((size)) kB, of the folder's $folder_kb kB"
else fail "the uninstall entry's EstimatedSize is '$size', the folder holds $folder_kb kB"; fi
wine "C:\\Apps\\czdesk\\Uninstall.exe" /S >/dev/null 2>&1
wineserver -w
if [ -e "$apps" ]; then fail "the uninstaller left $(find "$apps" | head -n3)"
else pass "the uninstaller removed C:\\Apps\\czdesk"; fi
expect "no uninstall entry is left" "$(installed_entries)" "0"

echo "# the portable archive"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$archive" "$drive_c/portable"
for program in "${programs[@]}"; do
    IFS='|' read -r exe entry title <<<"$program"
    if started "C:\\portable\\$top\\bin\\$exe.exe" "$title"; then
        pass "$exe.exe from the archive shows its window \"$title\""
    else fail "$exe.exe from the archive showed no window \"$title\": $(tail -n5 "$work/program.log")"; fi
done

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
