# Builds the sources twice, in two folders of different names and under different umasks,
# without SOURCE_DATE_EPOCH, and checks that the two packages are the same bytes:
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DGENERATOR=Ninja -DPACKAGE=DEB|ZIP
#         -P check_reproducible.cmake
# The builds are configured as BUILD_DIR is for a cross build (its tool chain and host Qt).
# On a difference it names the files that differ.

cmake_minimum_required(VERSION 3.25)

unset(ENV{SOURCE_DATE_EPOCH})
set(options -DCMAKE_BUILD_TYPE=Release)
file(STRINGS ${BUILD_DIR}/CMakeCache.txt cross
     REGEX "^(CMAKE_TOOLCHAIN_FILE|QT_CHAINLOAD_TOOLCHAIN_FILE|QT_HOST_PATH|QT_HOST_PATH_CMAKE_DIR):[A-Z]+=")
foreach(setting ${cross})
    string(REGEX REPLACE "^([A-Z_]+):[A-Z]+=" "-D\\1=" setting "${setting}")
    list(APPEND options "${setting}")
endforeach()
string(TOLOWER ${PACKAGE} extension)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(debs)
set(folders one the-second-build)
set(umasks 022 077)
foreach(folder umask IN ZIP_LISTS folders umasks)
    set(build ${WORK_DIR}/${folder})
    message(STATUS "building in ${build} under umask ${umask}")
    execute_process(
        COMMAND sh -c "umask ${umask} && b=\"$1\" cmake=\"$2\" source=\"$3\" generator=\"$4\" cpack=\"$5\" && shift 5 && \"$cmake\" -S \"$source\" -B \"$b\" -G \"$generator\" \"$@\" >\"$b.log\" 2>&1 && \"$cmake\" --build \"$b\" -j 8 >>\"$b.log\" 2>&1 && cd \"$b\" && \"$cpack\" -G ${PACKAGE} >>\"$b.log\" 2>&1"
                sh ${build} ${CMAKE_COMMAND} ${SOURCE_DIR} ${GENERATOR} ${CMAKE_CPACK_COMMAND} ${options}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        file(READ ${build}.log log)
        message(FATAL_ERROR "the build in ${build} failed:\n${log}")
    endif()
    file(GLOB deb ${build}/*.${extension})
    list(LENGTH deb count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one .${extension} in ${build}, found: ${deb}")
    endif()
    list(APPEND debs ${deb})
endforeach()

list(GET debs 0 first)
list(GET debs 1 second)
file(SHA256 ${first} firstHash)
file(SHA256 ${second} secondHash)
if(NOT firstHash STREQUAL secondHash)
    # Which parts differ: the listing (modes, owners, times) and each file's bytes.
    set(differences)
    foreach(deb ${debs})
        get_filename_component(folder ${deb} DIRECTORY)
        if(PACKAGE STREQUAL DEB)
            execute_process(COMMAND dpkg-deb -R ${deb} ${folder}/unpacked)
            execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb} COMMAND tar -tv --full-time
                            OUTPUT_FILE ${folder}/listing.txt)
        else()
            file(ARCHIVE_EXTRACT INPUT ${deb} DESTINATION ${folder}/unpacked)
            execute_process(COMMAND ${CMAKE_COMMAND} -E tar tvf ${deb} OUTPUT_FILE ${folder}/listing.txt)
        endif()
    endforeach()
    execute_process(COMMAND diff ${WORK_DIR}/one/listing.txt ${WORK_DIR}/the-second-build/listing.txt
                    OUTPUT_VARIABLE listing)
    execute_process(COMMAND diff -rq ${WORK_DIR}/one/unpacked ${WORK_DIR}/the-second-build/unpacked
                    OUTPUT_VARIABLE files)
    message(FATAL_ERROR "the two builds' packages differ:\n${first}\n${second}\n"
                        "listing:\n${listing}\nfiles:\n${files}")
endif()
get_filename_component(name ${first} NAME)
message(STATUS "both builds give the same ${name} (SHA-256 ${firstHash})")
