# Pictures of the chord pages, made while building; included by the QMMusic
# library so that every program using it gets them compiled in.

# ---- The chord tables, the one place the fingerings are written down. The
# photograph generator reads the CSVs; each page includes its table as
# <QMMusic/<Name>ChordTable.inc>.
include(${CMAKE_CURRENT_LIST_DIR}/ChordTables.cmake)
strumvale_chord_table(Banjo STRINGS 5)
strumvale_chord_table(Guitar STRINGS 6)
strumvale_chord_table(Balalaika STRINGS 3)
strumvale_chord_table(Mandolin STRINGS 4)
strumvale_chord_table(Ukulele STRINGS 4)
strumvale_chord_table(Bass STRINGS 4)
strumvale_chord_table(Bass2 STRINGS 4)
strumvale_chord_table(Piano KEYS)
target_include_directories(QMMusic PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/generated>)

# ---- The chord photographs, one set per instrument.
include(${CMAKE_CURRENT_LIST_DIR}/ChordPhotos.cmake)

# ---- The pictures the application style sheet names (":/Play.png", ...),
# drawn as SVG. share_hover and join_hover are menu icons as well and come
# with those (QMWidgets). The instrument labels are shown at 40 x 105 and
# drawn at twice that.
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
        app.svg banjo.svg guitar.svg balalaika.svg mandolin.svg ukulele.svg bass.svg piano.svg)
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
