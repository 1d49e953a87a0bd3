# Data files the program needs are produced at build time from sources kept in
# the repository. Pictures are drawn as SVG and rendered to PNG by the
# svgrender tool; compiled-in resources are packed by rcc into an object
# file that every program using them links whole, so that their registration
# survives static linking.

# Writes a file only when its content changes, so rebuilds stay incremental.
function(strumvale_write_if_changed path content)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${content}")
endfunction()

# strumvale_add_resources(<name> PREFIX <prefix> FILES <file>... ALIASES <alias>...
#                         [DEPENDS <target-or-file>...])
# Packs the files (absolute paths, possibly generated) under ":/<prefix>/<alias>"
# into the object library <name>. Link it with strumvale_use_resources().
function(strumvale_add_resources name)
    cmake_parse_arguments(ARG "" "PREFIX" "FILES;ALIASES;DEPENDS" ${ARGN})
    list(LENGTH ARG_FILES nfiles)
    list(LENGTH ARG_ALIASES naliases)
    if(NOT nfiles EQUAL naliases)
        message(FATAL_ERROR "strumvale_add_resources(${name}): FILES and ALIASES differ in length")
    endif()
    set(qrc "<RCC>\n  <qresource prefix=\"/${ARG_PREFIX}\">\n")
    if(nfiles GREATER 0)
        math(EXPR last "${nfiles} - 1")
        foreach(i RANGE ${last})
            list(GET ARG_FILES ${i} f)
            list(GET ARG_ALIASES ${i} a)
            string(APPEND qrc "    <file alias=\"${a}\">${f}</file>\n")
        endforeach()
    endif()
    string(APPEND qrc "  </qresource>\n</RCC>\n")
    set(qrc_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
    strumvale_write_if_changed(${qrc_file} "${qrc}")
    set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
    if(nfiles EQUAL 0)
        # Nothing to pack: rcc's plain output is a few empty functions.
        add_custom_command(OUTPUT ${cpp}
            COMMAND Qt5::rcc --name ${name} --output ${cpp} ${qrc_file}
            DEPENDS ${qrc_file} ${ARG_DEPENDS}
            COMMENT "Packing resources ${name}"
            VERBATIM)
        add_library(${name}_index OBJECT ${cpp})
        set_target_properties(${name}_index PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
        target_link_libraries(${name}_index PRIVATE Qt5::Core)
        add_custom_target(${name} DEPENDS ${name}_index)
        set_target_properties(${name} PROPERTIES STRUMVALE_RESOURCE_OBJECT $<TARGET_OBJECTS:${name}_index>)
        return()
    endif()
    # Written out as C++ the pictures and sounds would be megabytes of
    # numbers for the compiler to read. rcc's two passes avoid that: the first
    # writes the registration code around a placeholder array, which compiles
    # in a blink with the build's own flags; the second copies the data into
    # the placeholder of the compiled object.
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt5::rcc --name ${name} --pass 1 --output ${cpp} ${qrc_file}
        DEPENDS ${qrc_file} ${ARG_FILES} ${ARG_DEPENDS}
        COMMENT "Indexing resources ${name}"
        VERBATIM)
    add_library(${name}_index OBJECT ${cpp})
    set_target_properties(${name}_index PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_link_libraries(${name}_index PRIVATE Qt5::Core)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}${CMAKE_CXX_OUTPUT_EXTENSION})
    add_custom_command(OUTPUT ${obj}
        COMMAND Qt5::rcc --name ${name} --pass 2 --temp $<TARGET_OBJECTS:${name}_index> --output ${obj}
                ${qrc_file}
        DEPENDS ${name}_index $<TARGET_OBJECTS:${name}_index> ${qrc_file} ${ARG_FILES}
        COMMENT "Packing resources ${name}"
        VERBATIM)
    add_custom_target(${name} DEPENDS ${obj})
    set_target_properties(${name} PROPERTIES STRUMVALE_RESOURCE_OBJECT ${obj})
endfunction()

# strumvale_render_svgs(<out-var> SOURCE_DIR <dir> OUTPUT_DIR <dir> FILES <rel.svg>...)
# Renders each SVG (relative to SOURCE_DIR) to a PNG of the drawing's own size
# at the same relative place below OUTPUT_DIR; returns the PNG paths.
function(strumvale_render_svgs out)
    cmake_parse_arguments(ARG "" "SOURCE_DIR;OUTPUT_DIR" "FILES" ${ARGN})
    set(pngs)
    foreach(rel IN LISTS ARG_FILES)
        string(REGEX REPLACE "\\.svg$" ".png" relpng "${rel}")
        set(png ${ARG_OUTPUT_DIR}/${relpng})
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                    $<TARGET_FILE:svgrender> ${ARG_SOURCE_DIR}/${rel} ${png}
            DEPENDS ${ARG_SOURCE_DIR}/${rel} svgrender
            VERBATIM)
        list(APPEND pngs ${png})
    endforeach()
    set(${out} ${pngs} PARENT_SCOPE)
endfunction()

# strumvale_svg_resources(<name> PREFIX <prefix> SOURCE_DIR <dir> FILES <rel.svg>...)
# Renders the drawings and packs them as ":/<prefix>/<rel>.png".
function(strumvale_svg_resources name)
    cmake_parse_arguments(ARG "" "PREFIX;SOURCE_DIR" "FILES" ${ARGN})
    strumvale_render_svgs(pngs SOURCE_DIR ${ARG_SOURCE_DIR}
        OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name} FILES ${ARG_FILES})
    set(aliases)
    foreach(rel IN LISTS ARG_FILES)
        string(REGEX REPLACE "\\.svg$" ".png" relpng "${rel}")
        list(APPEND aliases ${relpng})
    endforeach()
    strumvale_add_resources(${name} PREFIX "${ARG_PREFIX}" FILES ${pngs} ALIASES ${aliases})
endfunction()

# strumvale_use_resources(<target> <resource-lib>...)
# Every program that links <target> gets the resources' objects linked in.
function(strumvale_use_resources target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(scope PRIVATE)
    else()
        set(scope INTERFACE)
    endif()
    foreach(res IN LISTS ARGN)
        # Looked up when the build is generated: a program may name resources
        # defined further on. An object file on the link line is linked whole.
        target_link_libraries(${target} ${scope} $<TARGET_PROPERTY:${res},STRUMVALE_RESOURCE_OBJECT>)
        add_dependencies(${target} ${res})
    endforeach()
endfunction()
