# The piano chord pictures the diagram ("a_") and tablature ("b_") views draw
# for the piano: one pair per key pattern of the piano table, at
# ":/libs/cpp/QMMusic/_resources/imgs/Chords/a_<pattern>.png". Only programs
# that show the piano page need them, so they come in a resource library of
# their own, linked where pages are shown (the gallery, the pages' tests).
set(key_dir ${CMAKE_CURRENT_BINARY_DIR}/PianoKeyPictures)
set(key_pictures)
set(key_names)
foreach(pattern IN LISTS Piano_codes)
    foreach(kind a b)
        list(APPEND key_pictures ${key_dir}/${kind}_${pattern}.png)
        list(APPEND key_names ${kind}_${pattern}.png)
    endforeach()
endforeach()
add_custom_command(OUTPUT ${key_pictures}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:pianokeys> ${Piano_table} ${key_dir}
    DEPENDS ${Piano_table} pianokeys
    COMMENT "Drawing the piano chord pictures"
    VERBATIM)
strumvale_add_resources(QMMusicPianoKeyPictures PREFIX "libs/cpp/QMMusic/_resources/imgs/Chords"
    FILES ${key_pictures} ALIASES ${key_names})
set_property(GLOBAL APPEND PROPERTY STRUMVALE_GALLERY_RESOURCES QMMusicPianoKeyPictures)
