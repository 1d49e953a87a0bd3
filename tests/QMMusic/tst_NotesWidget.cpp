/*
 * Tests NotesWidget along its path from a height to a sound. A mouse move or slotShowNote sets the
 * pointer; painting turns its y into the nearest line or space, names the note, writes the label
 * and draws the head; a click also plays a sample. Because naming happens while painting, tests
 * repaint before they read the state. stepOf and stepY compute where a note belongs independently
 * of the widget, and the pixel helpers find what was drawn there, so arithmetic, names and picture
 * are checked against each other.
 */
#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMusic/NoteNames.h>
#include <QMMusic/NotesWidget.h>
#include <QMMusic/StaffGeometry.h>
#include <QMMusic/StaffPositionTable.h>

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <cmath>

using BoardTestKit::PlayRecorder;
using QMMusic::NotesWidget;

namespace {

// Opens the staff's state to the tests.
class ProbeStaff : public NotesWidget
{
public:
    ProbeStaff() = default;
    // Sets the staff up as the named page does, including the instrument: tests that use this
    // constructor read stored positions without calling setInstrument.
    explicit ProbeStaff(const QString& page) { QMMusic::applyStaffGeometry(this, QMMusic::staffGeometry(page)); }
    QPoint pointer() const { return pointerPos; }
    QString resolved() const { return currentNote; }
    QString label() const { return noteLabel->text(); }
    // picturesAreScaledOncePerSize addresses these by index: treble clef, bass clef, note head.
    QList<QPixmap> pictures() const { return {trebleClefPixmap, bassClefPixmap, noteHeadPixmap}; }
    // The note a head at this height names, or "" where no head is drawn;
    // without painting the whole staff.
    QString nameAt(int y)
    {
        // Overwrites the pointer and the current note, so a caller who needs the former values has
        // to read them first. The x is taken at the middle, so the point is not the null one at
        // the origin even for y 0.
        pointerPos = QPoint(width() / 2, y);
        // A height without a head leaves the former name standing, so it is cleared to make ""
        // mean that no head was drawn.
        currentNote.clear();
        // drawNote needs a painter, but only the name is wanted. A single pixel is enough and
        // clips the drawing away.
        QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        drawNote(painter);
        return currentNote;
    }
};

// Octaves start at C, so a letter's index is its distance in steps from the C of the same octave.
const QString kLetters = QStringLiteral("CDEFGAB");

// The staff step of a natural note: 58 for C0, one less per note upwards.
int stepOf(const QString& note)
{
    // Steps count downwards on the staff. C4 is 58 - 28 - 0 = 30, B4 is 58 - 28 - 6 = 24 and A0 is
    // 58 - 0 - 5 = 53. Even steps are lines and odd ones spaces. The note needs a letter from
    // kLetters followed by a single octave digit.
    return 58 - 7 * note.mid(1, 1).toInt() - kLetters.indexOf(note.at(0));
}

// The y of a step's line or space, where a head on that step is centred.
float stepY(const NotesWidget& staff, int step, int linesOffset)
{
    // Two steps make one spacing, and linesOffset moves the staff up by whole spacings. With a
    // spacing of 10, C4 (step 30) lies at 150 without an offset and at 100 with an offset of 5.
    const float d = staff.lineSpacing();
    return float(step) * d / 2.0f - float(linesOffset) * d;
}

QString labelOf(const QString& sign, const QString& note, const QString& syllable)
{
    return "<CENTER><FONT SIZE=\"10\">" + sign + note + "</FONT><br><FONT SIZE=\"5\">(" + sign + syllable
        + ")</FONT></CENTER>";
}

QString syllableOf(const QString& note)
{
    static const char* syllables[] = {"do", "re", "mi", "fa", "sol", "la", "si"};
    // Unlike the bare syllable, this one carries the octave: "C4" gives "do4". The letter's
    // position is used as an array index, so the note must begin with one of kLetters.
    return QString(syllables[kLetters.indexOf(note.at(0))]) + note.mid(1, 1);
}

bool show(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    widget.show();
    // The size is checked as well, because the expected pixel rows depend on the exact height and
    // a window system may grant another.
    return QTest::qWaitForWindowExposed(&widget) && widget.size() == size;
}

void hover(QWidget& widget, const QPoint& at)
{
    // The event goes straight to the widget, so the real cursor is not moved. No button is held,
    // which makes it a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    // repaint() paints before it returns. The note is named during painting, so the label, the
    // signal and the name are ready when hover() is done.
    widget.repaint();
}

QPushButton* signButton(QWidget& staff, const char* name)
{
    return staff.findChild<QPushButton*>(name);
}

bool dark(const QImage& image, int x, int y)
{
    // Points outside the image count as light, so callers may pass areas or rows that reach over
    // the edge.
    return image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
}

int darkCount(const QImage& image, const QRect& area)
{
    int count = 0;
    // bottom() and right() lie inside a QRect, hence <= in both loops: a rectangle 80 by 80 covers
    // exactly 6400 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += dark(image, x, y) ? 1 : 0;
    return count;
}

// The middle of the longest run of dark pixels in a column: where the head
// is, since lines are one pixel high.
float headMiddle(const QImage& image, int x)
{
    int best = 0, bestStart = -1, run = 0;
    // Runs one row past the image. That row counts as light and so closes a run that reaches the
    // bottom edge.
    for (int y = 0; y <= image.height(); ++y) {
        if (y < image.height() && dark(image, x, y)) {
            ++run;
            continue;
        }
        if (run > best) {
            best = run;
            bestStart = y - run;
        }
        run = 0;
    }
    // Runs shorter than three pixels are taken for lines and give -1, meaning no head. A head from
    // row 121 to 129 has length 9 and its middle at 121 + 4 = 125.
    return best < 3 ? -1.0f : float(bestStart) + float(best - 1) / 2.0f;
}

// Semitones above C0 of a note file name ("Cd4"), -1000 for anything else.
int filePitch(const QString& fileNote)
{
    static const QStringList names = {"C", "Cd", "D", "Dd", "E", "F", "Fd", "G", "Gd", "A", "Ad", "B"};
    // The last character is the octave and the rest must be one of the twelve names, with "d"
    // marking a sharp. "Cd4" is 12 * 4 + 1 = 49 and B3 is 36 + 11 = 47.
    const QString name = fileNote.left(fileNote.size() - 1);
    return names.contains(name) ? 12 * fileNote.right(1).toInt() + names.indexOf(name) : -1000;
}

// The lowest and highest note file names of every sample set, as the build
// makes them.
QMap<QString, QPair<int, int>> sampleRanges()
{
    QMap<QString, QPair<int, int>> ranges;
    QFile file(QStringLiteral(STRUMVALE_SAMPLE_LIST));
    // An unreadable list leaves the map empty, which everyNameableNoteHasASample reports as a
    // missing prefix.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ranges;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList cells = line.split(',');
        // Skips comment lines, the heading row and lines that do not have five cells. Of the rest,
        // the first cell is the prefix and the last two are the lowest and highest note.
        if (line.startsWith('#') || cells.size() != 5 || cells.at(0) == "prefix")
            continue;
        ranges.insert(cells.at(0), {filePitch(cells.at(3)), filePitch(cells.at(4))});
    }
    return ranges;
}

} // namespace

class tst_NotesWidget : public QObject
{
    Q_OBJECT
private slots:
    void constructionBuildsButtonsLabelAndLayouts();
    void signButtonsActAsOneRadioGroup_data();
    void signButtonsActAsOneRadioGroup();
    void settersOnlyStore();
    void linesAtTheDefaultGeometry();
    void pointerNamesTheNearestLineOrSpace();
    void headStandsAtTheCentreAndVanishesAtTheOrigin();
    void hiddenStavesDrawLedgerLinesAndNoClef();
    void picturesAreScaledOncePerSize();
    void staffWithoutSpacingShowsNothing_data();
    void staffWithoutSpacingShowsNothing();
    void clickFoldsAndPlays_data();
    void clickFoldsAndPlays();
    void everyClickSoundsAndAnnounces();
    void clickWithoutANoteIsSilent_data();
    void clickWithoutANoteIsSilent();
    void headNoHigherThanTheSpaceAboveTheFirstLine();
    void showNoteLabelsMovesAndStaysQuiet();
    void showNoteSyllables_data();
    void showNoteSyllables();
    void showNoteTheTableLacks_data();
    void showNoteTheTableLacks();
    void tableValues_data();
    void tableValues();
    void tableRowsByLowerCasedName();
    void tableKeepsEarlierInstrumentsAndFollowsResizes();
    void tableRowsAreTheBoardsNaturalNotesInOrder();
    void shownNoteStaysInItsBand_data();
    void shownNoteStaysInItsBand();
    void everyShownNoteIsNamedAsGiven();
    void pointerOnALineOrSpaceNamesItsNote_data();
    void pointerOnALineOrSpaceNamesItsNote();
    void everyNameableNoteHasASample_data();
    void everyNameableNoteHasASample();
    void rendersPageGeometries_data();
    void rendersPageGeometries();
};

void tst_NotesWidget::constructionBuildsButtonsLabelAndLayouts()
{
    // A value other than 50 is set first, so the 50 found afterwards must come from constructing
    // the staff. The player is a single instance shared by all staves.
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(7);
    ProbeStaff staff;
    QCOMPARE(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume(), 50);

    const QMetaObject* meta = staff.metaObject();
    QStringList methods;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        methods << QString::fromLatin1(meta->method(i).methodSignature());
    // The whole list is compared in order, and the access checks below count on it: the signal at
    // 0, the public slot at 1, the three private slots at 2 to 4.
    QCOMPARE(methods, (QStringList{"noteChanged(QString,int)", "slotShowNote(QString,int)", "slotSetFlat()",
                                   "slotSetSharp()", "slotSetNatural()"}));
    QCOMPARE(meta->method(meta->methodOffset()).methodType(), QMetaMethod::Signal);
    QCOMPARE(meta->method(meta->methodOffset() + 1).access(), QMetaMethod::Public);
    for (int i = 2; i < 5; ++i)
        QCOMPARE(meta->method(meta->methodOffset() + i).access(), QMetaMethod::Private);

    // Without tracking, a widget gets moves only while a button is held. hover() sends its events
    // directly and would not notice the loss, so this is the line that checks it.
    QVERIFY(staff.hasMouseTracking());
    QVERIFY(staff.pointer().isNull());
    QVERIFY(staff.resolved().isEmpty());
    auto* label = staff.findChild<QLabel*>("NoteLabel");
    QVERIFY(label && label->text().isEmpty());

    QPushButton* natural = signButton(staff, "NaturalSignButton");
    QPushButton* sharp = signButton(staff, "SharpSignButton");
    QPushButton* flat = signButton(staff, "FlatSignButton");
    QVERIFY(natural && sharp && flat);
    for (QPushButton* b : {natural, sharp, flat}) {
        QVERIFY(b->isFlat());
        QVERIFY(b->isCheckable());
        QCOMPARE(b->minimumSize(), QSize(37, 37));
        QCOMPARE(b->maximumSize(), QSize(37, 37));
        QVERIFY(b->text().isEmpty());
        QVERIFY(b->icon().isNull());
        QCOMPARE(b->parentWidget(), &staff);
    }
    QVERIFY(natural->isChecked() && !sharp->isChecked() && !flat->isChecked());

    auto* outer = qobject_cast<QVBoxLayout*>(staff.layout());
    QVERIFY(outer);
    QCOMPARE(outer->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(outer->spacing(), 5);
    QCOMPARE(outer->count(), 2);
    auto* top = qobject_cast<QHBoxLayout*>(outer->itemAt(0)->layout());
    QVERIFY(top);
    // All spare height goes to the spacer, which keeps the row of buttons and label at the top
    // edge.
    QCOMPARE(outer->stretch(1), 1);
    QVERIFY(outer->itemAt(1)->spacerItem());
    QCOMPARE(top->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(top->spacing(), 0);
    QCOMPARE(top->count(), 3);
    QVERIFY(top->itemAt(1)->spacerItem());
    QCOMPARE(top->stretch(1), 1);
    QCOMPARE(top->itemAt(2)->widget(), label);
    auto* buttons = qobject_cast<QHBoxLayout*>(top->itemAt(0)->layout());
    QVERIFY(buttons);
    QCOMPARE(buttons->contentsMargins(), QMargins(1, 1, 1, 1));
    QCOMPARE(buttons->spacing(), 2);
    QCOMPARE(buttons->count(), 3);
    QCOMPARE(buttons->itemAt(0)->widget(), natural);
    QCOMPARE(buttons->itemAt(1)->widget(), sharp);
    QCOMPARE(buttons->itemAt(2)->widget(), flat);
}

void tst_NotesWidget::signButtonsActAsOneRadioGroup_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("checked");
    QTest::newRow("sharp") << QStringList{"SharpSignButton"} << "SharpSignButton";
    QTest::newRow("flat after sharp") << QStringList{"SharpSignButton", "FlatSignButton"} << "FlatSignButton";
    // A click on the button that is already checked must not release it, since one of the three
    // signs is always in force.
    QTest::newRow("checked natural stays") << QStringList{"NaturalSignButton"} << "NaturalSignButton";
    QTest::newRow("checked sharp stays") << QStringList{"SharpSignButton", "SharpSignButton"} << "SharpSignButton";
    QTest::newRow("back to natural") << QStringList{"FlatSignButton", "NaturalSignButton"} << "NaturalSignButton";
}

void tst_NotesWidget::signButtonsActAsOneRadioGroup()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, checked);
    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    // Gives the staff a note, A4, and thereby a label that the sign clicks must leave as it is.
    hover(staff, QPoint(200, 127));
    const QString label = staff.label();
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    for (const QString& name : clicks)
        QTest::mouseClick(signButton(staff, qPrintable(name)), Qt::LeftButton);
    for (const char* name : {"NaturalSignButton", "SharpSignButton", "FlatSignButton"})
        QCOMPARE(signButton(staff, name)->isChecked(), checked == name);
    // A sign is news for the next note, not a new note.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(staff.label(), label);
}

void tst_NotesWidget::settersOnlyStore()
{
    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    // The spacing is scale times height divided by the number of lines. Here 270 / 27 = 10; after
    // the setters it is 2 * 270 / 18 = 30.
    QCOMPARE(staff.lineSpacing(), 10.0f);
    staff.setInstrument("piano");
    staff.setScale(2.0f);
    staff.setLinesCount(18);
    // The spacing follows at once; the table waits for the next resize.
    QCOMPARE(staff.lineSpacing(), 30.0f);
    QCOMPARE(staff.notePosition("C4"), QPoint(10, 0));
    // Resizing fills the table. 324 is the height for which its references are given, so C4's 184
    // comes out unscaled, whereas the (10, 0) before it meant that nothing was stored yet.
    staff.resize(400, 324);
    QCOMPARE(staff.notePosition("C4"), QPoint(10, 184));
}

void tst_NotesWidget::linesAtTheDefaultGeometry()
{
    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    QCOMPARE(staff.lineSpacing(), 10.0f);
    const QImage image = staff.grab().toImage();
    for (int i = 0; i < 27; ++i) {
        const int y = 10 * i;
        // Positions 10 to 14 form the treble staff and 16 to 20 the bass staff, drawn across the
        // whole width. Position 15 between them is C4's line and short like all the others.
        const bool full = (i >= 10 && i <= 14) || (i >= 16 && i <= 20);
        QVERIFY2(dark(image, 200, y), qPrintable(QString("line %1").arg(i)));
        // 2.4 spacings long and centred, or across the whole width.
        QCOMPARE(dark(image, 188, y), true);
        QCOMPARE(dark(image, 212, y), true);
        QCOMPARE(dark(image, 186, y), full);
        QCOMPARE(dark(image, 214, y), full);
        QCOMPARE(dark(image, 399, y), full);
        QCOMPARE(dark(image, 300, y), full);
        // Halfway between two lines the picture must be light, so that a line at every position is
        // told from a filled area.
        QVERIFY(!dark(image, 300, y + 5));
    }
    // The clefs fill the squares from position 8 to 16 and from 16 to 20.
    QVERIFY(darkCount(image, QRect(0, 80, 80, 80)) > 300);
    QVERIFY(darkCount(image, QRect(0, 161, 40, 39)) > 100);
    // Below the bass staff's last line at 200, the lines are short and centred, so the left edge
    // stays empty.
    QVERIFY(darkCount(image, QRect(0, 201, 80, 60)) == 0);
}

void tst_NotesWidget::pointerNamesTheNearestLineOrSpace()
{
    // Spacing 10: the F5 line at y 100, the E5 space at 105, the D5 line at
    // 110; each note from a quarter spacing above its place to a quarter
    // below.
    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    // F5's band runs from 97.5 to 102.5, E5's from there to 107.5, and 108 is already D5. Seven
    // moves cross three bands, and moving within a band announces nothing.
    for (int y : {98, 100, 102, 103, 105, 107, 108})
        hover(staff, QPoint(150, y));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0), (QList<QVariant>{"F5", 0}));
    QCOMPARE(changed.at(1), (QList<QVariant>{"E5", 0}));
    QCOMPARE(changed.at(2), (QList<QVariant>{"D5", 0}));
    QCOMPARE(staff.label(), labelOf("", "D5", "re5"));

    // The sign goes with the next note.
    QTest::mouseClick(signButton(staff, "SharpSignButton"), Qt::LeftButton);
    hover(staff, QPoint(150, 150));
    // Only the move counts: the click on the sign button before it added no signal. At spacing 10,
    // y 150 is C4's line.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.at(3), (QList<QVariant>{"C4", 1}));
    QCOMPARE(staff.label(), "<CENTER><FONT SIZE=\"10\">#C4</FONT><br><FONT SIZE=\"5\">(#do4)</FONT></CENTER>");
}

void tst_NotesWidget::headStandsAtTheCentreAndVanishesAtTheOrigin()
{
    // The label keeps its last note; only the staff's drawing is compared.
    ProbeStaff fresh;
    QVERIFY(show(fresh, QSize(400, 270)));
    // The label's text would differ between the two staves, so it is hidden in both pictures
    // before they are compared.
    fresh.findChild<QLabel*>("NoteLabel")->hide();
    const QImage empty = fresh.grab().toImage();

    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    // A4 is the space between the lines at 120 and 130, whatever the x.
    hover(staff, QPoint(30, 127));
    QImage image = staff.grab().toImage();
    // A4 is step 25, so its place is y 125 and its band reaches to 127.5; the pointer at 127 still
    // belongs to it.
    QCOMPARE(changed.count(), 1);
    for (int y : {122, 125, 128})
        QVERIFY(dark(image, 200, y));
    // The head stands at half the width, here x 200. The pointer's x of 30 has no influence on it.
    QVERIFY(!dark(image, 30, 125));
    QVERIFY(!dark(image, 200, 117) && !dark(image, 200, 133));
    QVERIFY(std::fabs(headMiddle(image, 200) - 125.0f) <= 1.0f);

    // (0, 0) is Qt's null point, the same value a fresh staff starts with, and stands for no
    // pointer. The head vanishes and no note is announced.
    hover(staff, QPoint(0, 0));
    staff.findChild<QLabel*>("NoteLabel")->hide();
    QCOMPARE(staff.grab().toImage(), empty);
    QCOMPARE(changed.count(), 1);
}

void tst_NotesWidget::hiddenStavesDrawLedgerLinesAndNoClef()
{
    ProbeStaff staff;
    staff.setHideBassStaff(true);
    QVERIFY(show(staff, QSize(400, 270)));
    QImage image = staff.grab().toImage();
    // The five bass positions keep their lines, but only as short ledger lines around x 200; near
    // the edge and at 300 nothing is drawn.
    for (int y : {160, 170, 180, 190, 200}) {
        QVERIFY(dark(image, 200, y));
        QVERIFY(!dark(image, 5, y) && !dark(image, 300, y));
    }
    // With the long lines and the clef both gone, this left strip must not hold a single dark
    // pixel.
    QCOMPARE(darkCount(image, QRect(0, 161, 60, 45)), 0);
    QVERIFY(darkCount(image, QRect(0, 80, 80, 75)) > 300);

    ProbeStaff treble;
    treble.setHideTrebleStaff(true);
    QVERIFY(show(treble, QSize(400, 270)));
    image = treble.grab().toImage();
    for (int y : {100, 110, 120, 130, 140})
        QVERIFY(dark(image, 200, y) && !dark(image, 300, y));
    QCOMPARE(darkCount(image, QRect(0, 75, 90, 80)), 0);
    QVERIFY(darkCount(image, QRect(0, 161, 40, 39)) > 100);
}

void tst_NotesWidget::picturesAreScaledOncePerSize()
{
    ProbeStaff staff;
    QVERIFY(show(staff, QSize(400, 270)));
    // A head has to be drawn once, so that its picture has also been scaled before the keys are
    // taken.
    hover(staff, QPoint(200, 127));
    // cacheKey() identifies a pixmap's contents. An equal key means the same picture was reused,
    // and a different key that it was made anew.
    auto keys = [&staff] {
        QList<qint64> result;
        for (const QPixmap& picture : staff.pictures())
            result << picture.cacheKey();
        return result;
    };
    const QList<qint64> first = keys();
    // The treble clef takes a square of 8 spacings and the bass clef one of 4, so at spacing 10
    // they measure 80 and 40.
    QCOMPARE(staff.pictures().at(0).size(), QSize(80, 80));
    QCOMPARE(staff.pictures().at(1).size(), QSize(40, 40));
    const QSize head = staff.pictures().at(2).size();
    // One pixel of play on each side, since the head keeps its proportions while it is fitted into
    // 18 by 10.
    QVERIFY(head.width() <= 18 && head.width() >= 17 && head.height() <= 10 && head.height() >= 9);
    // Hovering and showing notes reuse them.
    for (int y : {40, 133, 250, 127})
        hover(staff, QPoint(200, y));
    staff.slotShowNote("C4", 1);
    QCOMPARE(keys(), first);

    // Twice the height gives twice the spacing, 20, so all three pictures have to be scaled again,
    // once.
    staff.resize(400, 540);
    staff.repaint();
    const QList<qint64> second = keys();
    for (int i = 0; i < 3; ++i)
        QVERIFY(second.at(i) != first.at(i));
    QCOMPARE(staff.pictures().at(0).size(), QSize(160, 160));
    QCOMPARE(staff.pictures().at(1).size(), QSize(80, 80));
    hover(staff, QPoint(200, 300));
    QCOMPARE(keys(), second);
}

void tst_NotesWidget::staffWithoutSpacingShowsNothing_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("linesCount");
    // The number of lines is the divisor of the spacing, so these rows give a zero divisor, a
    // negative spacing, a spacing of zero, one that is not a number and an infinite one.
    QTest::newRow("no line positions") << 1.0f << 0;
    QTest::newRow("negative line positions") << 1.0f << -3;
    QTest::newRow("no scale") << 0.0f << 27;
    QTest::newRow("scale not a number") << std::nanf("") << 27;
    QTest::newRow("infinite scale") << INFINITY << 27;
}

void tst_NotesWidget::staffWithoutSpacingShowsNothing()
{
    QFETCH(float, scale);
    QFETCH(int, linesCount);
    ProbeStaff staff;
    // With a known instrument the staff could find positions and samples, so the silence below is
    // due to the spacing alone.
    staff.setInstrument("piano");
    staff.setScale(scale);
    staff.setLinesCount(linesCount);
    QVERIFY(show(staff, QSize(400, 270)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    PlayRecorder played;
    hover(staff, QPoint(200, 127));
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(200, 150));
    // This note is in the piano's row, so even a note with a table entry must leave the current
    // name empty.
    staff.slotShowNote("C4", 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
    QVERIFY(staff.resolved().isEmpty());
    // Only the buttons are drawn: nothing dark on the staff's area.
    QCOMPARE(darkCount(staff.grab().toImage(), QRect(0, 60, 400, 210)), 0);
}

void tst_NotesWidget::clickFoldsAndPlays_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("file");
    // Default geometry at height 270: step s spans y 5s - 2 to 5s + 2.
    QTest::newRow("E4 sharp") << 142 << "SharpSignButton" << "E4" << 1 << "F4";
    QTest::newRow("B4 sharp") << 122 << "SharpSignButton" << "B4" << 1 << "C5";
    QTest::newRow("C4 flat") << 152 << "FlatSignButton" << "C4" << -1 << "B3";
    QTest::newRow("F4 flat") << 137 << "FlatSignButton" << "F4" << -1 << "E4";
    QTest::newRow("G4 flat") << 132 << "FlatSignButton" << "G4" << -1 << "Fd4";
    QTest::newRow("A4 natural") << 127 << "NaturalSignButton" << "A4" << 0 << "A4";
}

void tst_NotesWidget::clickFoldsAndPlays()
{
    QFETCH(int, y);
    QFETCH(QString, sign);
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, file);
    ProbeStaff staff;
    staff.setInstrument("Banjo");
    QVERIFY(show(staff, QSize(400, 270)));
    QTest::mouseClick(signButton(staff, qPrintable(sign)), Qt::LeftButton);
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    PlayRecorder played;

    // No move comes before the click, so the click alone has to name the note, announce it and
    // play it.
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(260, y));
    QCOMPARE(changed.count(), 1);
    // The signal carries the note as written on the staff with its sign apart, while only the file
    // name is folded.
    QCOMPARE(changed.at(0), (QList<QVariant>{note, accidental}));
    QCOMPARE(played.files(), QStringList{QMWidgets::App::instance()->resourcesPath() + "banjo_440_" + file + ".mp3"});
}

void tst_NotesWidget::everyClickSoundsAndAnnounces()
{
    ProbeStaff staff;
    staff.setInstrument("Guitar");
    QVERIFY(show(staff, QSize(400, 270)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    PlayRecorder played;

    QTest::mouseClick(signButton(staff, "SharpSignButton"), Qt::LeftButton);
    hover(staff, QPoint(200, 141));
    QCOMPARE(changed.count(), 1);
    // Both clicks stay in E4's band, 138 to 142. A repeated move there would be silent, but each
    // click announces and plays again, so the count goes from 1 to 3.
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(200, 141));
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(201, 139));
    QCOMPARE(changed.count(), 3);
    for (const QList<QVariant>& call : changed)
        QCOMPARE(call, (QList<QVariant>{"E4", 1}));
    const QString sample = QMWidgets::App::instance()->resourcesPath() + "guitar_440_F4.mp3";
    QCOMPARE(played.files(), (QStringList{sample, sample}));
    QCOMPARE(staff.label(), "<CENTER><FONT SIZE=\"10\">#E4</FONT><br><FONT SIZE=\"5\">(#mi4)</FONT></CENTER>");

    QTest::mouseClick(signButton(staff, "FlatSignButton"), Qt::LeftButton);
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(200, 152));
    // The flat applies to the very next click. C4 lowered is announced as C4 with -1, yet the
    // sample played is B3, an octave number lower.
    QCOMPARE(changed.last(), (QList<QVariant>{"C4", -1}));
    QCOMPARE(played.files().last(), QMWidgets::App::instance()->resourcesPath() + "guitar_440_B3.mp3");
    QCOMPARE(staff.label(), QString::fromUtf8("<CENTER><FONT SIZE=\"10\"><b>\u266D</b>C4</FONT><br>"
                                              "<FONT SIZE=\"5\">(<b>\u266D</b>do4)</FONT></CENTER>"));
}

void tst_NotesWidget::clickWithoutANoteIsSilent_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("y");
    // High above the banjo's first line, and below C0 on a squeezed staff.
    QTest::newRow("above the first line") << "Banjo" << 1.42f << 3;
    QTest::newRow("below C0") << "piano" << 0.5f << 262;
}

void tst_NotesWidget::clickWithoutANoteIsSilent()
{
    QFETCH(QString, page);
    QFETCH(float, scale);
    QFETCH(int, y);
    ProbeStaff staff(page);
    staff.setScale(scale);
    QVERIFY(show(staff, QSize(400, 300)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    PlayRecorder played;
    QTest::mouseClick(&staff, Qt::LeftButton, {}, QPoint(200, y));
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
    QVERIFY(staff.label().isEmpty());
}

void tst_NotesWidget::headNoHigherThanTheSpaceAboveTheFirstLine()
{
    // The banjo staff starts at position 8, the C6 ledger line; D6 in the
    // space above it is the highest note it shows.
    ProbeStaff staff("Banjo");
    QVERIFY(show(staff, QSize(400, 300)));
    // C6 is step 16, so with an offset of 5 its line is at (8 - 5) spacings from the top. ceil()
    // gives the first pixel row at or below it.
    const int line8 = int(std::ceil(stepY(staff, stepOf("C6"), 5)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);
    // Moves up pixel by pixel from just below the line to the top edge, so any note named above D6
    // would add a third signal.
    for (int y = line8 + 2; y >= 0; --y)
        hover(staff, QPoint(200, y));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), QString("C6"));
    QCOMPARE(changed.at(1).at(0).toString(), QString("D6"));
    // At y 0 the pointer is above D6's band. No head is drawn there, hence the -1 below, but the
    // last name is kept.
    QCOMPARE(staff.resolved(), QString("D6"));
    QCOMPARE(headMiddle(staff.grab().toImage(), 200), -1.0f);

    // D6's band begins a quarter spacing above its space.
    const float d6 = stepY(staff, stepOf("D6"), 5);
    const int bandTop = int(std::ceil(d6 - staff.lineSpacing() / 4.0f));
    hover(staff, QPoint(200, bandTop));
    QVERIFY(std::fabs(headMiddle(staff.grab().toImage(), 200) - d6) <= staff.lineSpacing() / 6.0f);
    // One pixel higher lies outside the band, and the head disappears at once instead of sticking
    // to the edge.
    hover(staff, QPoint(200, bandTop - 1));
    QCOMPARE(headMiddle(staff.grab().toImage(), 200), -1.0f);
    // Coming back to D6 is no news, because the name was kept while the head was hidden. The count
    // stays at 2.
    QCOMPARE(changed.count(), 2);
}

void tst_NotesWidget::showNoteLabelsMovesAndStaysQuiet()
{
    ProbeStaff staff;
    staff.setInstrument("piano");
    QVERIFY(show(staff, QSize(400, 324)));
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);

    // Sets the label and the sign button and moves the pointer to the note's stored position, but
    // without noteChanged: a note shown by a board must not be sent back to it.
    staff.slotShowNote("C4", 1);
    QVERIFY(signButton(staff, "SharpSignButton")->isChecked());
    QVERIFY(!signButton(staff, "NaturalSignButton")->isChecked());
    // Stored at 184, below C4's band (its line at 180, a quarter of the
    // spacing of 12 either way): the band's nearest pixel.
    QCOMPARE(staff.notePosition("C4"), QPoint(10, 184));
    QCOMPARE(staff.pointer(), QPoint(10, 182));
    QCOMPARE(staff.resolved(), QString("C4"));
    // Named again by the repaint, now with the octave.
    QCOMPARE(staff.label(), labelOf("#", "C4", "do4"));
    QVERIFY(headMiddle(staff.grab().toImage(), 200) > 0);

    // The same note again: the repaint finds nothing new to name.
    staff.slotShowNote("C4", -1);
    QVERIFY(signButton(staff, "FlatSignButton")->isChecked());
    // slotShowNote writes the bare syllable "do", and painting replaces it by "do4" only when the
    // name changes. As C4 was current already, the slot's own text stays.
    QCOMPARE(staff.label(), labelOf("<b>\u266D</b>", "C4", "do"));
    staff.slotShowNote("A4", 0);
    QVERIFY(signButton(staff, "NaturalSignButton")->isChecked());
    QCOMPARE(staff.label(), labelOf("", "A4", "la4"));
    QCOMPARE(changed.count(), 0);
    // The slot must not leave the widget's signals blocked behind it, or later moves and clicks
    // would be silent.
    QVERIFY(!staff.signalsBlocked());

    // Hovering afterwards announces again.
    hover(staff, QPoint(200, 160));
    // At spacing 12, y 160 lies in the band of F4, 159 to 165, a different note from the A4 shown
    // before.
    QCOMPARE(changed.count(), 1);
}

void tst_NotesWidget::showNoteSyllables_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("syllable");
    QTest::newRow("C") << "C9" << "do";
    QTest::newRow("D") << "D9" << "re";
    QTest::newRow("E") << "E9" << "mi";
    QTest::newRow("F") << "F9" << "fa";
    QTest::newRow("G") << "G9" << "sol";
    QTest::newRow("A") << "A9" << "la";
    QTest::newRow("B") << "B9" << "si";
    // Anything that is not a capital note letter falls through to the last syllable.
    QTest::newRow("lower case") << "c4" << "si";
    QTest::newRow("not a letter") << "H4" << "si";
}

void tst_NotesWidget::showNoteSyllables()
{
    QFETCH(QString, note);
    QFETCH(QString, syllable);
    ProbeStaff staff;
    // The staff is not shown, so no repaint follows and the label still holds the slot's own text
    // with the bare syllable.
    staff.slotShowNote(note, 0);
    QCOMPARE(staff.label(), labelOf("", note, syllable));
}

void tst_NotesWidget::showNoteTheTableLacks_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("label");
    QTest::newRow("unknown instrument") << "banjo5" << "C4" << -1
                                        << labelOf("<b>\u266D</b>", "C4", "do");
    QTest::newRow("outside the row") << "ukulele" << "C3" << 0 << labelOf("", "C3", "do");
    QTest::newRow("sharp spelled in") << "ukulele" << "C4#" << 1 << labelOf("#", "C4#", "do");
    // Nothing to read a letter from: the last syllable, as for any character
    // that is not a note letter.
    QTest::newRow("empty") << "ukulele" << "" << 1 << labelOf("#", "", "si");
}

void tst_NotesWidget::showNoteTheTableLacks()
{
    QFETCH(QString, instrument);
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, label);
    ProbeStaff staff;
    staff.setInstrument(instrument);
    QVERIFY(show(staff, QSize(400, 300)));
    // Puts the pointer and a head at a known place, to see that a note without a stored position
    // moves neither.
    hover(staff, QPoint(200, 143));
    const QImage before = staff.grab().toImage();
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);

    staff.slotShowNote(note, accidental);
    QCOMPARE(staff.label(), label);
    QCOMPARE(signButton(staff, "SharpSignButton")->isChecked(), accidental > 0);
    QCOMPARE(signButton(staff, "FlatSignButton")->isChecked(), accidental < 0);
    QCOMPARE(staff.pointer(), QPoint(200, 143));
    QCOMPARE(changed.count(), 0);
    // Label and sign buttons may change between the two pictures, so only the head's height is
    // compared and not the images as a whole.
    QCOMPARE(headMiddle(staff.grab().toImage(), 200), headMiddle(before, 200));
}

void tst_NotesWidget::tableValues_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("value");
    QTest::newRow("piano C4 at the reference height") << "piano" << 324 << "C4" << 184;
    QTest::newRow("piano A0 at the reference height") << "piano" << 324 << "A0" << 322;
    QTest::newRow("piano C8 at the reference height") << "piano" << 324 << "C8" << 15;
    // Stored value = reference * height / 324, cut to a whole number. At half height C4 becomes 92
    // and C8's 15 becomes 7, not 8.
    QTest::newRow("piano C4 at half height") << "piano" << 162 << "C4" << 92;
    QTest::newRow("piano A0 at half height") << "piano" << 162 << "A0" << 161;
    QTest::newRow("piano C8 at half height") << "piano" << 162 << "C8" << 7;
    QTest::newRow("ukulele F5 at 201") << "ukulele" << 201 << "F5" << 80;
    QTest::newRow("guitar D6 at 271") << "guitar" << 271 << "D6" << 40;
    QTest::newRow("bass E1 at 900") << "Bass" << 900 << "E1" << 886;
    QTest::newRow("balalaika E6 at 1200") << "BALALAIKA" << 1200 << "E6" << 133;
    QTest::newRow("mandolin A6 at 300") << "Mandolin" << 300 << "A6" << 15;
}

void tst_NotesWidget::tableValues()
{
    QFETCH(QString, instrument);
    QFETCH(int, height);
    QFETCH(QString, note);
    QFETCH(int, value);
    ProbeStaff staff;
    staff.setInstrument(instrument);
    QVERIFY(show(staff, QSize(400, height)));
    // The x is 10 in every case; only the y depends on instrument, note and height.
    QCOMPARE(staff.notePosition(note), QPoint(10, value));
}

void tst_NotesWidget::tableRowsByLowerCasedName()
{
    ProbeStaff banjo;
    banjo.setInstrument("Banjo");
    QVERIFY(show(banjo, QSize(400, 324)));
    QCOMPARE(banjo.notePosition("D3"), QPoint(10, 321));
    QCOMPARE(banjo.notePosition("C6"), QPoint(10, 75));
    // C8 is beyond the banjo's row, so the lookup returns (10, 0), which stands for no position.
    QCOMPARE(banjo.notePosition("C8"), QPoint(10, 0));

    // The name must match a row as a whole, apart from its case. An added character, a leading
    // space, a shortened name or an empty one finds no row and stores nothing.
    for (const char* name : {"banjo5", " banjo", "banj", "pianoforte", ""}) {
        ProbeStaff other;
        other.setInstrument(name);
        QVERIFY(show(other, QSize(400, 324)));
        for (const char* note : {"D3", "C4", "A0", "E6"})
            QCOMPARE(other.notePosition(note), QPoint(10, 0));
    }
}

void tst_NotesWidget::tableKeepsEarlierInstrumentsAndFollowsResizes()
{
    ProbeStaff staff;
    staff.setInstrument("piano");
    QVERIFY(show(staff, QSize(400, 324)));
    QCOMPARE(staff.notePosition("A0"), QPoint(10, 322));
    // Changing the instrument does not clear the table. The resize then overwrites only the notes
    // in the ukulele's row.
    staff.setInstrument("ukulele");
    staff.resize(400, 648);
    QCOMPARE(staff.notePosition("C4"), QPoint(10, 586));
    // Not the ukulele's: kept from the piano at the former height.
    QCOMPARE(staff.notePosition("A0"), QPoint(10, 322));

    // Each resize computes from the references and not from the former values, so going to 501 and
    // back to 500 returns the same positions without rounding drift.
    staff.resize(400, 500);
    const QPoint c4 = staff.notePosition("C4");
    const QPoint f5 = staff.notePosition("F5");
    staff.resize(400, 501);
    QVERIFY(staff.notePosition("C4") != c4);
    staff.resize(400, 500);
    QCOMPARE(staff.notePosition("C4"), c4);
    QCOMPARE(staff.notePosition("F5"), f5);
    // 500 / 324 * 130 is about 200.6, cut to 200. The expression uses float to round as the stored
    // value does.
    QCOMPARE(f5, QPoint(10, int(500.0f / 324.0f * 130.0f)));
}

void tst_NotesWidget::tableRowsAreTheBoardsNaturalNotesInOrder()
{
    // Each row runs over the naturals its board names, lowest first and
    // rising up the staff, and a page exists for it.
    const QMap<QString, QPair<QString, QString>> ranges = {
        {"piano", {"A0", "C8"}},  {"ukulele", {"C4", "C6"}},  {"guitar", {"E2", "D6"}},
        {"bass", {"E1", "D4"}},   {"violin", {"G3", "B5"}},   {"mandolin", {"G3", "A6"}},
        {"banjo", {"D3", "C6"}},  {"balalaika", {"E4", "E6"}},
    };
    QCOMPARE(int(QMMusic::staffPositionTable().size()), ranges.size());
    for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable()) {
        const QString instrument = row.instrument;
        QVERIFY2(ranges.contains(instrument), row.instrument);
        // staffGeometry finds the page although the name is given in lower case. The comparison
        // makes sure that it is this instrument's page and not another one.
        QCOMPARE(QString(QMMusic::staffGeometry(instrument).instrument).toLower(), instrument);
        QCOMPARE(QString(row.entries.front().note), ranges[instrument].first);
        QCOMPARE(QString(row.entries.back().note), ranges[instrument].second);
        for (std::size_t i = 1; i < row.entries.size(); ++i) {
            // One step higher for each entry means that the row holds every natural note between
            // its ends, with no gap and no repetition.
            QCOMPARE(stepOf(row.entries[i].note), stepOf(row.entries[i - 1].note) - 1);
            // y grows downwards, so a higher note needs a strictly smaller reference.
            QVERIFY2(row.entries[i].reference < row.entries[i - 1].reference, row.entries[i].note);
        }
    }
}

void tst_NotesWidget::shownNoteStaysInItsBand_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("note");
    // Pages and heights at which stored positions fall near the edges of
    // their notes' bands, on either side.
    QTest::newRow("ukulele F5 at 201") << "Ukulele" << 201 << "F5";
    QTest::newRow("ukulele E5 at 201") << "Ukulele" << 201 << "E5";
    QTest::newRow("ukulele F5 at 271") << "Ukulele" << 271 << "F5";
    QTest::newRow("ukulele F4 at 288") << "Ukulele" << 288 << "F4";
    QTest::newRow("ukulele F5 at 272") << "Ukulele" << 272 << "F5";
    QTest::newRow("guitar D6 at 271") << "guitar" << 271 << "D6";
    QTest::newRow("guitar C3 at 270") << "guitar" << 270 << "C3";
    QTest::newRow("guitar G2 at 271") << "guitar" << 271 << "G2";
    QTest::newRow("guitar C5 at 272") << "guitar" << 272 << "C5";
    QTest::newRow("guitar D6 at 272") << "guitar" << 272 << "D6";
    QTest::newRow("mandolin G4 at 270") << "Mandolin" << 270 << "G4";
    QTest::newRow("mandolin A5 at 270") << "Mandolin" << 270 << "A5";
    QTest::newRow("mandolin B4 at 271") << "Mandolin" << 271 << "B4";
    QTest::newRow("mandolin C6 at 272") << "Mandolin" << 272 << "C6";
    QTest::newRow("mandolin A6 at 272") << "Mandolin" << 272 << "A6";
    QTest::newRow("bass G2 at 271") << "Bass" << 271 << "G2";
    QTest::newRow("bass E1 at 271") << "Bass" << 271 << "E1";
    QTest::newRow("violin D4 at 271") << "Violin" << 271 << "D4";
    QTest::newRow("violin D4 at 272") << "Violin" << 272 << "D4";
    QTest::newRow("banjo D4 at 272") << "Banjo" << 272 << "D4";
    QTest::newRow("banjo D3 at 272") << "Banjo" << 272 << "D3";
    QTest::newRow("balalaika E6 at 270") << "Balalaika" << 270 << "E6";
    QTest::newRow("piano C8 at 270") << "piano" << 270 << "C8";
}

void tst_NotesWidget::shownNoteStaysInItsBand()
{
    QFETCH(QString, page);
    QFETCH(int, height);
    QFETCH(QString, note);
    ProbeStaff staff(page);
    QVERIFY(show(staff, QSize(400, height)));
    const int offset = QMMusic::staffGeometry(page).linesOffset;
    // Neighbouring notes are half a spacing apart, so bands of a quarter spacing on either side
    // meet without overlapping.
    const float quarter = staff.lineSpacing() / 4.0f;
    const float place = stepY(staff, stepOf(note), offset);
    const float bandTop = place - quarter;
    const float bandEnd = place + quarter;
    const int value = staff.notePosition(note).y();
    // A y of 0 would mean that the table lacks the note, and the comparisons below would be about
    // nothing.
    QVERIFY(value > 0);
    QSignalSpy changed(&staff, &NotesWidget::noteChanged);

    staff.slotShowNote(note, 0);
    // Showing the note may shift the pointer into the band, but the stored position has to stay as
    // it was.
    QCOMPARE(staff.notePosition(note), QPoint(10, value));
    QCOMPARE(staff.label(), labelOf("", note, syllableOf(note)));
    QCOMPARE(staff.resolved(), note);
    QCOMPARE(changed.count(), 0);
    // The stored position where it lies in the note's band, otherwise the
    // band's pixel nearest to it.
    const int y = staff.pointer().y();
    // The band includes its top and excludes its end. ceil(bandTop) is the first pixel inside it
    // and ceil(bandEnd) - 1 the last: an end at 183 gives 182, one at 182.5 also gives 182.
    if (value < bandTop)
        QCOMPARE(y, int(std::ceil(bandTop)));
    else if (value >= bandEnd)
        QCOMPARE(y, int(std::ceil(bandEnd)) - 1);
    else
        QCOMPARE(y, value);
    QVERIFY(y >= bandTop && y < bandEnd);
    // Measured in the picture, so the head is tied to the note's place itself and not merely to
    // the pointer that was set.
    const float middle = headMiddle(staff.grab().toImage(), staff.width() / 2);
    // Heads a band apart are half a spacing apart.
    QVERIFY2(std::fabs(middle - place) <= quarter / 1.5f, qPrintable(QString("head at %1, note at %2").arg(middle).arg(place)));
}

void tst_NotesWidget::everyShownNoteIsNamedAsGiven()
{
    // Every row on its own page's staff at every height a page gives it:
    // the note a board sends is the note the staff shows and names.
    for (const QMMusic::StaffGeometry& geometry : QMMusic::staffGeometries()) {
        const QString page = geometry.instrument;
        ProbeStaff staff(page);
        // Pages spell their instrument with capitals in places and table rows in lower case, hence
        // the comparison in lower case. A page without a row fails the check below.
        const QMMusic::StaffPositionRow* row = nullptr;
        for (const QMMusic::StaffPositionRow& r : QMMusic::staffPositionTable())
            if (page.toLower() == r.instrument)
                row = &r;
        QVERIFY(row);
        for (int height = 270; height <= 1200; ++height) {
            staff.resize(120, height);
            // A widget that is not shown gets no resize event, so the table has to be filled by
            // hand after each change of height.
            staff.initNotePositions();
            for (const QMMusic::StaffPosition& entry : row->entries) {
                staff.slotShowNote(entry.note, 0);
                // The argument is read before nameAt overwrites the pointer. Asking for the name
                // alone spares painting the staff for every note at each of the 931 heights.
                const QString shown = staff.nameAt(staff.pointer().y());
                if (shown != entry.note)
                    QFAIL(qPrintable(QString("%1 %2 at %3 shows %4").arg(page, entry.note).arg(height).arg(shown)));
            }
        }
    }
}

void tst_NotesWidget::pointerOnALineOrSpaceNamesItsNote_data()
{
    QTest::addColumn<QString>("page");
    for (const QMMusic::StaffGeometry& geometry : QMMusic::staffGeometries())
        QTest::newRow(geometry.instrument) << QString(geometry.instrument);
}

// Every note of every instrument, at heights a page gives its staff: the
// pointer on the note's line (the pixel row the line is drawn on) or in the
// middle of its space names that note, and so does the pointer anywhere in
// the band a quarter spacing above and below.
void tst_NotesWidget::pointerOnALineOrSpaceNamesItsNote()
{
    QFETCH(QString, page);
    const QMMusic::StaffGeometry& geometry = QMMusic::staffGeometry(page);
    const QMMusic::StaffPositionRow* row = nullptr;
    for (const QMMusic::StaffPositionRow& r : QMMusic::staffPositionTable())
        if (page.toLower() == r.instrument)
            row = &r;
    QVERIFY(row);
    // Hovering over the drawn staff.
    for (int height : {301, 640}) {
        ProbeStaff staff(page);
        QVERIFY(show(staff, QSize(240, height)));
        const QImage image = staff.grab().toImage();
        QSignalSpy changed(&staff, &NotesWidget::noteChanged);
        for (const QMMusic::StaffPosition& entry : row->entries) {
            const QString note = entry.note;
            const int step = stepOf(note);
            // The computed place is the first guess. For a space it is used as it is.
            int y = int(std::lround(stepY(staff, step, geometry.linesOffset)));
            // An even step is a line at position step / 2. Positions outside firstLine to
            // linesCount - 1 have no line to look for, so the computed y stands.
            if (step % 2 == 0 && step / 2 >= geometry.firstLine && step / 2 < geometry.linesCount) {
                // The row the line is drawn on, whole or as a ledger line.
                int most = -1;
                const int around = y;
                // Rounding may put the drawn line one row above or below the computed one. Of the
                // three rows the one with the most dark pixels is taken, and on a tie the upper.
                for (int r = around - 1; r <= around + 1; ++r) {
                    const int count = darkCount(image, QRect(0, r, image.width(), 1));
                    if (count > most) {
                        most = count;
                        y = r;
                    }
                }
            }
            hover(staff, QPoint(staff.width() / 2, y));
            // The last announced note is compared, not the number of signals: two entries of one
            // name in a row would announce only once.
            QVERIFY2(!changed.isEmpty() && changed.last().at(0).toString() == note,
                     qPrintable(QString("%1 at height %2, y %3 names %4").arg(note).arg(height).arg(y).arg(staff.resolved())));
        }
    }
    // The bands, at every height from the smallest a page gives its staff.
    ProbeStaff staff(page);
    // The step of 31 runs from 270 to exactly 1200 in 31 heights, which keeps the test short but
    // includes both ends.
    for (int height = 270; height <= 1200; height += 31) {
        staff.resize(240, height);
        const float d = staff.lineSpacing();
        for (const QMMusic::StaffPosition& entry : row->entries) {
            const QString note = entry.note;
            const float place = stepY(staff, stepOf(note), geometry.linesOffset);
            // (A hair inside the band's edges: the staff measures in its own rounding.)
            for (int y : {int(std::lround(place)), int(std::ceil(place - d / 4.0f + 0.05f)),
                          int(std::floor(place + d / 4.0f - 0.05f))})
                QVERIFY2(staff.nameAt(y) == note,
                         qPrintable(QString("%1 at height %2: y %3 names %4").arg(note).arg(height).arg(y).arg(staff.nameAt(y))));
        }
    }
}

void tst_NotesWidget::everyNameableNoteHasASample_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lowest");
    QTest::addColumn<QString>("highest");
    // What each page's lines and spaces reach with all three signs, folded
    // to file names, as far as their heads show whole; the piano's notes
    // beyond its keys stay silent.
    QTest::newRow("piano") << "piano" << "A0" << "C8";
    // The ends lie a semitone beyond the outermost natural notes: B3 with a flat is Ad3, and D6
    // with a sharp is Dd6. Where the lowest natural is C or F, its flat is itself a natural, as
    // with the balalaika's B3.
    QTest::newRow("ukulele") << "Ukulele" << "Ad3" << "Dd6";
    QTest::newRow("guitar") << "guitar" << "Cd2" << "Dd6";
    QTest::newRow("violin") << "Violin" << "Fd3" << "Dd6";
    QTest::newRow("bass") << "Bass" << "Dd1" << "Dd4";
    QTest::newRow("balalaika") << "Balalaika" << "B3" << "Fd6";
    QTest::newRow("banjo") << "Banjo" << "Cd3" << "Dd6";
    QTest::newRow("mandolin") << "Mandolin" << "Fd3" << "Ad6";
}

void tst_NotesWidget::everyNameableNoteHasASample()
{
    QFETCH(QString, page);
    QFETCH(QString, lowest);
    QFETCH(QString, highest);
    const QMap<QString, QPair<int, int>> samples = sampleRanges();
    const QString prefix = page.toLower();
    QVERIFY2(samples.contains(prefix), qPrintable(prefix));
    const QPair<int, int> keys = {filePitch("A0"), filePitch("C8")};
    const bool piano = prefix == "piano";

    ProbeStaff staff(page);
    // Collects pitches over all heights, since the outermost note that still shows a head can
    // change with the height.
    QSet<int> reached;
    for (int height = 270; height <= 1200; ++height) {
        staff.resize(60, height);
        // Every step from the lowest head drawn whole up to the highest head
        // drawn; found by halving, since below a drawn head all are drawn.
        int lowest = height - 1;
        // Walks up from the bottom edge to the first row that names a note. That is the lowest
        // head the staff draws at this height.
        while (lowest > 0 && staff.nameAt(lowest).isEmpty())
            --lowest;
        const int bottom = stepOf(staff.nameAt(lowest));
        // hidden is a row without a head and shown a row with one. The loop keeps both true while
        // it halves the distance, and ends when they are neighbours, so shown is the topmost row
        // with a head. -1 stands for the row above the staff.
        int hidden = -1, shown = lowest;
        while (shown - hidden > 1) {
            const int middle = (hidden + shown) / 2;
            (staff.nameAt(middle).isEmpty() ? hidden : shown) = middle;
        }
        const int top = stepOf(staff.nameAt(shown));
        // Steps shrink upwards, so the highest note has the smaller number.
        QVERIFY(top <= bottom);
        for (int step = top; step <= bottom; ++step) {
            // The reverse of stepOf: for step 30, (58 - 30) / 7 is octave 4 and 58 - 28 - 30 is
            // letter 0, so C4; step 24 gives octave 4 and letter 6, B4.
            const int octave = (58 - step) / 7;
            const QString note = kLetters.at(58 - 7 * octave - step) + QString::number(octave);
            for (int accidental : {-1, 0, 1}) {
                const int pitch = filePitch(QMMusic::enharmonicFolding(note, accidental));
                // The piano's staff reaches beyond its keyboard, and those pitches are left out of
                // the comparison. Other pages get no such allowance.
                if (piano && (pitch < keys.first || pitch > keys.second))
                    continue;
                reached << pitch;
            }
        }
    }
    const QList<int> pitches = reached.values();
    const int low = *std::min_element(pitches.begin(), pitches.end());
    const int high = *std::max_element(pitches.begin(), pitches.end());
    QCOMPARE(low, filePitch(lowest));
    QCOMPARE(high, filePitch(highest));
    // A set holds each pitch once, so its size equals the span only if no semitone between lowest
    // and highest is missing.
    QCOMPARE(reached.size(), high - low + 1);
    // The samples may reach further than the staff, but they must not stop short of it at either
    // end.
    QVERIFY(samples[prefix].first <= low);
    QVERIFY(samples[prefix].second >= high);
}

void tst_NotesWidget::rendersPageGeometries_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("default") << "piano";
    QTest::newRow("banjo") << "Banjo";
}

void tst_NotesWidget::rendersPageGeometries()
{
    QFETCH(QString, page);
    const QMMusic::StaffGeometry& geometry = QMMusic::staffGeometry(page);
    ProbeStaff staff(page);
    QVERIFY(show(staff, QSize(420, 300)));
    const float d = staff.lineSpacing();
    const int offset = geometry.linesOffset;
    // A head on the G line of the treble staff, with a sharp.
    QTest::mouseClick(signButton(staff, "SharpSignButton"), Qt::LeftButton);
    // ceil() gives the first pixel row at or below the G4 line, which is inside its band. The
    // pointer stays at x 80, away from the centre where the head is drawn.
    hover(staff, QPoint(80, int(std::ceil(stepY(staff, stepOf("G4"), offset)))));
    QCOMPARE(staff.resolved(), QString("G4"));
    const QImage image = staff.grab().toImage();
    // Pictures are saved only when this variable names a folder; otherwise the test writes
    // nothing.
    const QString folder = qEnvironmentVariable("STRUMVALE_STAFF_PICTURES");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath("staff-" + page.toLower() + ".png"));

    // Goes past the last line of the staff, so that positions which must stay empty are looked at
    // too.
    for (int i = 0; i < 30; ++i) {
        const int y = int(std::lround(float(i) * d - float(offset) * d));
        // The checks look one row above and below, so lines this close to the edges of the 300
        // rows are left out.
        if (y < 2 || y > 297)
            continue;
        const bool drawn = i >= geometry.firstLine && i < geometry.linesCount;
        const bool full = (i >= 10 && i <= 14 && !geometry.hideTrebleStaff)
            || (i >= 16 && i <= 20 && !geometry.hideBassStaff);
        // One spacing right of the centre at 210 is still on a ledger line, which reaches 1.2
        // spacings, but already beyond the head, which reaches about 0.9. Three rows are tried
        // because of rounding.
        const bool atCentre = dark(image, 210 + int(d), y - 1) || dark(image, 210 + int(d), y)
            || dark(image, 210 + int(d), y + 1);
        // x 415 is near the right edge, where only the lines across the whole width arrive.
        const bool atRight = dark(image, 415, y - 1) || dark(image, 415, y) || dark(image, 415, y + 1);
        QVERIFY2(atCentre == drawn, qPrintable(QString("position %1").arg(i)));
        QVERIFY2(atRight == (drawn && full), qPrintable(QString("position %1").arg(i)));
    }

    const int side = int(8.0f * d);
    // The treble clef's square starts at position 8 and is 8 spacings high. More than a fortieth
    // of its pixels has to be dark.
    const QRect treble(0, int(8.0f * d - float(offset) * d), side, side);
    QVERIFY(darkCount(image, treble) > side * side / 40);
    const QRect bass(0, int(16.0f * d - float(offset) * d), int(4.0f * d), int(4.0f * d));
    // Two rows are trimmed at the top and bottom, so that whatever touches the edges from outside
    // is not counted, and the rest is cut to the image for staves that end early.
    const QRect bassInside = bass.adjusted(0, 2, 0, -2).intersected(image.rect());
    if (geometry.hideBassStaff)
        QCOMPARE(darkCount(image, bassInside), 0);
    else
        QVERIFY(darkCount(image, bassInside) > bass.width() * bass.height() / 40);
    // The head right of the centre line, the sharp to its left.
    QVERIFY(std::fabs(headMiddle(image, 210) - stepY(staff, stepOf("G4"), offset)) <= d / 6.0f);
    QVERIFY(darkCount(image, QRect(int(210 - 2.5f * d / 1.2f), int(stepY(staff, stepOf("G4"), offset) - d),
                                   int(d), int(d * 1.5f)))
            > 0);
}

STRUMVALE_APP_TEST_MAIN(tst_NotesWidget)

#include "tst_NotesWidget.moc"
