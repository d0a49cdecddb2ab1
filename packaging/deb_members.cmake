# Run by CPack on the packages it made (CPACK_POST_BUILD_SCRIPTS). CPack gives the three
# members of a Debian package the modes its umask gave their files (0600 under umask 077); they
# are packed again in the same order, deterministically (ar D: mode 0644, owner 0, time 0), so
# that the package's bytes do not depend on the machine that made it.

cmake_minimum_required(VERSION 3.25)

foreach(package ${CPACK_PACKAGE_FILES})
    if(NOT package MATCHES "[.]deb$")
        continue()
    endif()
    set(work "${package}.members")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}")
    execute_process(COMMAND "${CPACK_CZDESK_AR}" t "${package}"
                    OUTPUT_VARIABLE members OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" members "${members}")
    execute_process(COMMAND "${CPACK_CZDESK_AR}" x "${package}" WORKING_DIRECTORY "${work}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${package}")
    execute_process(COMMAND "${CPACK_CZDESK_AR}" rcD "${package}" ${members} WORKING_DIRECTORY "${work}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(REMOVE_RECURSE "${work}")
endforeach()
