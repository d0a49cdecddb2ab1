# The Windows packages, from the same install rules as the Debian package: an installer
# (CPack's NSIS generator with the template beside this file) and a portable ZIP archive.
# Included by packaging/CMakeLists.txt after the executables' install rules, with
# PACKAGED_PROGRAMS and PACKAGED_ENTRIES set.

# After the executables: the DLLs they import, found by windows/deploy.cmake, and the one Qt
# plugin a Widgets program needs whatever it shows, the Windows platform. The programs load
# no other plugin: their style is the Windows style built into Qt Widgets, their pictures and
# icons are drawn by the programs or carried as resources.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
                OUTPUT_VARIABLE _czdesk_search RESULT_VARIABLE _czdesk_result)
if(NOT _czdesk_result EQUAL 0 OR NOT _czdesk_search MATCHES "\nlibraries: =([^\n]*)")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -print-search-dirs names no library folders")
endif()
string(REPLACE ":" ";" _czdesk_compiler_dirs "${CMAKE_MATCH_1}")
set(CZDESK_DEPLOY_SEARCH_DIRS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(_dir ${_czdesk_compiler_dirs})
    if(IS_DIRECTORY ${_dir})
        get_filename_component(_dir ${_dir} REALPATH)
        list(APPEND CZDESK_DEPLOY_SEARCH_DIRS ${_dir})
    endif()
endforeach()
list(REMOVE_DUPLICATES CZDESK_DEPLOY_SEARCH_DIRS)
# The DLLs Windows itself provides, as named by the Wine the programs are tested on.
find_path(CZDESK_WINDOWS_SYSTEM_DIR kernel32.dll
    PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(NOT CMAKE_OBJDUMP OR NOT CMAKE_STRIP)
    message(FATAL_ERROR "the cross tool chain's objdump and strip were not found")
endif()

set(_czdesk_executables)
foreach(_program ${PACKAGED_PROGRAMS})
    list(APPEND _czdesk_executables $<TARGET_FILE_NAME:${_program}>)
endforeach()
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
    \"-DPREFIX=\${CMAKE_INSTALL_PREFIX}\" -DBIN_DIR=${CMAKE_INSTALL_BINDIR}
    \"-DEXECUTABLES=${_czdesk_executables}\"
    \"-DPLUGINS=platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\"
    \"-DSEARCH_DIRS=${CZDESK_DEPLOY_SEARCH_DIRS}\" \"-DSYSTEM_DIR=${CZDESK_WINDOWS_SYSTEM_DIR}\"
    \"-DOBJDUMP=${CMAKE_OBJDUMP}\" \"-DSTRIP=${CMAKE_STRIP}\"
    -P \"${CMAKE_CURRENT_LIST_DIR}/deploy.cmake\"
    COMMAND_ERROR_IS_FATAL ANY)")

# What may not be separated from the DLLs, beside the programs: the programs' own licence; from
# the Qt build (windows/qt-mingw.sh), the licences of Qt and of the libraries built into it, the
# patch and the note of the exact source; and the Debian copyright files of the packages whose
# MinGW-w64 run-time libraries are copied (libstdc++ and libgcc with the GCC run-time library
# exception, winpthreads).
set(CZDESK_QT_NOTICES ${QT6_INSTALL_PREFIX}/notices)
if(NOT EXISTS ${CZDESK_QT_NOTICES}/SOURCE.txt)
    message(FATAL_ERROR "${QT6_INSTALL_PREFIX} has no licence texts in notices/ (windows/qt-mingw.sh adds them)")
endif()
file(GLOB _czdesk_qt_licences ${CZDESK_QT_NOTICES}/*.txt)
list(REMOVE_ITEM _czdesk_qt_licences ${CZDESK_QT_NOTICES}/SOURCE.txt)
file(GLOB _czdesk_qt_patches ${CZDESK_QT_NOTICES}/*.patch)
# The top folder shows the programs' folder, the read-me and the programs' licence; what goes
# with the libraries' licences, the note of Qt's source and its patch, is in licences\.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CZDESK_QT_NOTICES}/SOURCE.txt DESTINATION licences RENAME Qt-SOURCE.txt)
install(FILES ${_czdesk_qt_patches} ${_czdesk_qt_licences} DESTINATION licences)
set(_czdesk_runtime_packages)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(_path ${_path} REALPATH)
    execute_process(COMMAND dpkg-query -S ${_path} OUTPUT_VARIABLE _owner RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0 OR NOT _owner MATCHES "^([^:,]+)")
        message(FATAL_ERROR "no Debian package owns ${_path}, the run-time library ${_dll}")
    endif()
    list(APPEND _czdesk_runtime_packages ${CMAKE_MATCH_1})
endforeach()
list(REMOVE_DUPLICATES _czdesk_runtime_packages)
foreach(_package ${_czdesk_runtime_packages})
    # The copyright of a package whose documentation folder is a link to another's.
    get_filename_component(_copyright /usr/share/doc/${_package}/copyright REALPATH)
    if(NOT EXISTS ${_copyright})
        message(FATAL_ERROR "${_package} has no /usr/share/doc/${_package}/copyright")
    endif()
    install(FILES ${_copyright} DESTINATION licences RENAME ${_package}-copyright.txt)
endforeach()

# The installer's licence page: the programs' licence and where the others are. NSIS reads a
# text file as UTF-8 when it starts with the byte order mark the template carries.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE CZDESK_LICENSE_TEXT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/licence-page.txt.in ${CMAKE_CURRENT_BINARY_DIR}/licence-page.txt @ONLY)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/licence-page.txt)

# Start-menu shortcuts: each program under the name of its desktop menu entry, with that
# entry's Czech comment as the shortcut's description, or the Windows text below where the
# entry's comment speaks of Linux.
set(_czdesk_windows_comment_startovka
    "Zapíše jeden ze dvou vestavěných obrázků jako úvodní logo Windows C:\\logo.sys, nebo jej smaže. Při spuštění si vyžádá práva správce")
set(_czdesk_create)
set(_czdesk_delete)
foreach(_program _entry IN ZIP_LISTS PACKAGED_PROGRAMS PACKAGED_ENTRIES)
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/desktop/${_entry}.desktop _name REGEX "^Name=" ENCODING UTF-8)
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/desktop/${_entry}.desktop _comment REGEX "^Comment\\[cs\\]=" ENCODING UTF-8)
    string(REGEX REPLACE "^Name=" "" _name "${_name}")
    string(REGEX REPLACE "^Comment\\[cs\\]=" "" _comment "${_comment}")
    # A desktop entry writes a backslash twice.
    string(REPLACE "\\\\" "\\" _comment "${_comment}")
    if(DEFINED _czdesk_windows_comment_${_entry})
        set(_comment "${_czdesk_windows_comment_${_entry}}")
    endif()
    set(_exe "$INSTDIR\\${CMAKE_INSTALL_BINDIR}\\${_program}.exe")
    string(APPEND _czdesk_create
        "  CreateShortCut \"$SMPROGRAMS\\${_name}.lnk\" \"${_exe}\" \"\" \"${_exe}\" 0 SW_SHOWNORMAL \"\" \"${_comment}\"\n")
    string(APPEND _czdesk_delete "  Delete \"$SMPROGRAMS\\${_name}.lnk\"\n")
endforeach()
list(GET PACKAGED_PROGRAMS 0 _czdesk_first)

# A short read-me in Czech beside the programs: which file is which program and what each
# needs. Written with a byte order mark and CR LF line ends, which every Notepad reads as
# UTF-8 text.
file(READ ${CMAKE_CURRENT_LIST_DIR}/README.txt _czdesk_readme)
string(REPLACE "\n" "\r\n" _czdesk_readme "${_czdesk_readme}")
string(ASCII 239 187 191 _czdesk_bom)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/README.txt CONTENT "${_czdesk_bom}${_czdesk_readme}" @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_VENDOR ${CZDESK_VENDOR})
# The installer's own version resource.
set(CPACK_CZDESK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CPACK_CZDESK_COPYRIGHT "${CZDESK_COPYRIGHT}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY czdesk)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY czdesk)
set(CPACK_NSIS_PACKAGE_NAME "Startovka, Zorivka, korbel a Tikot")
set(CPACK_NSIS_DISPLAY_NAME "Startovka, Zorivka, korbel a Tikot")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\${_czdesk_first}.exe")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "${_czdesk_create}")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "${_czdesk_delete}")
# The installer's script is compiled a second time as the program that writes the
# uninstaller, which runs under Wine while the installer is made (windows/NSIS.template.in).
find_program(CZDESK_MAKENSIS makensis REQUIRED)
set(CPACK_CZDESK_MAKENSIS ${CZDESK_MAKENSIS})
set(CPACK_CZDESK_WINE ${CMAKE_CROSSCOMPILING_EMULATOR})
# The packages' programs and DLLs carry the source date as their header's time stamp, as the
# other files do (packaging/stage.cmake).
find_program(CZDESK_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(CPACK_CZDESK_PE_TIME ${CZDESK_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/pe_time.py)
# The template is found on CPack's module path.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
# The values reach the NSIS script as written, backslashes and line breaks included.
set(CPACK_VERBATIM_VARIABLES ON)

# Builds both packages into the build folder and tries them under Wine: a silent install, each
# program started, the uninstall; the archive unpacked and each program started from it.
add_test(NAME windows_packages COMMAND ${CMAKE_CURRENT_LIST_DIR}/tests/packages.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_packages PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

# Two cross builds in two folders give the same portable archive (the installer holds NSIS's
# own time stamps).
add_test(NAME windows_reproducible
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/reproducible
                 -DGENERATOR=${CMAKE_GENERATOR} -DPACKAGE=ZIP
                 -P ${PROJECT_SOURCE_DIR}/packaging/check_reproducible.cmake)
set_tests_properties(windows_reproducible PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE)
