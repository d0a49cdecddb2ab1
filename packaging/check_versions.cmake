# Every copy of the version agrees with the project's (the top-level CMakeLists.txt):
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DVERSION=x.y.z -P check_versions.cmake
# The sources: NEWS.md, the Debian changelog and the AppStream releases start with an entry for
# it, all of one date. What the build made: the manual pages' headers, the metainfo files, the
# Windows version resources (Tikot's own file keeps the version 1.00 it has always shown) and the
# package names CPack will give.

cmake_minimum_required(VERSION 3.25)

set(failures)
macro(check what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        list(APPEND failures "${what}: '${actual}', not '${expected}'")
    endif()
endmacro()

file(STRINGS ${SOURCE_DIR}/NEWS.md heading REGEX "^## " LIMIT_COUNT 1)
string(REGEX MATCH "^## ([^ ]+) \\(([0-9-]+)\\)" heading "${heading}")
check("the newest version in NEWS.md" "${CMAKE_MATCH_1}" "${VERSION}")
set(date "${CMAKE_MATCH_2}")

file(STRINGS ${SOURCE_DIR}/packaging/deb/changelog first LIMIT_COUNT 1)
string(REGEX MATCH "^czdesk \\(([^)]+)\\)" first "${first}")
check("the newest version in the Debian changelog" "${CMAKE_MATCH_1}" "${VERSION}")
file(STRINGS ${SOURCE_DIR}/packaging/deb/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "  (.*)$" trailer "${trailer}")
execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%F OUTPUT_VARIABLE changelogDate
                OUTPUT_STRIP_TRAILING_WHITESPACE)
check("the date of the newest Debian changelog entry" "${changelogDate}" "${date}")

file(READ ${SOURCE_DIR}/packaging/desktop/releases.xml releases)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" release "${releases}")
check("the newest AppStream release" "${CMAKE_MATCH_1}" "${VERSION}")
check("the date of the newest AppStream release" "${CMAKE_MATCH_2}" "${date}")

file(GLOB pages ${BUILD_DIR}/packaging/man/*.1)
foreach(page ${pages})
    file(STRINGS ${page} header REGEX "^\\.TH " LIMIT_COUNT 1)
    string(REGEX MATCH "^\\.TH [^ ]+ 1 ([^ ]+) \"czdesk ([^\"]+)\"" header "${header}")
    get_filename_component(name ${page} NAME)
    check("the version in the header of ${name}" "${CMAKE_MATCH_2}" "${VERSION}")
    check("the date in the header of ${name}" "${CMAKE_MATCH_1}" "${date}")
endforeach()

file(GLOB metainfos ${BUILD_DIR}/packaging/metainfo/*.metainfo.xml)
foreach(metainfo ${metainfos})
    file(READ ${metainfo} text)
    string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${text}")
    get_filename_component(name ${metainfo} NAME)
    check("the newest release in ${name}" "${CMAKE_MATCH_1}" "${VERSION}")
endforeach()

string(REGEX MATCHALL "[0-9]+" parts "${VERSION}")
string(JOIN , commas ${parts} 0)
file(GLOB resources ${BUILD_DIR}/windows-resources/*.rc)
foreach(rc ${resources})
    get_filename_component(name ${rc} NAME_WE)
    file(READ ${rc} text)
    if(NOT text MATCHES "\nFILEVERSION ([0-9,]+)")
        continue() # an icon's or a manifest's resource
    endif()
    set(fixed ${CMAKE_MATCH_1})
    string(REGEX MATCH "VALUE \"FileVersion\", \"([^\"\\]*)" text "${text}")
    if(name STREQUAL "Tikot")
        check("Tikot's file version" "${fixed} ${CMAKE_MATCH_1}" "1,0,0,0 1.00")
    else()
        check("the file version of ${name}" "${fixed} ${CMAKE_MATCH_1}" "${commas} ${VERSION}")
    endif()
endforeach()

if(EXISTS ${BUILD_DIR}/CPackConfig.cmake)
    include(${BUILD_DIR}/CPackConfig.cmake)
    check("the package version" "${CPACK_PACKAGE_VERSION}" "${VERSION}")
    if(DEFINED CPACK_CZDESK_VERSION_QUAD)
        check("the installer's own version" "${CPACK_CZDESK_VERSION_QUAD}" "${VERSION}.0")
    endif()
endif()

if(NOT pages AND NOT resources)
    list(APPEND failures "the build made neither manual pages nor Windows resources: is ${BUILD_DIR} a build folder?")
endif()
if(failures)
    string(REPLACE ";" "\n  " failures "${failures}")
    message(FATAL_ERROR "copies of the version disagree with ${VERSION}:\n  ${failures}")
endif()
message(STATUS "NEWS.md, the changelog, the releases and what the build made name ${VERSION} of ${date}")
