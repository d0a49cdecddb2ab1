# Read by CPack for each package it makes (CPACK_PROJECT_CONFIG_FILE). The time every package
# records for its files: SOURCE_DATE_EPOCH as the builder sets it (now, or when the build was
# configured), else the time of the commit checked out, else that of the commit a source
# archive was made from (packaging/source-date, which git archive fills in).

cmake_minimum_required(VERSION 3.25)

# Only the source package names the folders it packs.
if(CPACK_INSTALLED_DIRECTORIES)
    message(FATAL_ERROR "the source archive is made by the target dist: cmake --build <build folder> --target dist")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(epoch "${CPACK_CZDESK_SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$" AND CPACK_CZDESK_GIT
       AND EXISTS "${CPACK_CZDESK_SOURCE_DIR}/.git")
        execute_process(COMMAND "${CPACK_CZDESK_GIT}" -C "${CPACK_CZDESK_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        file(STRINGS "${CPACK_CZDESK_SOURCE_DIR}/packaging/source-date" epoch LIMIT_COUNT 1)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no time for the package's files: set SOURCE_DATE_EPOCH (this is neither a git checkout, with git installed, nor a source archive)")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
