# The chord photographs, rendered while building from each instrument's chord
# table: one 512 x 512 JPEG per distinct fingering (about twice the 264
# device pixels the chord view shows them at in the application's window at
# 200 %, so they stay sharp on a dense screen), at the name the chord view
# asks for,
# ":/libs/cpp/QMMusic/_resources/imgs/Chords/<instrument>_<code>.jpg".
# Beside them each set's layout.txt says where each picture shows its
# strings, frets and keys; the photograph test reads the pictures with it.
# The code is the fingering written out ("X" for a string not played), and for
# the piano the twelve keys of one octave from C ("0" pressed, "X" not).
#
# strumvale_chord_photos(<instrument> <Name> <resource-library>)
# Renders the set of the table <Name>Chords.csv (read before by
# strumvale_chord_table, which names its distinct fingerings in <Name>_codes)
# and packs it into the object library <resource-library>; link it with
# strumvale_use_resources() where the instrument's page is shown.
function(strumvale_chord_photos instrument name library)
    set(table ${${name}_table})
    set(codes ${${name}_codes})
    if(NOT table OR NOT codes)
        message(FATAL_ERROR "strumvale_chord_photos(${instrument}): read the ${name} chord table first")
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/ChordPhotos/${instrument})
    set(photos)
    set(names)
    foreach(code IN LISTS codes)
        list(APPEND photos ${dir}/${instrument}_${code}.jpg)
        list(APPEND names ${instrument}_${code}.jpg)
    endforeach()
    # Each set renders on its own threads; the sets themselves render side by
    # side as the build's jobs allow.
    add_custom_command(OUTPUT ${photos} ${dir}/layout.txt
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:chordphotos> --instrument ${instrument} ${table} ${dir}
        DEPENDS ${table} chordphotos
        COMMENT "Rendering the ${instrument} chord photographs"
        VERBATIM)
    strumvale_add_resources(${library} PREFIX "libs/cpp/QMMusic/_resources/imgs/Chords"
        FILES ${photos} ALIASES ${names})
endfunction()

set(STRUMVALE_CHORD_PHOTO_DIR ${CMAKE_CURRENT_BINARY_DIR}/ChordPhotos CACHE INTERNAL
    "Where each instrument's chord photographs and their layouts are rendered")

# The application shows the banjo page: its photographs come with the library.
strumvale_chord_photos(banjo Banjo QMMusicChordPhotos)
strumvale_use_resources(QMMusic QMMusicChordPhotos)

# The other pages are library components shown by the gallery and their
# tests; their photographs (some 700) are linked only there, so that every
# other program using the library stays small and quick to build.
strumvale_chord_photos(guitar Guitar QMMusicGuitarPhotos)
strumvale_chord_photos(balalaika Balalaika QMMusicBalalaikaPhotos)
strumvale_chord_photos(mandolin Mandolin QMMusicMandolinPhotos)
strumvale_chord_photos(ukulele Ukulele QMMusicUkulelePhotos)
strumvale_chord_photos(bass Bass QMMusicBassPhotos)
strumvale_chord_photos(bass2 Bass2 QMMusicBass2Photos)
strumvale_chord_photos(piano Piano QMMusicPianoPhotos)
set(STRUMVALE_PAGE_PHOTO_LIBRARIES
    QMMusicGuitarPhotos QMMusicBalalaikaPhotos QMMusicMandolinPhotos
    QMMusicUkulelePhotos QMMusicBassPhotos QMMusicBass2Photos QMMusicPianoPhotos
    CACHE INTERNAL "Chord photograph resources of the pages outside the application")
set_property(GLOBAL APPEND PROPERTY STRUMVALE_GALLERY_RESOURCES ${STRUMVALE_PAGE_PHOTO_LIBRARIES})
