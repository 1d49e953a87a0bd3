# The metronome's face: a base picture (JPEG) and seven overlays (transparent
# PNG in register with it), drawn as SVG and packed under the names the
# metronome loads. Only programs that show the metronome link them.
set(metronome_dir ${CMAKE_CURRENT_LIST_DIR})
set(metronome_out ${CMAKE_CURRENT_BINARY_DIR}/QMMusicMetronomePictures)
set(metronome_files)
set(metronome_aliases)
foreach(pair
        "BaseEyesLeft.svg:BaseEyesLeft@2x.jpg" "EyesRight.svg:EyesRight@2x.png" "Beat.svg:Beat@2x.png"
        "MuteEyesLeft.svg:MuteEyesLeft@2x.png" "MuteEyesRight.svg:MuteEyesRight2x.png"
        "MuteBeat.svg:MuteBeat@2x.png" "EyesClosed.svg:EyesClosed@2x.png"
        "EyesClosedMute.svg:EyesClosedMute@2x.png")
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 svg)
    list(GET parts 1 alias)
    get_filename_component(ext ${alias} EXT)
    string(REGEX REPLACE "\\.svg$" "" stem ${svg})
    string(REGEX REPLACE ".*\\." "." ext ${alias})
    set(out ${metronome_out}/${stem}${ext})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:svgrender> ${metronome_dir}/${svg} ${out}
        DEPENDS ${metronome_dir}/${svg} svgrender
        VERBATIM)
    list(APPEND metronome_files ${out})
    list(APPEND metronome_aliases ${alias})
endforeach()
strumvale_add_resources(QMMusicMetronomePictures PREFIX "" FILES ${metronome_files} ALIASES ${metronome_aliases})
set_property(GLOBAL APPEND PROPERTY STRUMVALE_GALLERY_RESOURCES QMMusicMetronomePictures)
