# The instrument boards' tables and pictures. Each board's table is one CSV in
# this folder: the board compiles it in through a generated .inc, the picture
# generator (tools/boardpictures) draws from it, and the tests read it.
#
#   strumvale_string_board(<Word>)
#       <Word>.csv: "note,x,y,string,fret", one reference point per row in the
#       order the board tests them; string 1 is the top row of the picture,
#       fret 0 the open string, -1 a point past the last fret. The fret is
#       the place a point lies at, counted from the nut on every string, so a
#       string that starts further up the neck (a banjo's fifth) has no fret
#       0 and begins at its own.
#       Makes <QMMusic/<Word>BoardTable.inc> ({"note", x, y} per row), the
#       board picture ":/<Word>_0@2x.jpg" and one overlay per note,
#       ":/<Word>_<file name note>@2x.png".
#   strumvale_keyboard_board(<Word>)
#       <Word>.csv: "key,n,lowFrom,lowTo,upFrom,upTo", the keys' x intervals
#       in the two bands (black keys leave the lower band empty).
#       Makes <QMMusic/<Word>BoardTable.inc> ({"key", n, lowFrom, lowTo,
#       upFrom, upTo} per row, -1 for an empty field), ":/<Word>_0@2x.jpg" and
#       ":/<Word>_<n>.png" per key.
#   strumvale_board_resources(<name>)
#       Packs every board picture made so far into the resource object
#       library <name>.
#
# Each board's pictures are one build step of their own, so boards are drawn
# in parallel.

set(STRUMVALE_BOARDS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(_strumvale_board_table word fields out_rows)
    set(csv ${STRUMVALE_BOARDS_DIR}/${word}.csv)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${csv})
    file(STRINGS ${csv} lines)
    list(POP_FRONT lines header)
    string(REPLACE "," ";" header_fields "${header}")
    if(NOT header_fields STREQUAL fields)
        message(FATAL_ERROR "${word}.csv: the first line must be \"${fields}\"")
    endif()
    list(LENGTH fields nfields)
    set(rows)
    set(inc "// Made by the build from boards/${word}.csv; edit that file instead.\n")
    foreach(line IN LISTS lines)
        if(line STREQUAL "")
            continue()
        endif()
        string(REPLACE "," ";" cells "${line}")
        list(LENGTH cells ncells)
        if(NOT ncells EQUAL nfields)
            message(FATAL_ERROR "${word}.csv: \"${line}\" does not have ${nfields} fields")
        endif()
        list(GET cells 0 note)
        if(NOT note MATCHES "^[A-G][0-9]#?$")
            message(FATAL_ERROR "${word}.csv: \"${note}\" is not a board note")
        endif()
        list(SUBLIST cells 1 -1 numbers)
        set(values)
        foreach(v IN LISTS numbers)
            if(v STREQUAL "")
                set(v -1)
            elseif(NOT v MATCHES "^-?[0-9]+$")
                message(FATAL_ERROR "${word}.csv: \"${line}\" holds \"${v}\" where a number belongs")
            endif()
            list(APPEND values ${v})
        endforeach()
        # The board needs the note and the numbers it tests against.
        if(fields STREQUAL "note;x;y;string;fret")
            list(SUBLIST values 0 2 values)
        endif()
        string(REPLACE ";" ", " values "${values}")
        string(APPEND inc "{\"${note}\", ${values}},\n")
        list(APPEND rows ${note})
    endforeach()
    strumvale_write_if_changed(
        ${CMAKE_CURRENT_BINARY_DIR}/generated/QMMusic/${word}BoardTable.inc "${inc}")
    set(${out_rows} ${rows} PARENT_SCOPE)
endfunction()

# Draws the pictures named in <names> below the build folder and records them
# for strumvale_board_resources.
function(_strumvale_board_pictures word names)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/BoardPictures/${word})
    set(files)
    foreach(name IN LISTS names)
        list(APPEND files ${dir}/${name})
    endforeach()
    add_custom_command(OUTPUT ${files}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:boardpictures> ${word} ${STRUMVALE_BOARDS_DIR}/${word}.csv ${dir}
        DEPENDS ${STRUMVALE_BOARDS_DIR}/${word}.csv boardpictures
        COMMENT "Drawing the ${word} board pictures"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY STRUMVALE_BOARD_PICTURE_FILES ${files})
    set_property(GLOBAL APPEND PROPERTY STRUMVALE_BOARD_PICTURE_NAMES ${names})
endfunction()

function(strumvale_string_board word)
    _strumvale_board_table(${word} "note;x;y;string;fret" notes)
    list(REMOVE_DUPLICATES notes)
    set(names ${word}_0@2x.jpg)
    foreach(note IN LISTS notes)
        string(REGEX REPLACE "^([A-G])([0-9])#$" "\\1d\\2" file_note "${note}")
        list(APPEND names ${word}_${file_note}@2x.png)
    endforeach()
    _strumvale_board_pictures(${word} "${names}")
endfunction()

function(strumvale_keyboard_board word)
    _strumvale_board_table(${word} "key;n;lowFrom;lowTo;upFrom;upTo" keys)
    set(names ${word}_0@2x.jpg)
    list(LENGTH keys nkeys)
    foreach(n RANGE 1 ${nkeys})
        list(APPEND names ${word}_${n}.png)
    endforeach()
    _strumvale_board_pictures(${word} "${names}")
endfunction()

function(strumvale_board_resources name)
    get_property(files GLOBAL PROPERTY STRUMVALE_BOARD_PICTURE_FILES)
    get_property(names GLOBAL PROPERTY STRUMVALE_BOARD_PICTURE_NAMES)
    strumvale_add_resources(${name} PREFIX "" FILES ${files} ALIASES ${names})
endfunction()
