# Installs the build into a staging directory and builds the Debian package from the same
# install rules, then checks that both hold what a desktop needs and that Debian's and
# AppStream's own checkers accept them.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=a,b -DENTRIES=x,y -DAPPSTREAM_ID_PREFIX=...
#         -DAPPSTREAMCLI=... -DLINTIAN=... -DREADELF=... -DOBJDUMP=... [-DFORTIFIED=1] [-DENDBR=1]
#         -P check_package.cmake
# FORTIFIED: an optimised build, whose C library calls are fortified. ENDBR: the build has
# control-flow protection (x86-64), whose instructions are looked for.

string(REPLACE , ";" programs "${PROGRAMS}")
string(REPLACE , ";" entries "${ENTRIES}")

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(stage ${WORK_DIR}/stage)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    fail("cmake --install failed")
endif()

set(expected share/doc/czdesk/copyright share/doc/czdesk/changelog.gz
    # Startovka's helper for users without root's rights, and the polkit policy that runs it.
    libexec/czdesk/logoswap-helper share/polkit-1/actions/invalid.example.czdesk.logoswap.change-logo.policy)
set(links)
foreach(program ${programs})
    list(APPEND expected bin/${program} share/man/man1/${program}.1.gz)
    # A command with a capital answers to its name in small letters too.
    string(TOLOWER ${program} lower)
    if(NOT lower STREQUAL program)
        list(APPEND expected bin/${lower} share/man/man1/${lower}.1.gz)
        list(APPEND links bin/${lower}:${program} share/man/man1/${lower}.1.gz:${program}.1.gz)
    endif()
endforeach()
foreach(entry ${entries})
    list(APPEND expected share/applications/${entry}.desktop
                         share/metainfo/${APPSTREAM_ID_PREFIX}.${entry}.metainfo.xml)
    foreach(size 16 22 24 32 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${entry}.png)
    endforeach()
endforeach()
foreach(file ${expected})
    if(NOT EXISTS ${stage}/${file})
        fail("the install is missing ${file}")
    endif()
endforeach()

foreach(link ${links})
    string(REPLACE ":" ";" link ${link})
    list(GET link 0 file)
    list(GET link 1 target)
    file(READ_SYMLINK ${stage}/${file} actual)
    if(NOT actual STREQUAL target)
        fail("${file} is not a link to ${target} but '${actual}'")
    endif()
endforeach()

file(GLOB_RECURSE installed RELATIVE ${stage} ${stage}/*)
list(LENGTH installed installedCount)
list(LENGTH expected expectedCount)
if(NOT installedCount EQUAL expectedCount)
    list(REMOVE_ITEM installed ${expected})
    fail("the install holds files nobody asked for: ${installed}")
endif()

# The installed tree as a software centre reads it: each metainfo file under its component's
# name, its desktop entry beside it.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${stage}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    fail("appstreamcli validate-tree rejects the install:\n${out}")
endif()

# A 256 px icon really is 256 px: the PNG header's width and height.
file(READ ${stage}/share/icons/hicolor/256x256/apps/tikot.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 dimensions)
if(NOT dimensions STREQUAL "0000010000000100")
    fail("the 256 px icon has the size bytes ${dimensions}")
endif()

execute_process(COMMAND cpack -G DEB -B ${WORK_DIR}/deb --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    fail("cpack failed: ${out}")
endif()
file(GLOB debs ${WORK_DIR}/deb/*.deb)
list(LENGTH debs debCount)
if(NOT debCount EQUAL 1)
    fail("expected one .deb, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE result)
foreach(dependency libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 fonts-dejavu-core)
    if(NOT depends MATCHES "${dependency}")
        fail("the package does not depend on ${dependency}: ${depends}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE result)
foreach(file ${expected})
    if(NOT contents MATCHES "\\./usr/${file}( -> [^\n]*)?\n")
        fail("the package does not hold /usr/${file}")
    endif()
endforeach()
# Debian's checker: no error and no warning (informational tags may stay), and none of the
# tags of a binary built without Debian's hardening, informational ones included.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${debs}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    fail("lintian rejects the package:\n${out}")
endif()
if(out MATCHES "hardening-[a-z-]+")
    fail("lintian finds a binary without hardening (${CMAKE_MATCH_0}):\n${out}")
endif()

# What the hardening leaves in each program: the stack protector's failure handler and the C
# library's checked functions among its imports, and the landing pads of control-flow
# protection at the start of its functions.
foreach(program ${programs})
    set(binary ${stage}/bin/${program})
    execute_process(COMMAND ${READELF} --dyn-syms --wide ${binary} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        fail("readelf cannot read ${binary}")
    endif()
    if(NOT symbols MATCHES " UND __stack_chk_fail[@\n]")
        fail("${program} is built without the stack protector: it does not import __stack_chk_fail")
    endif()
    # A checked function's name ends in _chk (__stack_chk_fail is the protector's own).
    if(FORTIFIED AND NOT symbols MATCHES " UND __[a-z0-9_]+_chk[@\n]")
        fail("${program} is built without fortified functions: it imports no __*_chk function")
    endif()
    if(ENDBR)
        execute_process(COMMAND ${OBJDUMP} --disassemble --section=.text ${binary}
                        OUTPUT_VARIABLE code RESULT_VARIABLE result)
        string(REGEX MATCHALL "\tendbr64" pads "${code}")
        list(LENGTH pads padCount)
        if(padCount LESS 10)
            fail("${program} is built without control-flow protection: ${padCount} endbr64 in .text")
        endif()
    endif()
endforeach()

message(STATUS "lintian: ${out}")
message(STATUS "install and package hold the programs, menu entries, metadata, manual pages and icons; Depends: ${depends}")
