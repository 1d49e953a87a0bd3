# The chord photographs, rendered while building from each instrument's chord
# table: one 256 x 256 JPEG per distinct fingering, at the name the chord view
# asks for, ":/libs/cpp/QMMusic/_resources/imgs/Chords/<instrument>_<code>.jpg".
# The code is the fingering written out ("X" for a string not played), and for
# the piano the twelve keys of one octave from C ("0" pressed, "X" not).
#
# strumvale_chord_photos(<instrument> <table.csv> <resource-library>)
# Renders the set and packs it into the object library <resource-library>;
# link it with strumvale_use_resources() where the instrument's page is shown.
# The names of the photographs are worked out here, from the table, because
# the build must know every output before the generator runs.
set(STRUMVALE_PIANO_KEY_NAMES C Cd D Dd E F Fd G Gd A Ad B)

function(strumvale_chord_photos instrument table library)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} rows REGEX "^[0-9]")
    set(codes)
    foreach(row IN LISTS rows)
        string(REPLACE "," ";" cells "${row}")
        list(LENGTH cells ncells)
        if(instrument STREQUAL "piano")
            if(NOT ncells EQUAL 4)
                message(FATAL_ERROR "${table}: \"${row}\" does not have 4 fields")
            endif()
            list(GET cells 3 keys)
            string(REPLACE " " ";" keys "${keys}")
            set(pattern X X X X X X X X X X X X)
            foreach(key IN LISTS keys)
                string(REGEX REPLACE "[0-9]+$" "" name "${key}")
                list(FIND STRUMVALE_PIANO_KEY_NAMES "${name}" pc)
                if(pc LESS 0)
                    message(FATAL_ERROR "${table}: \"${key}\" in \"${row}\" is not a key")
                endif()
                list(REMOVE_AT pattern ${pc})
                list(INSERT pattern ${pc} 0)
            endforeach()
            string(REPLACE ";" "" code "${pattern}")
        else()
            if(ncells LESS 4)
                message(FATAL_ERROR "${table}: \"${row}\" holds no fingering")
            endif()
            list(SUBLIST cells 3 -1 frets)
            string(REPLACE ";" "" code "${frets}")
        endif()
        list(APPEND codes ${code})
    endforeach()
    list(REMOVE_DUPLICATES codes)

    set(dir ${CMAKE_CURRENT_BINARY_DIR}/ChordPhotos/${instrument})
    set(photos)
    set(names)
    foreach(code IN LISTS codes)
        list(APPEND photos ${dir}/${instrument}_${code}.jpg)
        list(APPEND names ${instrument}_${code}.jpg)
    endforeach()
    # Each set renders on its own threads; the sets themselves render side by
    # side as the build's jobs allow.
    add_custom_command(OUTPUT ${photos}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:chordphotos> --instrument ${instrument} ${table} ${dir}
        DEPENDS ${table} chordphotos
        COMMENT "Rendering the ${instrument} chord photographs"
        VERBATIM)
    strumvale_add_resources(${library} PREFIX "libs/cpp/QMMusic/_resources/imgs/Chords"
        FILES ${photos} ALIASES ${names})
    set_property(GLOBAL APPEND PROPERTY STRUMVALE_CHORD_PHOTO_LIBRARIES ${library})
endfunction()

set(chord_tables ${CMAKE_CURRENT_SOURCE_DIR})

# The application shows the banjo page: its photographs come with the library.
strumvale_chord_photos(banjo ${chord_tables}/BanjoChords.csv QMMusicChordPhotos)
strumvale_use_resources(QMMusic QMMusicChordPhotos)

# The other pages are library components shown by the gallery and their
# tests; their photographs (some 700) are linked only there, so that every
# other program using the library stays small and quick to build.
strumvale_chord_photos(guitar ${chord_tables}/GuitarChords.csv QMMusicGuitarPhotos)
strumvale_chord_photos(balalaika ${chord_tables}/BalalaikaChords.csv QMMusicBalalaikaPhotos)
strumvale_chord_photos(mandolin ${chord_tables}/MandolinChords.csv QMMusicMandolinPhotos)
strumvale_chord_photos(ukulele ${chord_tables}/UkuleleChords.csv QMMusicUkulelePhotos)
strumvale_chord_photos(bass ${chord_tables}/BassChords.csv QMMusicBassPhotos)
strumvale_chord_photos(bass2 ${chord_tables}/Bass2Chords.csv QMMusicBass2Photos)
strumvale_chord_photos(piano ${chord_tables}/PianoChords.csv QMMusicPianoPhotos)
set(STRUMVALE_PAGE_PHOTO_LIBRARIES
    QMMusicGuitarPhotos QMMusicBalalaikaPhotos QMMusicMandolinPhotos
    QMMusicUkulelePhotos QMMusicBassPhotos QMMusicBass2Photos QMMusicPianoPhotos
    CACHE INTERNAL "Chord photograph resources of the pages outside the application")
set_property(GLOBAL APPEND PROPERTY STRUMVALE_GALLERY_RESOURCES ${STRUMVALE_PAGE_PHOTO_LIBRARIES})
