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
    # precompiled header does it once. Of the Qt modules the header reads
    # only whether Qt Widgets (and with it Qt Gui) is there, so every library
    # with widgets shares one. gcc takes it only where every macro it was
    # built with is defined, so its host has Qt Widgets alone; gcc checks
    # that it fits each library (-Winvalid-pch). A source that defines a
    # macro before its first include must see the headers under that macro
    # and keeps its own parsing. Sources are not compiled several to a unit
    # (a unity build): the application links only the objects it uses, so
    # that the sound and network libraries load after its first frame
    # (strumvale_load_modules_later), and a unit would bring its
    # neighbours' references to them along.
    if("Widgets" IN_LIST ARG_QT)
        set(host strumvale_library_pch_widgets)
        if(NOT TARGET ${host})
            add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/LibraryPrecompiled.cpp)
            set_target_properties(${host} PROPERTIES AUTOMOC OFF)
            target_link_libraries(${host} PRIVATE Qt5::Widgets)
            target_compile_options(${host} PRIVATE ${STRUMVALE_WARNINGS})
            target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LibraryPrecompiled.h)
        endif()
        target_precompile_headers(${name} REUSE_FROM ${host})
    else()
        target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LibraryPrecompiled.h)
    endif()
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
            strumvale_defines_before_includes(${source} defines_first)
            if(defines_first)
                set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()
    endforeach()
endfunction()

# Client libraries found through pkg-config, as the imported target
# PkgConfig::<prefix>. libpulse asks for -D_REENTRANT, an old synonym for a
# POSIX level that g++ (always _GNU_SOURCE) exceeds anyway; it is left out,
# so that what links these compiles with the flags of the rest and shares
# their precompiled headers.
#
#   strumvale_pkg_modules(<prefix> <module>...)
function(strumvale_pkg_modules prefix)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${ARGN})
    get_target_property(options PkgConfig::${prefix} INTERFACE_COMPILE_OPTIONS)
    if(options)
        list(REMOVE_ITEM options -D_REENTRANT)
        set_target_properties(PkgConfig::${prefix} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
    endif()
endfunction()
