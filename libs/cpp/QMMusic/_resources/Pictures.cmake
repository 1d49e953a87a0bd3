# Pictures of the chord pages, made while building; included by the QMMusic
# library so that every program using it gets them compiled in.

# ---- The banjo chord table, the one place the fingerings are written down.
# The photograph generator reads it, and the chord page includes it as
# <QMMusic/BanjoChordTable.inc>: one "{index, {5th, 4th, 3rd, 2nd, 1st}}," per
# chord, -1 for a string not played.
set(banjo_table ${CMAKE_CURRENT_SOURCE_DIR}/BanjoChords.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${banjo_table})
file(STRINGS ${banjo_table} banjo_rows REGEX "^[0-9]")
set(banjo_codes)
set(banjo_inc "// Made by the build from BanjoChords.csv; edit that file instead.\n")
foreach(row IN LISTS banjo_rows)
    string(REPLACE "," ";" cells "${row}")
    list(LENGTH cells ncells)
    if(NOT ncells EQUAL 8)
        message(FATAL_ERROR "BanjoChords.csv: \"${row}\" does not have 8 fields")
    endif()
    list(GET cells 0 index)
    list(GET cells 1 root)
    list(GET cells 2 type)
    list(SUBLIST cells 3 5 frets)
    string(REPLACE ";" "" code "${frets}")
    list(APPEND banjo_codes ${code})
    string(REPLACE "X" "-1" values "${frets}")
    string(REPLACE ";" ", " values "${values}")
    string(APPEND banjo_inc "{${index}, {${values}}}, // ${root}${type}\n")
endforeach()
list(REMOVE_DUPLICATES banjo_codes)
strumvale_write_if_changed(${CMAKE_CURRENT_BINARY_DIR}/generated/QMMusic/BanjoChordTable.inc "${banjo_inc}")
target_include_directories(QMMusic PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/generated>)

# ---- The chord photographs, one set per instrument.
include(${CMAKE_CURRENT_LIST_DIR}/ChordPhotos.cmake)

# ---- The pictures the application style sheet names (":/Play.png", ...),
# drawn as SVG. share_hover and join_hover are menu icons as well and come
# with those (QMWidgets). The instruments other than the banjo bring their own.
strumvale_svg_resources(QMMusicStylePictures PREFIX "" SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/style
    FILES
        Play.svg Play_hvr.svg Play_prs.svg Play_prs_hvr.svg
        AppButton.svg AppButton_hover.svg MoreAppsButton.svg MoreAppsButton_hover.svg
        RateButton.svg RateButton_hover.svg Help.svg Help_hover.svg More.svg More_hover.svg
        share.svg join.svg
        facebookshare.svg facebookshare_hover.svg twittershare.svg twittershare_hover.svg
        vkontakteshare.svg vkontakteshare_hover.svg emailshare.svg emailshare_hover.svg
        facebookjoin.svg facebookjoin_hover.svg twitterjoin.svg twitterjoin_hover.svg
        vkontaktejoin.svg vkontaktejoin_hover.svg emailjoin.svg emailjoin_hover.svg
        backgroundbar.svg panelbackground.svg background.svg
        arrowleft.svg arrowright.svg spinbox_button2.svg I-kvadrat.svg
        app.svg banjo.svg)
strumvale_use_resources(QMMusic QMMusicStylePictures)

# ---- Icons of the favourites menu.
strumvale_svg_resources(QMMusicFavoritesIcons PREFIX "" SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/favorites
    FILES new.svg save.svg delete.svg)
strumvale_use_resources(QMMusic QMMusicFavoritesIcons)

# ---- The staff's clefs and note head (":/violinkey.png", ":/basskey.png",
# ":/note.png"), drawn large enough to stay sharp on a tall staff at twice
# the pixel density; every program with a staff needs them.
strumvale_svg_resources(QMMusicStaffPictures PREFIX "" SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/staff
    FILES violinkey.svg basskey.svg note.svg)
strumvale_use_resources(QMMusic QMMusicStaffPictures)
