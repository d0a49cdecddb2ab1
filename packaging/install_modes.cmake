# The last install rule (install(SCRIPT) at the end of the top-level CMakeLists.txt). CMake
# creates the folders on the way to an installed file with the installer's umask, whatever
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS says; under a strict one (027, 077) they would
# hide everything in them, other packages' files too, from other users. Every folder between
# the prefix (or the DESTDIR) and an installed file is given read and search rights for all;
# nothing else of a folder's mode is changed, and nothing above the prefix is touched.

cmake_minimum_required(VERSION 3.25)

# The installed files are listed without the DESTDIR.
set(destdir "$ENV{DESTDIR}")
if(destdir STREQUAL "")
    get_filename_component(top "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
else()
    get_filename_component(top "${destdir}" ABSOLUTE)
    string(REGEX REPLACE "/$" "" destdir "${destdir}")
endif()
set(folders)
foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
    get_filename_component(folder "${destdir}${file}" DIRECTORY)
    get_filename_component(folder "${folder}" ABSOLUTE)
    while(NOT folder STREQUAL top AND NOT folder IN_LIST folders)
        string(FIND "${folder}" "${top}/" at)
        if(NOT at EQUAL 0)
            break()
        endif()
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
if(folders)
    execute_process(COMMAND chmod go+rx ${folders} COMMAND_ERROR_IS_FATAL ANY)
endif()
