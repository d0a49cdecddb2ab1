# What a Windows executable carries besides its code: the application manifest (the rights it
# asks for, the Windows versions it knows, its DPI awareness) and the version resource that
# Explorer and Task Manager show. Both come from one template each, filled in per program.

set(CZDESK_WINDOWS_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})

# The copyright line of the licence, as the version resources quote it.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CZDESK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REPLACE "(c)" "(C)" CZDESK_COPYRIGHT "${CZDESK_COPYRIGHT}")

# czdesk_windows_manifest_file(NAME LEVEL OUT): the manifest of an executable NAME that asks
# for the execution level LEVEL (asInvoker, requireAdministrator); its path in OUT.
function(czdesk_windows_manifest_file name level out)
    set(CZDESK_MANIFEST_NAME ${name})
    set(CZDESK_EXECUTION_LEVEL ${level})
    set(CZDESK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
    set(manifest ${CMAKE_BINARY_DIR}/windows-resources/${name}.manifest)
    configure_file(${CZDESK_WINDOWS_TEMPLATES}/program.manifest.in ${manifest} @ONLY)
    set(${out} ${manifest} PARENT_SCOPE)
endfunction()

# czdesk_windows_manifest(TARGET LEVEL): the manifest alone, for a test that must see the
# windows as the programs have them.
function(czdesk_windows_manifest target level)
    czdesk_windows_manifest_file(${target} ${level} manifest)
    set(rc ${CMAKE_BINARY_DIR}/windows-resources/${target}_manifest.rc)
    file(CONFIGURE OUTPUT ${rc} CONTENT "1 24 \"${manifest}\"\n")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${manifest})
    target_sources(${target} PRIVATE ${rc})
endfunction()

# czdesk_windows_program_resources(TARGET DESCRIPTION VERSION LEVEL): a program's version
# resource, named DESCRIPTION (the name users know it by) with the version text VERSION
# ("1.00", "1.0.0"), and its manifest with the execution level LEVEL.
function(czdesk_windows_program_resources target description version level)
    czdesk_windows_manifest_file(${target} ${level} CZDESK_RC_MANIFEST)
    # The numeric version has four parts: "1.00" is 1.0.0.0.
    string(REGEX MATCHALL "[0-9]+" parts "${version}")
    list(TRANSFORM parts REPLACE "^0+([0-9])" "\\1")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    string(JOIN , CZDESK_RC_VERSION_COMMAS ${parts})
    set(CZDESK_RC_VERSION_TEXT ${version})
    set(CZDESK_RC_DESCRIPTION ${description})
    set(CZDESK_RC_EXECUTABLE ${target})
    set(CZDESK_RC_COMPANY ${CZDESK_VENDOR})
    set(CZDESK_RC_COPYRIGHT ${CZDESK_COPYRIGHT})
    set(rc ${CMAKE_BINARY_DIR}/windows-resources/${target}.rc)
    configure_file(${CZDESK_WINDOWS_TEMPLATES}/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${CZDESK_RC_MANIFEST})
    target_sources(${target} PRIVATE ${rc})
endfunction()
