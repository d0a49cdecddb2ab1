# Puts beside the installed Windows executables the DLLs they load, found from their PE import
# tables and those of every DLL they bring in, and the Qt plugins given; strips the copies.
# Run by `cmake --install` (and so by CPack) after the executables are installed:
#   -DPREFIX=... -DBIN_DIR=bin -DEXECUTABLES=a.exe;b.exe -DPLUGINS=platforms/qwindows.dll=<path>
#   -DSEARCH_DIRS=... -DSYSTEM_DIR=... -DOBJDUMP=... -DSTRIP=...
# A DLL is taken from SEARCH_DIRS (Qt and the compiler's run-time libraries) when one of them
# holds it, and left to Windows when SYSTEM_DIR (Wine's own DLLs, the system the programs are
# tested on) names it or when it is an API set (api-ms-win-…, ext-ms-win-…), a name the Windows
# loader maps to a system DLL itself; a DLL neither knows stops the install. Windows matches DLL names without
# regard to case; the folders here are on a file system that does not.

cmake_minimum_required(VERSION 3.25)

function(czdesk_deploy_index dirs out)
    set(index)
    foreach(dir ${dirs})
        file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll" "${dir}/*.DLL")
        foreach(dll ${dlls})
            get_filename_component(name ${dll} NAME)
            string(TOLOWER ${name} key)
            # The first folder that holds a DLL wins, as on the search path.
            if(NOT DEFINED "czdesk_dll_${out}_${key}")
                set("czdesk_dll_${out}_${key}" ${dll} PARENT_SCOPE)
                set("czdesk_dll_${out}_${key}" ${dll})
            endif()
        endforeach()
    endforeach()
endfunction()

function(czdesk_deploy_imports file out)
    execute_process(COMMAND ${OBJDUMP} -p ${file}
                    OUTPUT_VARIABLE dump RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} cannot read ${file}: ${error}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
    set(names)
    foreach(line ${lines})
        string(REGEX REPLACE "^DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" name)
        list(APPEND names ${name})
    endforeach()
    list(REMOVE_DUPLICATES names)
    set(${out} ${names} PARENT_SCOPE)
endfunction()

set(root "$ENV{DESTDIR}${PREFIX}")
set(bin "${root}/${BIN_DIR}")

czdesk_deploy_index("${SEARCH_DIRS}" ours)
czdesk_deploy_index("${SYSTEM_DIR}" system)

# Work list of PE files whose imports are still to be read; the plugins' imports count too.
set(pending)
foreach(exe ${EXECUTABLES})
    if(NOT EXISTS "${bin}/${exe}")
        message(FATAL_ERROR "deploy: ${bin}/${exe} is not installed")
    endif()
    list(APPEND pending "${bin}/${exe}")
endforeach()
set(copied)
foreach(plugin ${PLUGINS})
    string(REGEX REPLACE "=.*" "" relative "${plugin}")
    string(REGEX REPLACE "^[^=]*=" "" source "${plugin}")
    get_filename_component(subdir "${bin}/${relative}" DIRECTORY)
    file(INSTALL DESTINATION "${subdir}" TYPE SHARED_LIBRARY FILES "${source}")
    list(APPEND copied "${bin}/${relative}")
    list(APPEND pending "${bin}/${relative}")
endforeach()

set(seen)
while(pending)
    list(POP_FRONT pending file)
    czdesk_deploy_imports(${file} imports)
    foreach(name ${imports})
        if(name IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${name})
        if(DEFINED "czdesk_dll_ours_${name}")
            set(source "${czdesk_dll_ours_${name}}")
            get_filename_component(filename "${source}" NAME)
            file(INSTALL DESTINATION "${bin}" TYPE SHARED_LIBRARY FILES "${source}")
            list(APPEND copied "${bin}/${filename}")
            list(APPEND pending "${bin}/${filename}")
        elseif(NOT DEFINED "czdesk_dll_system_${name}" AND NOT name MATCHES "^(api|ext)-ms-win-")
            get_filename_component(needer ${file} NAME)
            message(FATAL_ERROR "deploy: ${needer} needs ${name}, which neither Qt, the compiler nor Windows provides")
        endif()
    endforeach()
endwhile()

foreach(file ${copied})
    execute_process(COMMAND ${STRIP} ${file} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "deploy: ${STRIP} failed on ${file}")
    endif()
endforeach()
