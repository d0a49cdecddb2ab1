# The Windows build made on Linux with MinGW-w64. Everything lands in bin/ beside the Qt and
# compiler run-time libraries, laid out as on a Windows machine, and every program the build
# or CTest starts runs under Wine through wine-run.sh.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(CZDESK_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CZDESK_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
string(REPLACE "/" "\\" CZDESK_FONT_DIR_WINDOWS ${CZDESK_FONT_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
    @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

# Qt's offscreen platform reads its fonts from one flat folder: the Linux fonts that stand in
# for the layouts' faces, the same ones the Linux build uses.
file(GLOB _czdesk_fonts
    /usr/share/fonts/truetype/liberation2/*.ttf
    /usr/share/fonts/truetype/dejavu/*.ttf)
file(MAKE_DIRECTORY ${CZDESK_FONT_DIR})
file(COPY ${_czdesk_fonts} DESTINATION ${CZDESK_FONT_DIR})

# Wine takes the Windows user's locale from the C library's locale that LANG names. Where
# the system has not generated the Czech one, it is made here, in a folder of the build's
# own that LOCPATH names, without touching the system.
set(CZDESK_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
if(NOT EXISTS ${CZDESK_LOCALE_DIR}/cs_CZ.UTF-8)
    file(MAKE_DIRECTORY ${CZDESK_LOCALE_DIR})
    execute_process(COMMAND localedef -i cs_CZ -f UTF-8 ${CZDESK_LOCALE_DIR}/cs_CZ.UTF-8
        RESULT_VARIABLE _localedef_result)
    if(NOT _localedef_result EQUAL 0)
        message(FATAL_ERROR "localedef could not make the cs_CZ.UTF-8 locale (package locales)")
    endif()
endif()

# What windeployqt would put beside the executables.
set(_qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(CZDESK_WINDOWS_RUNTIME
    ${_qt_bin}/Qt6Core.dll ${_qt_bin}/Qt6Gui.dll ${_qt_bin}/Qt6Widgets.dll)
set(CZDESK_WINDOWS_TEST_RUNTIME ${_qt_bin}/Qt6Test.dll)
set(CZDESK_WINDOWS_PLATFORMS ${_qt_plugins}/platforms/qwindows.dll)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(_path ${_path} REALPATH)
    if(NOT EXISTS ${_path})
        message(FATAL_ERROR "The cross compiler's ${dll} was not found")
    endif()
    list(APPEND CZDESK_WINDOWS_RUNTIME ${_path})
endforeach()
file(COPY ${CZDESK_WINDOWS_RUNTIME} ${CZDESK_WINDOWS_TEST_RUNTIME}
    DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(COPY ${CZDESK_WINDOWS_PLATFORMS} ${_qt_plugins}/platforms/qoffscreen.dll
    DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/platforms)
# cmake --install puts beside the programs what they load, found from their imports
# (windows/package.cmake).

# The executables as Windows sees them: GUI subsystem, icon, Tikot's version resource. Read
# on this machine with Python's PE reader, not under the emulator.
# Debian's own Python, which python3-pefile belongs to, whatever other python3 comes first on PATH.
find_program(CZDESK_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME windows_executables
    COMMAND ${CZDESK_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/tests/test_executables.py ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# A QtTest that reads what only Windows shows (native styles, owners, message boxes, system
# announcements): on Qt's windows platform, on Wine's virtual desktop (windows/tests/
# wine-desktop.sh), in a Wine prefix of these tests' own, one at a time. With DPI, once for each
# of the screen scalings listed (dots per inch: 96 is 100 %, 120 is 125 %, 144 is 150 %), each
# in a prefix of its own, as <name>_<dpi>dpi.
function(czdesk_add_windows_desktop_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DPI" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE OFF)
    target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
    # The programs' own manifest: the test sees the windows with the DPI awareness they have.
    czdesk_windows_manifest(${name} asInvoker)
    if(NOT ARG_DPI)
        set(ARG_DPI 96)
        set(suffixes "")
    else()
        list(TRANSFORM ARG_DPI APPEND dpi OUTPUT_VARIABLE suffixes)
        list(TRANSFORM suffixes PREPEND _)
    endif()
    foreach(dpi suffix IN ZIP_LISTS ARG_DPI suffixes)
        add_test(NAME ${name}${suffix}
            COMMAND ${CZDESK_WINDOWS_DIR}/tests/wine-desktop.sh ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
        set_tests_properties(${name}${suffix} PROPERTIES
            ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;CZDESK_DPI=${dpi};CZDESK_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-desktop-${dpi}"
            RESOURCE_LOCK wine_desktop
            TIMEOUT 300)
    endforeach()
endfunction()
set(CZDESK_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})

# A test run as a Czech Windows user whose regional settings have formats of their own
# (short date d.M.yyyy, time HH:mm:ss), on Qt's offscreen platform, in a Wine prefix of
# these tests' own that the fixture czech_user sets up.
set(_czdesk_czech_user LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 LOCPATH=${CZDESK_LOCALE_DIR}
    CZDESK_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-czech)
file(WRITE ${CMAKE_BINARY_DIR}/czech-user.reg
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\International]\n"
    "\"sShortDate\"=\"d.M.yyyy\"\n\"sTimeFormat\"=\"HH:mm:ss\"\n")
add_test(NAME windows_czech_user
    COMMAND ${CMAKE_COMMAND} -E env ${_czdesk_czech_user} ${CMAKE_CROSSCOMPILING_EMULATOR}
            regedit /S ${CMAKE_BINARY_DIR}/czech-user.reg)
set_tests_properties(windows_czech_user PROPERTIES FIXTURES_SETUP czech_user)
function(czdesk_windows_czech_user test)
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED czech_user
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${_czdesk_czech_user}")
endfunction()
