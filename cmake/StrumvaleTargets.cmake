# Whether a source defines a macro before its first include: such a source
# must see the headers under that macro, so a precompiled header cannot
# serve it.
function(strumvale_defines_before_includes source result)
    file(STRINGS ${source} directives REGEX "^#[ \t]*(define|include)")
    set(first "")
    if(directives)
        list(GET directives 0 first)
    endif()
    if(first MATCHES "define")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# One static library per folder below libs/cpp, named after the folder.
# Sources are collected from the folder (and the sub-folders named in SUBDIRS)
# so that adding a class never needs an edit here.
#
#   strumvale_library(<name> [SUBDIRS dir...] [QT comp...] [DEPENDS target...])
function(strumvale_library name)
    cmake_parse_arguments(ARG "" "" "SUBDIRS;QT;DEPENDS" ${ARGN})
    set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(sub IN LISTS ARG_SUBDIRS)
        list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp
                          ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    set(qt_targets)
    foreach(comp IN LISTS ARG_QT)
        list(APPEND qt_targets Qt5::${comp})
    endforeach()
    if(NOT sources)
        # A library whose first class has not landed yet still links.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/libs/cpp)
        target_link_libraries(${name} INTERFACE ${qt_targets} ${ARG_DEPENDS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/libs/cpp>)
    target_compile_options(${name} PRIVATE ${STRUMVALE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${qt_targets} ${ARG_DEPENDS})
    # Parsing the Qt headers is a large part of compiling a source here; a
    # precompiled header does it once per library. A source that defines a
    # macro before its first include must see the headers under that macro
    # and keeps its own parsing. Sources are not compiled several to a unit
    # (a unity build): the application links only the objects it uses, so
    # that the sound and network libraries load after its first frame
    # (strumvale_load_modules_later), and a unit would bring its
    # neighbours' references to them along.
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LibraryPrecompiled.h)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
            strumvale_defines_before_includes(${source} defines_first)
            if(defines_first)
                set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()
    endforeach()
endfunction()
