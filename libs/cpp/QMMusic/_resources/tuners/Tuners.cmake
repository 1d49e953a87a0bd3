# The tuners' tables, compiled in: <QMMusic/TunerStringTable.inc> holds one
# {page, picture, prefix, strings} per row of TunerStrings.csv, and
# <QMMusic/TunerPitchTable.inc> one {hz, menu entry} per row of
# TunerPitches.csv. The tones of the strings are made by tools/notesynth from
# the same two tables.
set(tuner_generated ${CMAKE_CURRENT_BINARY_DIR}/generated/QMMusic)

strumvale_tuner_rows(${STRUMVALE_TUNER_STRINGS} 4 tuner_rows)
set(inc "// Made by the build from TunerStrings.csv; edit that file instead.\n")
foreach(row IN LISTS tuner_rows)
    string(REPLACE "," ";" cells "${row}")
    list(GET cells 0 page)
    list(GET cells 1 picture)
    list(GET cells 2 prefix)
    list(GET cells 3 strings)
    string(APPEND inc "{\"${page}\", \"${picture}\", \"${prefix}\", \"${strings}\"},\n")
endforeach()
strumvale_write_if_changed(${tuner_generated}/TunerStringTable.inc "${inc}")

strumvale_tuner_rows(${STRUMVALE_TUNER_PITCHES} 2 pitch_rows)
set(inc "// Made by the build from TunerPitches.csv; edit that file instead.\n")
foreach(row IN LISTS pitch_rows)
    string(FIND "${row}" "," comma)
    string(SUBSTRING "${row}" 0 ${comma} hz)
    math(EXPR start "${comma} + 1")
    string(SUBSTRING "${row}" ${start} -1 entry)
    string(APPEND inc "{${hz}, QT_TRANSLATE_NOOP(\"QMMusic::TunersCommonPanel\", \"${entry}\")},\n")
endforeach()
strumvale_write_if_changed(${tuner_generated}/TunerPitchTable.inc "${inc}")
target_include_directories(QMMusic PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/generated>)

# ---- The tuners' pictures, drawn by tools/tunerpictures: the eleven
# instruments (":/Violin.jpg" ...), the chooser's buttons in four states at
# the style sheet's paths (the cello's normal picture at
# ":/_resources/imgs/CelloButton.png"), the about box's background, the menu
# arrow and the Share icon. They are large and only the tuners show them, so
# programs link them where tuners are shown (the gallery, the tuners' tests
# and benchmark).
set(tuner_picture_dir ${CMAKE_CURRENT_BINARY_DIR}/TunerPictures)
set(tuner_pictures)
set(tuner_picture_names)
foreach(word Violin Viola Cello DoubleBass Guitar BassGuitar Banjo Ukulele Mandolin Balalaika Dombra)
    list(APPEND tuner_pictures ${tuner_picture_dir}/${word}.jpg)
    list(APPEND tuner_picture_names ${word}.jpg)
    foreach(state "" _hvr _pressed _pressed_hvr)
        list(APPEND tuner_pictures ${tuner_picture_dir}/${word}Button${state}.png)
        if(word STREQUAL "Cello" AND state STREQUAL "")
            list(APPEND tuner_picture_names _resources/imgs/CelloButton.png)
        else()
            list(APPEND tuner_picture_names ${word}Button${state}.png)
        endif()
    endforeach()
endforeach()
foreach(name aboutbackground.png spinbox_button_dw.png spinbox_button_dw@2x.png recommend.png)
    list(APPEND tuner_pictures ${tuner_picture_dir}/${name})
    list(APPEND tuner_picture_names ${name})
endforeach()
add_custom_command(OUTPUT ${tuner_pictures}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:tunerpictures> ${tuner_picture_dir}
    DEPENDS tunerpictures
    COMMENT "Drawing the tuners' pictures"
    VERBATIM)
strumvale_add_resources(QMMusicTunerPictures PREFIX "" FILES ${tuner_pictures} ALIASES ${tuner_picture_names})
set_property(GLOBAL APPEND PROPERTY STRUMVALE_GALLERY_RESOURCES QMMusicTunerPictures)
