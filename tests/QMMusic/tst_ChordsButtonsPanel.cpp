/*
 * Checks how a chord name becomes an index and how a panel of root and type buttons builds and
 * follows such names. An index is the root's slot times 11 plus the type's slot, 0 to 131 for 12
 * root slots, and a name that does not fit exactly gives 131. The tests go from plain naming over
 * the panel's first state and its grids to clicks, selectChord and hiding. Those that need a panel
 * make a fresh one, so no selection carries over from row to row.
 */
#include "AppTestMain.h"

#include <QMMusic/ChordNaming.h>
#include <QMMusic/ChordsButtonsPanel.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>

using QMMusic::ChordsButtonsPanel;

namespace {

// The comparison is exact, and an empty text is a valid search: it finds the major button, whose
// caption is empty. The callers use the result without a null check, so they may only ask for
// captions the panel has.
QPushButton* buttonWithText(const QVector<QPushButton*>& buttons, const QString& text)
{
    for (QPushButton* button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QPushButton* rootButton(const ChordsButtonsPanel& panel, const QString& text)
{
    return buttonWithText(panel.rootButtonList(), text);
}

QPushButton* typeButton(const ChordsButtonsPanel& panel, const QString& text)
{
    return buttonWithText(panel.typeButtonList(), text);
}

} // namespace

class tst_ChordsButtonsPanel : public QObject
{
    Q_OBJECT
private slots:
    void nameToIndex_data();
    void nameToIndex();
    void everyNameHasItsSlotsAndIsRecognised();
    void recognition_data();
    void recognition();
    void startsOnAMajorWithNamedFlatButtons();
    void accidentalsStandUnderTheirNaturals();
    void clicksEmitTheChosenChord();
    void selectChord_data();
    void selectChord();
    void hidingKeepsTheCheckedType_data();
    void hidingKeepsTheCheckedType();
    void screenPartNeverDividesByZero();
};

void tst_ChordsButtonsPanel::nameToIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("A") << "A" << 0;
    QTest::newRow("C") << "C" << 44;
    // C has root slot 4 and m7 type slot 8, so 4 * 11 + 8 = 52. With the sharp the root slot is 6,
    // which gives 74 in the next row.
    QTest::newRow("Cm7") << "Cm7" << 52;
    QTest::newRow("C #m7") << "C #m7" << 74;
    QTest::newRow("Gsus4") << "Gsus4" << 120;
    QTest::newRow("G b") << "G b" << 121;
    // 11 * 11 + 10 = 131 is a real chord and also the answer for names that are not understood, so
    // the index alone cannot tell the two apart.
    QTest::newRow("F #sus4") << "F #sus4" << 131;
    // The buttons show m7 before maj7, but the slots run the other way. Taking a button's position
    // for its slot would swap these two chords.
    QTest::newRow("Amaj7 is slot 7") << "Amaj7" << 7;
    QTest::newRow("Am7 is slot 8") << "Am7" << 8;
    // Both spellings of a slot share the index.
    QTest::newRow("C #") << "C #" << 66;
    QTest::newRow("D b") << "D b" << 66;
    // Read as the root "F b" with type 9, not as F with a flat ninth: 7 * 11 + 9 = 86, the same as
    // E9.
    QTest::newRow("F b9") << "F b9" << 86;
    QTest::newRow("E9") << "E9" << 86;
    QTest::newRow("G #m") << "G #m" << 12;
    QTest::newRow("A bm") << "A bm" << 12;
    QTest::newRow("C bdim") << "C bdim" << 25;
    // A sharp may land on a natural: "B #" shares slot 4 with C, and "E #" shares slot 9 with F,
    // so maj7 gives 9 * 11 + 7 = 106.
    QTest::newRow("B #m7") << "B #m7" << 52;
    QTest::newRow("E #maj7") << "E #maj7" << 106;
    // Anything else is the last table entry.
    QTest::newRow("no blank before sharp") << "C#" << 131;
    // Case and blanks count: one blank stands between letter and accidental, and none is accepted
    // anywhere else.
    QTest::newRow("no blank before flat") << "Ab" << 131;
    QTest::newRow("lower case") << "am" << 131;
    QTest::newRow("blank before type") << "C m" << 131;
    QTest::newRow("trailing blank") << "Am " << 131;
    QTest::newRow("leading blank") << " A" << 131;
    QTest::newRow("empty") << "" << 131;
    QTest::newRow("H") << "H" << 131;
    // A known root does not save an unknown type here, while recognizeChordType reads the same
    // name as major.
    QTest::newRow("unknown type") << "C #xyz" << 131;
    QTest::newRow("H7") << "H7" << 131;
}

void tst_ChordsButtonsPanel::nameToIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    ChordsButtonsPanel panel;
    QCOMPARE(panel.chordIndex(name), index);
}

void tst_ChordsButtonsPanel::everyNameHasItsSlotsAndIsRecognised()
{
    // The root slot table, written out independently of the code.
    const QVector<QPair<QString, int>> roots = {
        {"A", 0},   {"B", 2},   {"C", 4},   {"D", 5},   {"E", 7},   {"F", 9},   {"G", 10},
        {"A b", 1}, {"B b", 3}, {"C b", 2}, {"D b", 6}, {"E b", 8}, {"F b", 7}, {"G b", 11},
        {"A #", 3}, {"B #", 4}, {"C #", 6}, {"D #", 8}, {"E #", 9}, {"F #", 11}, {"G #", 1},
    };
    // The position in this list is the type slot used in the sum below; the button captions are
    // compared with their own, different order.
    const QStringList types = {"", "m", "aug", "dim", "6", "m6", "7", "maj7", "m7", "9", "sus4"};

    ChordsButtonsPanel panel;
    QStringList captions;
    for (const QPushButton* button : panel.rootButtonList())
        captions << button->text();
    QStringList expectedRoots;
    for (const auto& root : roots)
        expectedRoots << root.first;
    QCOMPARE(captions, expectedRoots);

    captions.clear();
    for (const QPushButton* button : panel.typeButtonList())
        captions << button->text();
    QCOMPARE(captions, QStringList({"", "m", "aug", "dim", "6", "m6", "7", "m7", "maj7", "9", "sus4"}));

    QSet<QString> names;
    for (const auto& root : roots) {
        for (int typeSlot = 0; typeSlot < types.size(); ++typeSlot) {
            const QString name = root.first + types.at(typeSlot);
            names.insert(name);
            QCOMPARE(panel.chordIndex(name), root.second * 11 + typeSlot);
            QCOMPARE(QMMusic::recognizeChordRoot(name), root.first);
            QCOMPARE(QMMusic::recognizeChordType(name), types.at(typeSlot));
        }
    }
    // 21 root spellings times 11 types give 231 distinct names, so no root and type join into the
    // text of another pair, although they share 132 indices.
    QCOMPARE(names.size(), 231);
}

void tst_ChordsButtonsPanel::recognition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("type");
    QTest::newRow("B bm6") << "B bm6" << "B b" << "m6";
    // "Cdim" also ends in "m", so the longer type has to win, just as "B b" must win over "B" at
    // the start of a name.
    QTest::newRow("dim is not m") << "Cdim" << "C" << "dim";
    QTest::newRow("C bmaj7") << "C bmaj7" << "C b" << "maj7";
    QTest::newRow("flat before natural") << "A bsus4" << "A b" << "sus4";
    // An empty type therefore means either major or not recognised; the caller cannot see which.
    QTest::newRow("unknown type is major") << "C #xyz" << "C #" << "";
    // Root and type are recognised independently: the type is found even where the root is not.
    QTest::newRow("no root") << "H7" << "" << "7";
    QTest::newRow("lower case has no root") << "am" << "" << "m";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_ChordsButtonsPanel::recognition()
{
    QFETCH(QString, name);
    QFETCH(QString, root);
    QFETCH(QString, type);
    QCOMPARE(QMMusic::recognizeChordRoot(name), root);
    QCOMPARE(QMMusic::recognizeChordType(name), type);
}

void tst_ChordsButtonsPanel::startsOnAMajorWithNamedFlatButtons()
{
    ChordsButtonsPanel panel;
    QCOMPARE(panel.objectName(), QString("ChordsButtonsPanel"));
    QCOMPARE(panel.chordName(), QString("A"));
    QCOMPARE(panel.rootText(), QString("A"));
    QCOMPARE(panel.typeText(), QString());
    QCOMPARE(panel.rootButtonList().size(), 21);
    QCOMPARE(panel.typeButtonList().size(), 11);

    int checked = 0;
    for (const QPushButton* button : panel.rootButtonList() + panel.typeButtonList()) {
        QCOMPARE(button->objectName(), QString("PanelButton"));
        QVERIFY(button->isFlat());
        QVERIFY(button->isCheckable());
        QVERIFY(button->group() && button->group()->exclusive());
        checked += button->isChecked() ? 1 : 0;
    }
    // Roots and types form separate exclusive groups, so one button is checked in each: "A" and
    // the empty caption for major.
    QCOMPARE(checked, 2);
    QVERIFY(panel.findChild<QFrame*>("ChordButtonsFrame"));
    QVERIFY(panel.findChild<QFrame*>("ChordOptionsFrame"));
}

void tst_ChordsButtonsPanel::accidentalsStandUnderTheirNaturals()
{
    ChordsButtonsPanel panel;
    // The cast gives null for any layout that is not a grid, which the check below catches before
    // the grids are used.
    auto* rootGrid = qobject_cast<QGridLayout*>(panel.findChild<QFrame*>("ChordButtonsFrame")->layout());
    auto* typeGrid = qobject_cast<QGridLayout*>(panel.findChild<QFrame*>("ChordOptionsFrame")->layout());
    QVERIFY(rootGrid && typeGrid);
    // The offscreen test screen is not small.
    QCOMPARE(rootGrid->contentsMargins(), QMargins(3, 3, 3, 3));
    QCOMPARE(typeGrid->contentsMargins(), QMargins(3, 3, 3, 3));
    QCOMPARE(rootGrid->spacing(), 3);

    // The point holds column first, then row, so QPoint(i, 1) is column i of the second row. A
    // widget that is not in the grid leaves the starting values of -1 in place and fails the
    // comparison.
    auto cellOf = [](QGridLayout* grid, QWidget* widget) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return QPoint(column, row);
    };
    const QString letters = "ABCDEFG";
    for (int i = 0; i < letters.size(); ++i) {
        const QString natural(letters.at(i));
        QCOMPARE(cellOf(rootGrid, rootButton(panel, natural)), QPoint(i, 0));
        QCOMPARE(cellOf(rootGrid, rootButton(panel, natural + " b")), QPoint(i, 1));
        QCOMPARE(cellOf(rootGrid, rootButton(panel, natural + " #")), QPoint(i, 2));
    }
    const QStringList row0 = {"", "m", "m6", "m7", "maj7", "aug"};
    const QStringList row1 = {"6", "7", "9", "dim", "sus4"};
    for (int column = 0; column < row0.size(); ++column)
        QCOMPARE(cellOf(typeGrid, typeButton(panel, row0.at(column))), QPoint(column, 0));
    // The second row starts one column in, so "6" stands under "m".
    for (int column = 0; column < row1.size(); ++column)
        QCOMPARE(cellOf(typeGrid, typeButton(panel, row1.at(column))), QPoint(column + 1, 1));
    // The cell under the major button stays empty. Here the row comes first, unlike in the points
    // above.
    QVERIFY(!typeGrid->itemAtPosition(1, 0));
}

void tst_ChordsButtonsPanel::clicksEmitTheChosenChord()
{
    ChordsButtonsPanel panel;
    QSignalSpy spy(&panel, &ChordsButtonsPanel::chordChanged);

    // The already checked "A" still reports the chord.
    rootButton(panel, "A")->click();
    // Clicking the checked button of an exclusive group changes no state, so toggled() stays
    // silent; the report has to hang on the click itself.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last(), QVariantList({0, QString("A")}));

    typeButton(panel, "m7")->click();
    QCOMPARE(spy.last(), QVariantList({8, QString("Am7")}));
    // Changing the root keeps the type: 6 * 11 + 8 = 74. "D b" next gives the same index under
    // another name, so a listener that needs the spelling must take the name.
    rootButton(panel, "C #")->click();
    QCOMPARE(spy.last(), QVariantList({74, QString("C #m7")}));
    rootButton(panel, "D b")->click();
    QCOMPARE(spy.last(), QVariantList({74, QString("D bm7")}));
    QVERIFY(!rootButton(panel, "C #")->isChecked());
    typeButton(panel, "")->click();
    QCOMPARE(spy.last(), QVariantList({66, QString("D b")}));
    // One signal per click: the button that loses its check in the exchange adds none.
    QCOMPARE(spy.count(), 5);
}

void tst_ChordsButtonsPanel::selectChord_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("chordName");
    QTest::newRow("B bm6") << "A" << "B bm6" << 38 << "B bm6";
    QTest::newRow("sharp root, major") << "Gm7" << "C #" << 66 << "C #";
    QTest::newRow("enharmonic") << "A" << "E #maj7" << 106 << "E #maj7";
    // An unknown root keeps the root; the type still moves.
    QTest::newRow("H7") << "Fm" << "H7" << 131 << "F7";
    // The buttons go to "C #" major, whose own index is 66, yet 131 is reported, because the index
    // belongs to the name as given.
    QTest::newRow("unknown type") << "Dm" << "C #xyz" << 131 << "C #";
    // No root is found, so G stays, while the empty type moves sus4 back to major.
    QTest::newRow("empty") << "Gsus4" << "" << 131 << "G";
}

void tst_ChordsButtonsPanel::selectChord()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, chordName);

    ChordsButtonsPanel panel;
    panel.selectChord(before);
    QCOMPARE(panel.chordName(), before);

    // The spy is attached after the first selectChord, whose signal would otherwise be counted
    // too.
    QSignalSpy spy(&panel, &ChordsButtonsPanel::chordChanged);
    panel.selectChord(name);
    // One signal, even where both the root and the type button change.
    QCOMPARE(spy.count(), 1);
    // The name goes out as given, not as the buttons spell it.
    QCOMPARE(spy.first(), QVariantList({index, name}));
    QCOMPARE(panel.chordName(), chordName);
}

void tst_ChordsButtonsPanel::hidingKeepsTheCheckedType_data()
{
    QTest::addColumn<QString>("type");
    for (const char* type : {"", "m", "aug", "dim", "6", "m6", "7", "m7", "maj7", "9", "sus4"})
        QTest::newRow(qPrintable(QString("hide '%1'").arg(type))) << QString(type);
}

void tst_ChordsButtonsPanel::hidingKeepsTheCheckedType()
{
    QFETCH(QString, type);
    // In the order of the panel's type buttons.
    const QStringList types = {"", "m", "aug", "dim", "6", "m6", "7", "m7", "maj7", "9", "sus4"};
    const int operation = types.indexOf(type);
    QVERIFY(operation >= 0);
    using Hide = void (ChordsButtonsPanel::*)();
    // The pointers run parallel to the names above, and the same position picks from both; a type
    // added to one list needs its entry at the same place in the other.
    const Hide hides[] = {
        &ChordsButtonsPanel::hideMajor,        &ChordsButtonsPanel::hideMinor,
        &ChordsButtonsPanel::hideAug,          &ChordsButtonsPanel::hideDim,
        &ChordsButtonsPanel::hideSixth,        &ChordsButtonsPanel::hideMinorSixth,
        &ChordsButtonsPanel::hideSeventh,      &ChordsButtonsPanel::hideMinorSeventh,
        &ChordsButtonsPanel::hideMajorSeventh, &ChordsButtonsPanel::hideNinth,
        &ChordsButtonsPanel::hideSus4,
    };

    ChordsButtonsPanel panel;
    // Selecting the type first makes the button about to be hidden the checked one, which is the
    // case in question.
    panel.selectChord("D" + type);
    (panel.*hides[operation])();

    // The panel is never shown, so isVisible() would be false for every button. isVisibleTo() asks
    // whether a button would appear along with the panel, and just the hidden one must not.
    for (const QPushButton* button : panel.typeButtonList())
        QCOMPARE(!button->isVisibleTo(&panel), button->text() == type);
    QCOMPARE(panel.chordName(), "D" + type);
}

void tst_ChordsButtonsPanel::screenPartNeverDividesByZero()
{
    // The argument is a divisor of the screen side, and zero gives 0 instead of a division. With a
    // side of 800, screenPart(2) is 400.
    QCOMPARE(QMMusic::screenPart(0), 0);
    QCOMPARE(QMMusic::screenPart(2), QMWidgets::App::minScreenSide() / 2);
}

STRUMVALE_APP_TEST_MAIN(tst_ChordsButtonsPanel)
#include "tst_ChordsButtonsPanel.moc"
