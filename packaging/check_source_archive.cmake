# Makes the source archive with the target dist and checks that it holds the files git tracks
# at the commit checked out, each once under NAME/, and the commit's time in
# packaging/source-date:
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DGIT=... -DNAME=czdesk-x.y.z -P check_source_archive.cmake

cmake_minimum_required(VERSION 3.25)

set(archive ${BUILD_DIR}/${NAME}.tar.gz)
file(REMOVE ${archive})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target dist
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT EXISTS ${archive})
    message(FATAL_ERROR "the target dist made no ${archive}:\n${out}")
endif()
execute_process(COMMAND tar -tzf ${archive} OUTPUT_VARIABLE listed RESULT_VARIABLE result)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-tree -r --name-only HEAD OUTPUT_VARIABLE tracked)
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
list(FILTER listed EXCLUDE REGEX "/$")
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")
list(TRANSFORM tracked PREPEND ${NAME}/)
if(NOT listed STREQUAL tracked)
    set(extra ${listed})
    list(REMOVE_ITEM extra ${tracked})
    set(missing ${tracked})
    list(REMOVE_ITEM missing ${listed})
    message(FATAL_ERROR "${archive} is not the tracked files:\nextra: ${extra}\nmissing: ${missing}")
endif()

execute_process(COMMAND tar -xzOf ${archive} ${NAME}/packaging/source-date OUTPUT_VARIABLE date
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE commit
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT date STREQUAL commit)
    message(FATAL_ERROR "packaging/source-date in the archive says '${date}', the commit's time is ${commit}")
endif()
list(LENGTH listed count)
message(STATUS "${archive}: the ${count} tracked files, dated ${date}")
