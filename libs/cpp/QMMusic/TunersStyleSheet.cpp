/*
 * Builds one style sheet text from a list of selector and declaration pairs. rules() starts with
 * the fixed entries and appends generated ones for buttons that differ only in name and picture;
 * tunersStyleSheet() then writes them all out in list order. That order is part of the meaning:
 * where two selectors are equally specific, the later rule wins. Nothing is cached or shared, so
 * each call builds the text anew.
 */
#include "TunersStyleSheet.h"

#include <QStringList>

namespace QMMusic {

namespace {

// Light at the top and bottom with a dark band between: the gradient runs from y 1 (bottom) to y 0
// (top), so stop 1 is the top edge. Alpha 127 lets about half of what lies behind show through.
// The pieces form one string literal with its own semicolon, so the macro stands as one entry of a
// declaration list.
#define TS_RAISED                                                                                         \
    "background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(133,133,135,127), stop:0.4 rgba(31, " \
    "31, 33, 127), stop:0.1 rgba(133,133,135,127) );"
// The raised gradient with light and dark exchanged, so that a pressed or checked button looks
// pushed in.
#define TS_SUNKEN                                                                                         \
    "background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(31, 31, 33, 127), stop:0.4 "          \
    "rgba(133,133,135,127), stop:0.1 rgba(31, 31, 31, 127) );"

struct Rule
{
    // One selector, or several separated by commas.
    QString selectors;
    // Each entry ends in its own semicolon: the entries are joined with a space only, so one
    // without it would run into the next declaration.
    QStringList declarations;
};

// A border image is scaled to the widget, which a background image is not; with all four cut
// widths 0 the whole picture is the stretched centre.
QString borderImage(const QString& picture) { return "border-image:url(" + picture + ") 0 0 0 0;"; }

QList<Rule> rules()
{
    // Later entries override earlier ones of equal weight: the MainPage and MainSeparator frames
    // first get rgb(71,71,71), then black, and the grey stays for the MessageBox dialog. An object
    // name outweighs position, so QLabel#MainWidgetBlender keeps its own background although the
    // plain QLabel rule follows, and takes from that rule only what it does not set itself, such
    // as the padding.
    QList<Rule> list = {
        // The blender's centre is written rgba(): Qt reads a fourth value in
        // rgb() as the alpha too, but warns about it.
        {"QLabel#MainWidgetBlender",
         {"color: white;",
          "background: qradialgradient(cx:0.5, cy:0.5, radius: 0.5, fx:0.5, fy:0.5, stop:0 rgba(200,200,200, "
          "200), stop:0.7 rgba( 40, 40, 40, 200), stop:1 rgba( 0,0,0,200));"}},
        {"QLineEdit",
         {"background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgba(80, 80, 80, 255), stop:0.4 "
          "rgba(133,133,135,255), stop:0.1 rgba(80, 80, 80, 255) );",
          "border-radius: 5px;", "min-height:32px;", "border: 1px;", "color: white;", "border-color: white;",
          "border-style: inset;", "selection-background-color:white;",
          // Selected text stays readable on the white selection.
          "selection-color:black;"}},
        {"QFrame#MainPage, QFrame#MainSeparator, QDialog#MessageBox",
         {"background: rgb(71,71,71);", "border: 2px ridge gray;"}},
        {"QCheckBox", {"color: lightgray;"}},
        {"QFrame#MainPage, QFrame#MainSeparator", {"background: black;", "border: 2px ridge gray;"}},
        {"QFrame#TuneButtonsPanel, QFrame#TunersCommonPanel, QFrame#ModesPanel",
         {"color: white;", "background: rgba(10,10,10,140);", "border: none;"}},
        {"QLabel",
         {"color: white;",
          "background: qradialgradient(cx:0, cy:0, radius: 1, fx:0.1, fy:0.1, stop:0.7 rgb(80,80,100), stop:0 "
          "rgba( 55, 60, 100, 80), stop:1 rgba( 0,0,105,50));",
          "border-radius: 4px;", "padding: 2px;"}},
        {"QLabel#LogoLabel", {"border-image:url(:/app.png) 0 0 0 0;"}},
        {"QMenu",
         {"color: white;",
          "background: qlineargradient(x1:1, y1:1, x2:0, y2:0, stop:0 rgb(10,10,10), stop:1 rgb(80,80,80));",
          "border-radius: 5px;", "border: 2px ridge gray;"}},
        {"QMenu::item", {"padding: 2px 25px 2px 20px;", "border: 1px  transparent;", "margin: 3px;"}},
        // A plain file beside the working directory, not a compiled-in picture.
        {"QMenu:!active", {"background-image: url(background.png);"}},
        {"QMenu::item:selected",
         {"background-color: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0.1 rgb(4,12,100), stop:0.1 "
          "rgb(0,0,155), stop:1 rgba(131,167,222,50));",
          "border-radius: 5px;"}},
        {"QMenu::separator", {"height: 1px;", "background: lightgray;", "margin-left: 10px;", "margin-right: 5px;"}},
        {"QMenu::item:disabled", {"color: gray;"}},
        {"QMenu::indicator", {"color: white;", "width: 13px;", "height: 13px;"}},
        {"QFrame#TunersExplorer", {"color: white;", "background-image:url(:/background.png);", "border: none;"}},
        {"QWidget#AboutDialog, QWidget#Dialog",
         {"color: white;", "background-image:url(:/aboutbackground.png);", "border: none;"}},
        {"QPushButton#TuneButton",
         {"font: 18px bold;", "border-radius: 5px;", "color: lightgray;", "border: none;", TS_RAISED}},
        {"QPushButton#TuneButton:pressed", {TS_SUNKEN}},
        {"QPushButton#TuneButton:checked", {"color: yellow;", TS_SUNKEN}},
        {"QPushButton#PanelButton",
         {"font: 14px bold;", "padding: 1px 8px 1px 8px;", "border-radius: 5px;", "color: lightgray;",
          "border: none;", TS_RAISED}},
        {"QPushButton#PanelButton:pressed", {TS_SUNKEN}},
        {"QPushButton#PanelButton:checked", {"color: yellow;", TS_SUNKEN}},
    };

    // The sharing and join dialogs' buttons, normal and under the pointer.
    static const char* const sharing[][2] = {
        {"FaceBookShareButton", "facebookshare"}, {"TwitterShareButton", "twittershare"},
        {"VKontakteShareButton", "vkontakteshare"}, {"EmailShareButton", "emailshare"},
        {"FaceBookJoinButton", "facebookjoin"},   {"TwitterJoinButton", "twitterjoin"},
        {"VKontakteJoinButton", "vkontaktejoin"}, {"EmailJoinButton", "emailjoin"},
    };
    // Appends to the list itself, captured by reference, so the generated rules follow the fixed
    // ones.
    auto rule = [&](const QString& selectors, const QStringList& declarations) {
        list.append({selectors, declarations});
    };
    // The pair EmailShareButton and emailshare gives two rules, with :/emailshare.png normally and
    // :/emailshare_hover.png under the pointer.
    for (const auto& s : sharing) {
        const QString name = QString::fromLatin1(s[0]);
        const QString picture = ":/" + QString::fromLatin1(s[1]);
        rule("QPushButton#" + name, {borderImage(picture + ".png")});
        rule("QPushButton#" + name + ":hover", {borderImage(picture + "_hover.png")});
    }
    rule("QPushButton#PushButton",
         {"border: 1px solid gray ;", "font: 14px bold;", "border-radius: 5px;", "color: lightgray;",
          "padding: 1px 8px 1px 8px;",
          "background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(80,80,80), stop:0.4 rgb(31, 31, 33), "
          "stop:0.1 rgb(80,80,80) );"});
    // Only the background changes; border, font and padding still come from the rule before, which
    // matches a pressed button too.
    rule("QPushButton#PushButton:pressed",
         {"background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:1 rgb(31, 31, 33), stop:0.4 rgb(80,80,80), "
          "stop:0.1 rgb(31, 31, 31) );"});
    // Without an object name the selector reaches the menu arrow of push buttons of any name.
    rule("QPushButton::menu-indicator",
         {"margin: 1px;", "subcontrol-origin: border ;", "subcontrol-position: bottom midle;", "width:9px;",
          "height:9px;", "background-image:url(:/spinbox_button_dw.png);"});

    // The chooser's instrument buttons: normal, under the pointer, pressed or
    // checked, and pressed or checked under the pointer.
    static const char* const instruments[] = {"Violin", "Viola",    "Cello",    "DoubleBass", "Guitar", "BassGuitar",
                                              "Banjo",  "Ukulele", "Mandolin", "Balalaika",  "Dombra"};
    // A button that is pressed under the pointer matches all four rules; the last wins because it
    // names two states. Hover and pressed alone weigh the same, so their order here decides
    // between them.
    for (const char* n : instruments) {
        const QString name = QString::fromLatin1(n);
        const QString button = "QPushButton#" + name + "Button";
        const QString picture = ":/" + name + "Button";
        // The Cello's normal picture has a resource path of its own; its other three states follow
        // the common naming.
        rule(button, {borderImage(name == "Cello" ? ":/_resources/imgs/CelloButton.png" : picture + ".png")});
        rule(button + ":hover", {borderImage(picture + "_hvr.png")});
        // A comma starts a complete new selector, so the button's name is repeated for each state;
        // ":checked" alone would match checked widgets of any kind.
        rule(button + ":pressed, " + button + ":checked", {borderImage(picture + "_pressed.png")});
        rule(button + ":pressed:hover, " + button + ":checked:hover", {borderImage(picture + "_pressed_hvr.png")});
    }

    return list;
}

} // namespace

QString tunersStyleSheet()
{
    QString sheet;
    // One line for each rule, for example "QCheckBox { color: lightgray; }".
    for (const Rule& r : rules())
        sheet += r.selectors + " { " + r.declarations.join(' ') + " }\n";
    return sheet;
}

} // namespace QMMusic
