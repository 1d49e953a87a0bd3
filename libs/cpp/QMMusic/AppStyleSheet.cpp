/*
 * Builds the application's Qt style sheet as text and installs it. The text is a single string
 * literal joined at compile time: gradient macros supply backgrounds, and rule macros take a
 * selector or an object name and write out a family of rules. Sizes stand in it as named marks,
 * such as TabHeight, which Qt cannot read as lengths, so the text has to pass through
 * filledAppStyleSheet() before it is set on anything. applyAppStyleSheet() asks whether the screen
 * is small, has a fresh copy filled for it and sets that copy on the application. No state is kept
 * between calls.
 */
#include "AppStyleSheet.h"

#include <QMWidgets/App.h>

#include <QApplication>
#include <QPair>
#include <QVector>

namespace QMMusic {

namespace {

// Gradients shared by several rules. Vertical ones run from the bottom edge
// to the top edge.
#define SV_VGRAD(stops) "qlineargradient(x1:0, y1:1, x2:0, y2:0, " stops ")"
// Both ends are equally light and the darkest point lies at 0.4, a little below the middle because
// the axis starts at the bottom. Below 0.1 the first colour simply continues, as Qt pads a
// gradient outside its stops. Alpha 220 of 255 lets a little of the background through.
#define SV_BAR SV_VGRAD("stop:0.1 rgba(50,50,50,220), stop:0.4 rgba(10,10,10,220), stop:1 rgba(50,50,50,220)")
// SV_BAR with lighter ends, 120 against 50. It marks the selected tab and the pressed or checked
// panel button, which rest on SV_BAR, so the two must stay easy to tell apart.
#define SV_BAR_LIT SV_VGRAD("stop:0.1 rgba(120,120,120,220), stop:0.4 rgba(30,30,30,220), stop:1 rgba(120,120,120,220)")
// Opaque, unlike the bars, so a button looks the same on any surface.
#define SV_BUTTON SV_VGRAD("stop:0.1 rgb(60,60,60), stop:0.4 rgb(30,30,30), stop:1 rgb(60,60,60)")
// Turns SV_BUTTON inside out: dark ends and a light band at 0.4, which makes the button look
// pushed in.
#define SV_BUTTON_PRESSED SV_VGRAD("stop:0.1 rgb(31,31,31), stop:0.4 rgb(80,80,80), stop:1 rgb(31,31,33)")
// The greys differ by only 20, which flattens the button. The rules using it also dim the text to
// #AAAAAA.
#define SV_BUTTON_DISABLED SV_VGRAD("stop:0.1 rgba(120,120,120,220), stop:0.4 rgba(100,100,100,220), stop:1 rgba(120,120,120,220)")
// The ends rise from 60 to 90 against SV_BUTTON, so focus shows in the fill as well as in the
// white border.
#define SV_BUTTON_FOCUS SV_VGRAD("stop:0.1 rgb(90,90,90), stop:0.4 rgb(41,41,43), stop:1 rgb(90,90,90)")
#define SV_ROUND SV_VGRAD("stop:0.1 rgb(80,80,80), stop:0.4 rgb(31,31,33), stop:1 rgb(80,80,80)")
// Checked counterpart of SV_ROUND for the bass items; the wider span from 130 to 30 sets it off
// along with the ridge border.
#define SV_ROUND_CHECKED SV_VGRAD("stop:0.1 rgba(130,130,130,220), stop:0.4 rgba(30,30,30,220), stop:1 rgba(130,130,130,220)")
#define SV_DELETE SV_VGRAD("stop:0.1 rgb(180,0,0), stop:0.4 rgb(140,0,0), stop:1 rgb(180,0,0)")
// Alpha 127 is about half of 255, so the page behind stays visible through these buttons.
#define SV_GLASS SV_VGRAD("stop:0.1 rgba(133,133,135,127), stop:0.4 rgba(31,31,33,127), stop:1 rgba(133,133,135,127)")
// Swaps the light and dark of SV_GLASS at the same alpha, so pressing changes the shading but not
// the transparency.
#define SV_GLASS_PRESSED SV_VGRAD("stop:0.1 rgba(31,31,31,127), stop:0.4 rgba(133,133,135,127), stop:1 rgba(31,31,33,127)")
// The top stop has alpha 50, so the highlight fades towards the upper edge into whatever the menu
// or button is drawn on.
#define SV_SELECTION SV_VGRAD("stop:0.1 rgb(4,12,100), stop:0.1 rgb(0,0,155), stop:1 rgba(131,167,222,50)")
#define SV_LINE_EDIT SV_VGRAD("stop:0.1 rgba(80,80,80,255), stop:0.4 rgba(133,133,135,255), stop:1 rgba(80,80,80,255)")
#define SV_LIST SV_VGRAD("stop:0.4 rgb(20,20,20), stop:1 rgb(50,50,50)")
#define SV_LIST_SELECTED SV_VGRAD("stop:0.1 rgb(100,12,0), stop:0.1 rgb(150,0,0), stop:1 rgb(200,20,0)")
// Differs from SV_LIST_SELECTED only in the last stop, green 50 instead of 20, so a selected row
// stays recognisable while its window is inactive.
#define SV_LIST_SELECTED_INACTIVE SV_VGRAD("stop:0.1 rgb(100,12,0), stop:0.1 rgb(150,0,0), stop:1 rgb(200,50,0)")
// Written out in full because SV_VGRAD fixes a vertical axis, while this one runs from the dark
// bottom right corner to the lighter top left.
#define SV_MENU "qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(10,10,10), stop:1 rgb(80,80,80))"
// Coordinates are fractions of the label's box. With the centre in the top left corner and a
// radius of 1, only a quarter of the circle falls inside the label. The stop at 0.7 is opaque, the
// other two are translucent.
#define SV_LABEL "qradialgradient(cx:0, cy:0, radius:1, fx:0.1, fy:0.1, stop:0 rgba(55,60,100,80), stop:0.7 rgb(80,80,100), stop:1 rgba(0,0,105,50))"
// The blender's centre is written rgba(): Qt reads a fourth value in rgb()
// as the alpha too, but warns about it on every start.
#define SV_BLENDER "qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 rgba(200,200,200,200), stop:0.7 rgba(40,40,40,200), stop:1 rgba(0,0,0,200))"

// The selector is pasted directly before each brace, subcontrol and state, so it must be a single
// selector: in a comma list, only the last name would receive "::item". With
// "QMenu#TransposerMenu" the second rule becomes "QMenu#TransposerMenu::item{...}". The
// transparent border of an item reserves its pixel in the layout.
#define SV_MENU_RULES(sel) \
    sel "{color: white; background: " SV_MENU "; border-radius: 5px; border: 2px ridge gray;}" \
    sel "::item{padding: 2px 25px 2px 20px; border: 1px solid transparent; margin: 2px;}" \
    sel ":!active{background-image: url(background.png);}" \
    sel "::item:selected{background: " SV_SELECTION "; border-radius: 5px;}"

// The zero slices make the whole picture stretch over the button instead of being cut into
// borders. No size is set here, so the button's size has to come from elsewhere. All arguments
// must be string literals, since they are joined by the compiler.
#define SV_PICTURE_BUTTON(name, picture, hover) \
    "QPushButton#" name "{border-image: url(" picture ") 0 0 0 0 stretch stretch;}" \
    "QPushButton#" name ":hover{border-image: url(" hover ") 0 0 0 0 stretch stretch;}"

// Like SV_PICTURE_BUTTON but with a minimum size, which the button may exceed, stretching the
// picture with it. The spelling "Buton" in the marks matches the table in filledAppStyleSheet();
// changing it on one side only would leave the mark unfilled.
#define SV_BAR_BUTTON(name, picture, hover) \
    "QPushButton#" name "{min-height: <!ToolButonHeight!>; min-width: <!ToolButonWidth!>;" \
    " border-image: url(" picture ") 0 0 0 0 stretch stretch;}" \
    "QPushButton#" name ":hover{border-image: url(" hover ") 0 0 0 0 stretch stretch;}"

// The name serves both as the object name and as the picture's base name: "PianoItem" needs
// :/PianoItem.png, :/PianoItem_hover.png and :/PianoItem_checked.png. Equal minimum and maximum
// sizes fix the item as a square. The checked rule comes last because it weighs the same as the
// hover rule, and the later one wins when the mouse is over a checked item.
#define SV_ITEM(name) \
    "QPushButton#" name "{min-width: <!ItemSize!>; max-width: <!ItemSize!>; min-height: <!ItemSize!>; max-height: <!ItemSize!>;" \
    " border-image: url(:/" name ".png) 0 0 0 0 stretch stretch;}" \
    "QPushButton#" name ":hover{border-image: url(:/" name "_hover.png) 0 0 0 0 stretch stretch;}" \
    "QPushButton#" name ":checked{border-image: url(:/" name "_checked.png) 0 0 0 0 stretch stretch;}"

// The picture is separate from the id so that two labels can share one, as "bass" and "bass2" do.
// The radius and padding are reset because the general QLabel rule would otherwise round the label
// and inset its content by 2px.
#define SV_INSTRUMENT_LABEL(id, picture) \
    "QFrame#InstrumentLabel_" id ", QLabel#InstrumentLabel_" id "{color: white; border-image: url(" picture ") 0 0 0 0 stretch stretch;" \
    " border-radius: 0px; padding: 0px;}"

// Adjacent literals join into one string, so no commas stand between the rules and one rule may
// span several lines. Between rules of equal weight the later one wins, while an object name or a
// further state adds weight: "PlayButton:pressed:hover" beats "PlayButton:hover" wherever it
// stands. Check this before moving rules. Each size mark used here needs an entry in
// filledAppStyleSheet().
const char* const kTemplate =
    // Widget classes.
    "QCheckBox{color: lightgray;}"
    "QDialog{color: white; border-radius: 3px; border: 1px ridge #606060;}"
    "QLabel{color: white; background: " SV_LABEL "; border-radius: 4px; padding: 2px;}"
    "QLineEdit{background: " SV_LINE_EDIT "; border-radius: 5px; min-height: <!PushButtonHeight!>;"
    " max-height: <!PushButtonHeight!>; border-width: 1px; border-style: inset; border-color: white;"
    // Selected text would be white, the highlight's text colour, on the
    // white selection.
    " color: white; selection-background-color: white; selection-color: black;}"
    "QListWidget{font: <!PUSHBUTTON_FONTSIZE!>; text-align: left; padding-left: 10px; padding-right: 10px;"
    " padding-top: 15px; background: " SV_LIST "; border-image: url(:/I-kvadrat.png);}"
    "QListWidget:focus{border-color: black;}"
    "QListView::item{color: white;}"
    "QListView::item:hover{}"
    "QListView::item:selected{}"
    "QListView::item:selected:active{background: " SV_LIST_SELECTED ";}"
    "QListView::item:selected:!active{background: " SV_LIST_SELECTED_INACTIVE ";}"
    SV_MENU_RULES("QMenu")
    "QMenu::separator{height: 1px; background: lightgray; margin-left: 10px; margin-right: 5px;}"
    "QMenu::item:disabled{color: gray;}"
    "QMenu::indicator{color: white; width: 13px; height: 13px;}"
    "QTabBar{alignment: center;}"
    "QTabBar::tab{color: lightgray; background: " SV_BAR "; height: <!TabHeight!>; width: <!TabWidth!>;"
    " font: <!TabFontSize!>; margin: 0px;}"
    "QTabBar::tab:selected{color: lightgray; background: " SV_BAR_LIT ";}"
    "QTabBar::scroller{width: <!TabScrollerWidth!>;}"
    "QTabBar QToolButton::right-arrow{border-image: url(:/arrowright.png); background: " SV_BAR ";}"
    "QTabBar QToolButton::left-arrow{border-image: url(:/arrowleft.png); background: " SV_BAR ";}"
    "QPushButton::menu-indicator{margin: 0px; subcontrol-origin: border; subcontrol-position: bottom;"
    " width: 4px; height: 4px; border-image: url(:/spinbox_button2.png);}"

    // Page, panel and dialog surfaces.
    "QFrame#MainPage, QFrame#MainSeparator, QDialog#ItemsPanelDlg, QDialog#MessageBox, QDialog#UpdateDialog"
    "{background: rgb(71,71,71); border: 2px ridge gray;}"
    "#AboutDialog, #Dialog, #MessageBox, #InputDialog{background: rgb(71,71,71);}"
    "#ChordButtonsFrame, #ChordOptionsFrame, #ViewOptionsFrame, #TransposerFrame"
    "{background-image: url(:/panelbackground.png); border-radius: 8px; border: 2px ridge gray;}"
    "QFrame#ItemsPanel{color: white; background: rgb(40,40,40);}"
    "QFrame#TunersExplorer{color: white; background-image: url(:/background.png); border: none;}"
    "QFrame#TuneButtonsPanel, QFrame#TunersCommonPanel, QFrame#ModesPanel"
    "{color: white; background: rgba(10,10,10,140); border: none;}"
    "QLabel#MainWidgetBlender{color: white; background: " SV_BLENDER ";}"
    "QLabel#LogoLabel{border-image: url(:/app.png);}"
    "QLabel#SimpleText{font: bold 12px; color: white; background: transparent; border-radius: 0px; padding: 0px;}"
    SV_INSTRUMENT_LABEL("mandolin", ":/mandolin.png")
    SV_INSTRUMENT_LABEL("guitar", ":/guitar.png")
    SV_INSTRUMENT_LABEL("piano", ":/piano.png")
    SV_INSTRUMENT_LABEL("ukulele", ":/ukulele.png")
    SV_INSTRUMENT_LABEL("banjo", ":/banjo.png")
    SV_INSTRUMENT_LABEL("balalaika", ":/balalaika.png")
    SV_INSTRUMENT_LABEL("bass", ":/bass.png")
    SV_INSTRUMENT_LABEL("bass2", ":/bass.png")

    // Push buttons drawn with gradients.
    "QPushButton#PushButton{border: 1px solid gray; font: bold <!PUSHBUTTON_FONTSIZE!>; border-radius: 5px;"
    " color: lightgray; min-height: <!PushButtonHeight!>; max-height: <!PushButtonHeight!>;"
    " padding: 1px 8px 1px 8px; background: " SV_BUTTON ";}"
    "QPushButton#PushButton:pressed{background: " SV_BUTTON_PRESSED ";}"
    "QPushButton#PushButton:disabled{color: #AAAAAA; background: " SV_BUTTON_DISABLED ";}"
    "QPushButton#PushButton:focus{border: 1px solid white; color: white; font: bold 15px; background: " SV_BUTTON_FOCUS ";}"
    "QPushButton#DeleteButton{min-height: <!PushButtonHeight!>; max-height: <!PushButtonHeight!>; border: 1px solid red;"
    " font: bold <!PUSHBUTTON_FONTSIZE!>; border-radius: 5px; color: white; padding: 1px 8px 1px 8px;"
    " background: " SV_DELETE ";}"
    "QPushButton#PanelButton{min-width: <!PANEL_BUTTON_MINWIDTH!>; min-height: <!PANEL_BUTTON_MINHEIGHT!>;"
    " font: bold <!PanelButtonFontSize!>; border-radius: 5px; color: lightgray; border: none; background: " SV_BAR ";}"
    "QPushButton#PanelButton:pressed, QPushButton#PanelButton:checked{background: " SV_BAR_LIT ";"
    " border: 2px ridge rgb(170,170,170);}"
    "QPushButton#TransposerButton{min-height: <!PushButtonHeight!>; max-height: <!PushButtonHeight!>;"
    " border: 1px solid gray; font: bold <!TRANSPOSER_BUTTON_FONTSIZE!>; border-radius: 5px; color: lightgray;"
    " padding: 1px 8px 1px 8px; background: " SV_BUTTON ";}"
    "QPushButton#TransposerButton:pressed{background: " SV_BUTTON_PRESSED ";}"
    "QPushButton#TransposerButton:disabled{color: #AAAAAA; background: " SV_BUTTON_DISABLED ";}"
    "QPushButton#PushButtonAdd, QPushButton#PushButtonRemove{min-width: <!PushButtonHeight!>;"
    " max-width: <!PushButtonHeight!>; min-height: <!PushButtonHeight!>; max-height: <!PushButtonHeight!>;"
    " border: 1px solid gray; border-radius: 15px; color: lightgray; font: bold 32px; text-align: center;"
    " background: " SV_ROUND ";}"
    "QPushButton#PushButtonAdd:pressed, QPushButton#PushButtonRemove:pressed{background: " SV_BAR_LIT ";}"
    "QPushButton#PushButtonAdd:disabled, QPushButton#PushButtonRemove:disabled{color: #AAAAAA;"
    " background: " SV_BUTTON_DISABLED ";}"
    "QPushButton#BassItem1, QPushButton#BassItem2{border-radius: 5px; border: 1px solid gray; font: bold 14px;"
    " color: lightgray; background: " SV_ROUND ";}"
    "QPushButton#BassItem1:checked, QPushButton#BassItem2:checked{border: 2px ridge rgb(170,170,170);"
    " background: " SV_ROUND_CHECKED ";}"
    "QPushButton#HelpSlideButton{border-radius: 9px; font: bold 10px; color: gray; border: none; background: " SV_GLASS ";}"
    "QPushButton#HelpSlideButton:pressed, QPushButton#HelpSlideButton:checked{color: white; background: " SV_SELECTION ";}"
    "QPushButton#TuneButton{min-height: <!PushButtonHeight!>; max-height: <!PushButtonHeight!>; font: bold 18px;"
    " border-radius: 5px; color: lightgray; border: none; padding: 1px 8px 1px 8px; background: " SV_GLASS ";}"
    "QPushButton#TuneButton:pressed, QPushButton#TuneButton:checked{background: " SV_GLASS_PRESSED ";}"

    // Picture buttons.
    "QPushButton#PlayButton{min-width: <!PlayButtonSize!>; max-width: <!PlayButtonSize!>;"
    " min-height: <!PlayButtonSize!>; max-height: <!PlayButtonSize!>;"
    " border-image: url(:/Play.png) 0 0 0 0 stretch stretch;}"
    "QPushButton#PlayButton:hover{border-image: url(:/Play_hvr.png) 0 0 0 0 stretch stretch;}"
    "QPushButton#PlayButton:pressed, QPushButton#PlayButton:checked{border-image: url(:/Play_prs.png) 0 0 0 0 stretch stretch;}"
    "QPushButton#PlayButton:pressed:hover, QPushButton#PlayButton:checked:hover"
    "{border-image: url(:/Play_prs_hvr.png) 0 0 0 0 stretch stretch;}"
    SV_BAR_BUTTON("AppButton", ":/AppButton.png", ":/AppButton_hover.png")
    SV_BAR_BUTTON("MoreAppsButton", ":/MoreAppsButton.png", ":/MoreAppsButton_hover.png")
    SV_BAR_BUTTON("RateButton", ":/RateButton.png", ":/RateButton_hover.png")
    SV_BAR_BUTTON("ShareButton", ":/share.png", ":/share_hover.png")
    SV_BAR_BUTTON("IntroButton", ":/Help.png", ":/Help_hover.png")
    SV_BAR_BUTTON("MoreButton", ":/More.png", ":/More_hover.png")
    SV_BAR_BUTTON("JoinButton", ":/join.png", ":/join_hover.png")
    SV_PICTURE_BUTTON("FaceBookShareButton", ":/facebookshare.png", ":/facebookshare_hover.png")
    SV_PICTURE_BUTTON("TwitterShareButton", ":/twittershare.png", ":/twittershare_hover.png")
    SV_PICTURE_BUTTON("VKontakteShareButton", ":/vkontakteshare.png", ":/vkontakteshare_hover.png")
    SV_PICTURE_BUTTON("EmailShareButton", ":/emailshare.png", ":/emailshare_hover.png")
    SV_PICTURE_BUTTON("FaceBookJoinButton", ":/facebookjoin.png", ":/facebookjoin_hover.png")
    SV_PICTURE_BUTTON("TwitterJoinButton", ":/twitterjoin.png", ":/twitterjoin_hover.png")
    SV_PICTURE_BUTTON("VKontakteJoinButton", ":/vkontaktejoin.png", ":/vkontaktejoin_hover.png")
    SV_PICTURE_BUTTON("EmailJoinButton", ":/emailjoin.png", ":/emailjoin_hover.png")
    "QPushButton#InstrumentsButton{min-height: <!ToolButonHeight!>; min-width: <!InstrumentsButonWidth!>;"
    " border-image: url(:/InstrumentsButton.png) 0 0 0 0 stretch stretch;}"
    SV_ITEM("PianoItem")
    SV_ITEM("BassItem")
    SV_ITEM("BalalaikaItem")
    SV_ITEM("BanjoItem")
    SV_ITEM("GuitarItem")
    SV_ITEM("MandolinItem")
    SV_ITEM("UkuleleItem")

    // The promotion menu bar.
    "QFrame#MenuBar{padding-bottom: 7px; min-height: <!ToolMenuSize!>; max-height: <!ToolMenuSize!>;"
    " border-image: url(:/backgroundbar.png) 0 0 0 0 stretch stretch; border: none;}"

    // The transposer's and the favourites' menus look like every other menu.
    SV_MENU_RULES("QMenu#TransposerMenu")
    SV_MENU_RULES("QMenu#FavoritesMenu");

} // namespace

QString appStyleSheetTemplate()
{
    // The template is plain ASCII, so Latin-1 reads it unchanged; a character outside Latin-1
    // typed into it would come out garbled. Each call makes a new string, which the caller may
    // alter freely.
    return QString::fromLatin1(kTemplate);
}

// Works by plain text replacement, without parsing the sheet. "height: <!TabHeight!>" becomes
// "height: 40px", so each value must carry its own unit.
QString filledAppStyleSheet(bool smallScreen)
{
    // The order matters, because the small-screen branch addresses entries by position: add new
    // ones at the end. The round add and remove buttons take their 32px side from PushButtonHeight
    // but have a fixed 15px radius in the template, so a new height needs a new radius there.
    QVector<QPair<QString, QString>> values = {
        { "<!PANEL_BUTTON_MINWIDTH!>", "32px" },
        { "<!PANEL_BUTTON_MINHEIGHT!>", "32px" },
        { "<!MENU_FONTSIZE!>", "14px" },
        { "<!TRANSPOSER_MENU_FONTSIZE!>", "14px" },
        { "<!FAVORITES_MENU_FONTSIZE!>", "14px" },
        { "<!PUSHBUTTON_FONTSIZE!>", "14px" },
        { "<!TRANSPOSER_BUTTON_FONTSIZE!>", "14px" },
        { "<!TabHeight!>", "40px" },
        { "<!TabWidth!>", "55px" },
        { "<!TabFontSize!>", "12px" },
        { "<!PlayButtonSize!>", "48px" },
        { "<!PanelButtonFontSize!>", "16px" },
        { "<!ToolButonHeight!>", "32px" },
        { "<!ToolButonWidth!>", "50px" },
        { "<!PushButtonHeight!>", "32px" },
        { "<!ToolMenuSize!>", "44px" },
        { "<!ItemSize!>", "64px" },
        { "<!InstrumentsButonWidth!>", "128px" },
        { "<!TabScrollerWidth!>", "40px" },
    };
    // Only the entries assigned here shrink or grow; the others, PushButtonHeight among them, keep
    // the normal size on a small screen too.
    if (smallScreen) {
        // Entries 0 and 1 are the minimum width and height of the panel buttons, which stay square
        // at 28px instead of 32px.
        values[0].second = "28px";
        values[1].second = "28px";
        values[2].second = "22px";
        values[3].second = "10px";
        values[4].second = "16px";
        // Entry 6 is the font of the transposer buttons. Entry 5, the font of the ordinary push
        // buttons, is passed over and stays at 14px.
        values[6].second = "11px";
    }
    QString sheet = appStyleSheetTemplate();
    // The delimiters belong to the searched text, so a name that ends like another, as
    // TRANSPOSER_MENU_FONTSIZE ends like MENU_FONTSIZE, is not hit by mistake. No value contains a
    // mark, so the order of replacement does not affect the result. A mark without an entry would
    // stay in the sheet.
    for (const auto& value : values)
        sheet.replace(value.first, value.second, Qt::CaseSensitive);
    return sheet;
}

void applyAppStyleSheet()
{
    // Needs an existing QApplication, since qApp points to it. The new sheet replaces the
    // application's previous one as a whole, and the screen is judged anew at each call.
    qApp->setStyleSheet(filledAppStyleSheet(QMWidgets::App::isSmallScreen()));
}

} // namespace QMMusic
