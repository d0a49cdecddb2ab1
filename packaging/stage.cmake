# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): what a
# package holds must not depend on the machine that made it. Folders 0755, files 0644, or
# 0755 where the owner may run them (whatever the umask gave), and every time the source date
# (SOURCE_DATE_EPOCH, which packaging/cpack_options.cmake sets), for the archives that take
# the files' own times.

cmake_minimum_required(VERSION 3.25)
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}")
    message(FATAL_ERROR "CPack staged nothing in '${stage}'")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${stage}/*")
set(touched "${stage}")
foreach(entry ${entries})
    if(IS_SYMLINK "${entry}")
        continue()
    elseif(IS_DIRECTORY "${entry}")
        file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE notExecutable)
        if(notExecutable)
            file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        else()
            file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endif()
    list(APPEND touched "${entry}")
endforeach()
file(CHMOD "${stage}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The time stamp that the linker and strip write into a Windows program's or DLL's header
# (windows/pe_time.py, where the Windows packages set CPACK_CZDESK_PE_TIME).
if(CPACK_CZDESK_PE_TIME)
    set(portable ${entries})
    list(FILTER portable INCLUDE REGEX "[.](exe|dll)$")
    if(portable)
        execute_process(COMMAND ${CPACK_CZDESK_PE_TIME} "$ENV{SOURCE_DATE_EPOCH}" ${portable}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
# touch -h: a link's own time, not its target's.
execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${touched} COMMAND_ERROR_IS_FATAL ANY)
