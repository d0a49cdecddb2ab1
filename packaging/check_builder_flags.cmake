# Configures the sources with a builder's own hardening flags and checks that the compile lines
# keep them and add nothing of the same kind:
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=Ninja -P check_builder_flags.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{CXXFLAGS} "-D_FORTIFY_SOURCE=3 -fstack-protector-all")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring with CXXFLAGS=$ENV{CXXFLAGS} failed:\n${out}")
endif()
file(READ ${WORK_DIR}/compile_commands.json commands)
string(REGEX MATCHALL "\"command\": \"[^\n]*" lines "${commands}")
list(LENGTH lines count)
if(count EQUAL 0)
    message(FATAL_ERROR "no compile lines in ${WORK_DIR}/compile_commands.json")
endif()
foreach(line ${lines})
    if(NOT line MATCHES " -D_FORTIFY_SOURCE=3 " OR NOT line MATCHES " -fstack-protector-all ")
        message(FATAL_ERROR "a compile line lost the builder's flags: ${line}")
    endif()
    if(line MATCHES "_FORTIFY_SOURCE=[^3]|-U_FORTIFY_SOURCE|-fstack-protector-strong")
        message(FATAL_ERROR "a compile line adds ${CMAKE_MATCH_0} to the builder's flags: ${line}")
    endif()
endforeach()
message(STATUS "${count} compile lines keep -D_FORTIFY_SOURCE=3 -fstack-protector-all and add neither")
