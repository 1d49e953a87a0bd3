# The tuners' two tables, read by the build in two places: the library turns
# them into C++ includes, the synthesiser's rules make one tone per string
# and concert pitch from them.
set(STRUMVALE_TUNER_STRINGS ${PROJECT_SOURCE_DIR}/libs/cpp/QMMusic/TunerStrings.csv CACHE INTERNAL
    "The reference-tone pages' strings")
set(STRUMVALE_TUNER_PITCHES ${PROJECT_SOURCE_DIR}/libs/cpp/QMMusic/TunerPitches.csv CACHE INTERNAL
    "The tuners' concert pitches")

# The data rows of a table (comments and the column names left out), each
# checked to have <fields> comma-separated fields.
function(strumvale_tuner_rows path fields out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} rows REGEX "^[^#]")
    list(POP_FRONT rows)
    foreach(row IN LISTS rows)
        string(REPLACE "," ";" cells "${row}")
        list(LENGTH cells n)
        if(NOT n EQUAL fields)
            message(FATAL_ERROR "${path}: \"${row}\" does not have ${fields} fields")
        endif()
    endforeach()
    set(${out} ${rows} PARENT_SCOPE)
endfunction()

# The concert pitches in Hz, in menu order.
function(strumvale_tuner_pitches out)
    strumvale_tuner_rows(${STRUMVALE_TUNER_PITCHES} 2 rows)
    set(pitches)
    foreach(row IN LISTS rows)
        string(REGEX MATCH "^[0-9]+" hz "${row}")
        if(NOT hz)
            message(FATAL_ERROR "${STRUMVALE_TUNER_PITCHES}: \"${row}\" names no pitch")
        endif()
        list(APPEND pitches ${hz})
    endforeach()
    set(${out} ${pitches} PARENT_SCOPE)
endfunction()

# The distinct "<prefix>_<note>" pairs of the string table: the tones a page
# can play at each pitch.
function(strumvale_tuner_tones out)
    strumvale_tuner_rows(${STRUMVALE_TUNER_STRINGS} 4 rows)
    set(tones)
    foreach(row IN LISTS rows)
        string(REPLACE "," ";" cells "${row}")
        list(GET cells 2 prefix)
        list(GET cells 3 notes)
        string(REPLACE " " ";" notes "${notes}")
        foreach(note IN LISTS notes)
            if(NOT note MATCHES "^[A-G][0-8]$")
                message(FATAL_ERROR "${STRUMVALE_TUNER_STRINGS}: \"${note}\" is not a natural note")
            endif()
            list(APPEND tones ${prefix}_${note})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES tones)
    set(${out} ${tones} PARENT_SCOPE)
endfunction()
