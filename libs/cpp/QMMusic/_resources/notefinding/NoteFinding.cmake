# The note-finding pages' names and side pictures. NoteFindingPages.csv is
# the one table: the pages compile it in through a generated .inc
# (<QMMusic/NoteFindingPageTable.inc>), and the side-picture generator
# (tools/sidepictures) draws the two pictures of each row under the file
# names of its resource paths. An empty staffName keeps the staff's own name.
set(nf_csv ${CMAKE_CURRENT_LIST_DIR}/NoteFindingPages.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nf_csv})
file(STRINGS ${nf_csv} nf_lines)
list(POP_FRONT nf_lines nf_header)
if(NOT nf_header STREQUAL "instrument,staffName,rightPicture,leftPicture,rightLabel,leftLabel,mainPageName")
    message(FATAL_ERROR "NoteFindingPages.csv: unexpected header \"${nf_header}\"")
endif()
set(nf_inc "// Made by the build from _resources/notefinding/NoteFindingPages.csv; edit that file instead.\n")
set(nf_dir ${CMAKE_CURRENT_BINARY_DIR}/SidePictures)
set(nf_files)
set(nf_names)
foreach(line IN LISTS nf_lines)
    if(line STREQUAL "")
        continue()
    endif()
    string(REPLACE "," ";" cells "${line}")
    list(LENGTH cells ncells)
    if(NOT ncells EQUAL 7)
        message(FATAL_ERROR "NoteFindingPages.csv: \"${line}\" does not have 7 fields")
    endif()
    list(GET cells 1 staff)
    if(staff STREQUAL "")
        set(staff_cell "nullptr")
    else()
        set(staff_cell "\"${staff}\"")
    endif()
    list(GET cells 0 instrument)
    list(GET cells 2 right)
    list(GET cells 3 left)
    list(GET cells 4 right_label)
    list(GET cells 5 left_label)
    list(GET cells 6 main_page)
    string(APPEND nf_inc "{\"${instrument}\", ${staff_cell}, \"${right}\", \"${left}\", \"${right_label}\", "
                         "\"${left_label}\", \"${main_page}\"},\n")
    foreach(path ${right} ${left})
        if(NOT path MATCHES "^:/[a-z]+\\.(jpg|png)$")
            message(FATAL_ERROR "NoteFindingPages.csv: \"${path}\" is not a top-level picture resource")
        endif()
        string(SUBSTRING ${path} 2 -1 name)
        list(APPEND nf_files ${nf_dir}/${name})
        list(APPEND nf_names ${name})
    endforeach()
endforeach()
strumvale_write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/generated/QMMusic/NoteFindingPageTable.inc "${nf_inc}")

add_custom_command(OUTPUT ${nf_files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:sidepictures> ${nf_csv} ${nf_dir}
    DEPENDS ${nf_csv} sidepictures
    COMMENT "Drawing the note-finding pages' side pictures"
    VERBATIM)
strumvale_add_resources(QMMusicSidePictures PREFIX "" FILES ${nf_files} ALIASES ${nf_names})
strumvale_use_resources(QMMusic QMMusicSidePictures)
