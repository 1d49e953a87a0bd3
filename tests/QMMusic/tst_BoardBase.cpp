/*
 * Exercises the board framework through the violin board and through a small board that has no
 * pictures. Presses, slots and paints go in; the stored key, the noteChanged signal, the played
 * files and grabbed pictures are read back. One note appears in three spellings: "G3#" on the
 * board, "G3" with accidental 1 in the signal, and "Gd3" as key and in file names. Training mode
 * shuts out presses and cuts the overlay down to a band, and the functions behind the random pick
 * and the cut are also tested directly.
 */
#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMusic/BoardParts.h>
#include <QMMusic/NoteNames.h>
#include <QMMusic/ViolinBoard.h>

#include <QButtonGroup>
#include <QPainter>
#include <QPushButton>

using namespace BoardTestKit;
using QMMusic::BoardBase;
using QMMusic::ViolinBoard;

namespace {

// Opens the framework's state to the tests.
class ProbeViolin : public ViolinBoard
{
public:
    using ViolinBoard::ViolinBoard;
    QString key() const { return currentNote; }
    QMap<QString, QString> paths() const { return overlayPaths; }
    float ratio() const { return aspectRatio; }
    QPushButton* training() const { return trainingButton; }
};

// A board whose pictures do not exist, with one reference point.
class BlankBoard : public BoardBase
{
public:
    BlankBoard()
        : BoardBase("Nowhere", nullptr)
    {
        // Called here and not left to the base constructor, where a virtual call would not reach
        // this class's initNotes(). The names are filled in before initOverlayPaths() runs.
        initNotes();
        initOverlayPaths();
    }
    QString noteAt(int x, int y) override
    {
        // The point is the centre of a board of 800 by 194, the size at which the last test
        // presses it.
        static const QMMusic::BoardPoint table[] = {{"C4#", 400, 97}};
        return noteFromTable(table, x, y);
    }
    QString key() const { return currentNote; }

protected:
    void initNotes() override
    {
        // The two lists spell the same note differently: overlay names use the file form "Cd4",
        // training notes the board form "C4#".
        overlayNames = QList<QString>{"Cd4"};
        trainingNotes << "C4#";
    }
};

QPushButton* button(QWidget* board, const char* name)
{
    return board->findChild<QPushButton*>(name);
}

// An overlay of the pictures' size with marks in the given columns.
QImage overlayMarkedAt(const QList<int>& columns)
{
    QImage image(1600, 388, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared to transparent before the marks are set.
    // The columns passed in must lie between 0 and 1599.
    image.fill(0);
    for (int x : columns)
        for (int y = 100; y < 120; ++y)
            image.setPixel(x, y, qRgba(200, 40, 10, 255));
    return image;
}

} // namespace

class tst_BoardBase : public QObject
{
    Q_OBJECT
private slots:
    void constructionSetsUpTheButtonsAndTheSound();
    void buttonsReportTheModeAndLeaveTheFlag();
    void buttonTextsAreTranslatedAsTheFramework();
    void pressSetsShowsEmitsAndPlays();
    void pressOutsideEveryBoxDoesNothing();
    void pressesAreIgnoredInTraining();
    void scalingUsesTheWidgetSize();
    void setNote_data();
    void setNote();
    void nextNotePicksATrainingNoteAndPlaysNothing();
    void randomPickReachesEveryIndex();
    void crop_data();
    void crop();
    void cropOfNothingIsNothing();
    void paintingAnUnknownKeyAddsOneEmptyPath();
    void trainingPaintShowsOnlyTheHintBand();
    void heightFollowsWidth_data();
    void heightFollowsWidth();
    void missingPicturesDrawNothingAndKeepTheHeight();
};

void tst_BoardBase::constructionSetsUpTheButtonsAndTheSound()
{
    // A volume other than 50 is set first, so that the 50 read afterwards must come from
    // constructing the board.
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(7);
    ProbeViolin board;
    QCOMPARE(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume(), 50);
    QCOMPARE(board.minimumWidth(), 800);
    QVERIFY(board.key().isEmpty());
    QVERIFY(!board.isInTraining());

    QPushButton* find = button(&board, "DualButtonLeft");
    QPushButton* training = button(&board, "DualButtonRight");
    QVERIFY(find && training);
    QCOMPARE(board.training(), training);
    QCOMPARE(find->text(), QString("Find Note"));
    QCOMPARE(training->text(), QString("Training"));
    for (QPushButton* b : {find, training}) {
        QVERIFY(b->isFlat());
        QVERIFY(b->isCheckable());
        QVERIFY(b->minimumWidth() >= 96);
        QVERIFY(b->minimumHeight() >= 32);
    }
    QVERIFY(find->isChecked());
    QVERIFY(!training->isChecked());
    // The exclusive group is what unchecks one button when the other is checked.
    QVERIFY(find->group() && find->group() == training->group() && find->group()->exclusive());

    // Every overlay name has its lookup name and loaded picture.
    QCOMPARE(board.paths().size(), 29);
    QCOMPARE(board.paths().value(":/Violin_Gd3.png"), QString(":/Violin_Gd3@2x.png"));
    QCOMPARE(board.paths().value(":/Violin_B5.png"), QString(":/Violin_B5@2x.png"));
}

void tst_BoardBase::buttonsReportTheModeAndLeaveTheFlag()
{
    ViolinBoard board;
    QSignalSpy training(&board, &BoardBase::traningSelected);
    QSignalSpy finding(&board, &BoardBase::findNoteSelected);
    QPushButton* trainingButton = button(&board, "DualButtonRight");
    QPushButton* findButton = button(&board, "DualButtonLeft");

    trainingButton->click();
    QCOMPARE(training.count(), 1);
    QCOMPARE(finding.count(), 0);
    QVERIFY(trainingButton->isChecked() && !findButton->isChecked());
    // The page decides what a click means; the board's mode stays.
    QVERIFY(!board.isInTraining());

    findButton->click();
    QCOMPARE(finding.count(), 1);
    QVERIFY(findButton->isChecked() && !trainingButton->isChecked());

    // Checking the button by code must stay silent. Both counts remain at 1, so a page can put the
    // check back without setting off another change of mode.
    board.checkTrainingButton();
    QVERIFY(trainingButton->isChecked() && !findButton->isChecked());
    QCOMPARE(training.count(), 1);
    QCOMPARE(finding.count(), 1);

    board.slotSetInTraining(true);
    QVERIFY(board.isInTraining());
    board.slotSetInTraining(false);
    QVERIFY(!board.isInTraining());
}

void tst_BoardBase::buttonTextsAreTranslatedAsTheFramework()
{
    BoardTestKit::ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    ViolinBoard board;
    // The texts are fetched while the board is being built, so the translator can be removed
    // before they are read. The expected context is that of BoardBase, although the board is a
    // ViolinBoard.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(button(&board, "DualButtonLeft")->text(), QString("QMMusic::BoardBase|Find Note"));
    QCOMPARE(button(&board, "DualButtonRight")->text(), QString("QMMusic::BoardBase|Training"));
}

void tst_BoardBase::pressSetsShowsEmitsAndPlays()
{
    ProbeViolin board;
    // This is half the size of the 1600 by 388 picture, so a place at (370, 228) in the picture is
    // pressed at (185, 114).
    board.setFixedSize(800, 194);
    QSignalSpy changed(&board, &BoardBase::noteChanged);
    PlayRecorder played;

    // A place with a sharp: the key becomes "Gd3", the signal carries "G3" and 1, and the file
    // played ends in "Gd3.mp3". The second press, on a natural, must give accidental 0 and a file
    // name without the "d".
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(246, 121));
    QCOMPARE(board.key(), QString("Gd3"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("G3"));
    QCOMPARE(changed.at(0).at(1).toInt(), 1);
    QCOMPARE(played.files(), QStringList{QMWidgets::App::instance()->resourcesPath() + "violin_440_Gd3.mp3"});

    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(185, 114));
    QCOMPARE(board.key(), QString("G3"));
    QCOMPARE(changed.at(1).at(1).toInt(), 0);
    QCOMPARE(played.files().value(1), QMWidgets::App::instance()->resourcesPath() + "violin_440_G3.mp3");
}

void tst_BoardBase::pressOutsideEveryBoxDoesNothing()
{
    ProbeViolin board;
    board.setFixedSize(800, 194);
    // A known key is set before the presses, so a press that wrongly cleared it would be noticed
    // as well as one that replaced it.
    board.slotSetNote("A4", 0);
    QSignalSpy changed(&board, &BoardBase::noteChanged);
    PlayRecorder played;
    // Two of the points lie just off a note: (168, 114) is 17 pixels left of G3 at (185, 114), and
    // (185, 87) is 7 below A4 at (185, 80).
    for (const QPoint& p : {QPoint(185, 87), QPoint(600, 100), QPoint(300, 30), QPoint(168, 114)})
        QTest::mousePress(&board, Qt::LeftButton, {}, p);
    QCOMPARE(board.key(), QString("A4"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
}

void tst_BoardBase::pressesAreIgnoredInTraining()
{
    // The press goes on to the parent, which may use it.
    struct Parent : QWidget
    {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    // The parent deletes the board as its child, so the test does not delete it.
    auto* board = new ProbeViolin(&parent);
    board->setFixedSize(800, 194);
    board->slotSetNote("E5", 0);
    board->slotSetInTraining(true);
    QSignalSpy changed(board, &BoardBase::noteChanged);
    PlayRecorder played;
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(246, 121));
    QCOMPARE(board->key(), QString("E5"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
    // Qt hands a mouse press on to the parent widget only if the child ignored it, so the count of
    // 1 shows that the board did not accept the press.
    QCOMPARE(parent.presses, 1);
}

void tst_BoardBase::scalingUsesTheWidgetSize()
{
    ViolinBoard board;
    board.setFixedSize(1600, 388);
    // G3 sits at twice the coordinates on a board twice as large. The odd point (371, 229) still
    // finds it, and after the board is halved the old point finds nothing while (185, 114) does.
    QCOMPARE(board.noteAt(370, 228), QString("G3"));
    QCOMPARE(board.noteAt(371, 229), QString("G3"));
    QCOMPARE(board.noteAt(1, 1), QString());
    board.setFixedSize(800, 194);
    QCOMPARE(board.noteAt(370, 228), QString());
    QCOMPARE(board.noteAt(185, 114), QString("G3"));
    // A board without area has nothing under any point.
    board.setFixedSize(0, 0);
    QCOMPARE(board.noteAt(185, 114), QString());
}

void tst_BoardBase::setNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("key");
    // Keys know only sharps, so a flat becomes the sharp below it: A4 with -1 is "Gd4". Octave
    // numbers change at C, so C5 with -1 is "B4". The accidental argument decides, which is why
    // "G4#" with 0 gives "G4".
    QTest::newRow("a flat folds down") << "A4" << -1 << "Gd4";
    QTest::newRow("empty clears") << "" << 0 << "";
    QTest::newRow("third character ignored") << "G4#" << 0 << "G4";
    QTest::newRow("sharp") << "C5" << 1 << "Cd5";
    QTest::newRow("C flat crosses the octave") << "C5" << -1 << "B4";
}

void tst_BoardBase::setNote()
{
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, key);
    ProbeViolin board;
    // Starting from E5 makes the "empty clears" row meaningful, since a new board's key is already
    // empty.
    board.slotSetNote("E5", 0);
    QSignalSpy changed(&board, &BoardBase::noteChanged);
    board.slotSetNote(note, accidental);
    QCOMPARE(board.key(), key);
    // A note set from outside is not announced. If it were, two widgets that pass notes to each
    // other could keep answering one another.
    QCOMPARE(changed.count(), 0);
}

void tst_BoardBase::nextNotePicksATrainingNoteAndPlaysNothing()
{
    ProbeViolin board;
    QSignalSpy changed(&board, &BoardBase::noteChanged);
    PlayRecorder played;
    const QVector<Point> table = readPoints("Violin");
    for (int i = 0; i < 20; ++i) {
        board.slotNextNote();
        // Several calls can fall into one millisecond and pick the same note again. The signal
        // must come each time even so.
        QCOMPARE(changed.count(), i + 1);
        const QString note = changed.last().at(0).toString();
        const int accidental = changed.last().at(1).toInt();
        QVERIFY(accidental == 0 || accidental == 1);
        // Puts the board spelling together again from the signal: "G3" and 1 give "G3#", which
        // must be in the table and translate to the key "Gd3".
        const QString boardNote = note + (accidental ? "#" : "");
        QVERIFY2(distinctNotes(table).contains(boardNote), qPrintable(boardNote));
        QCOMPARE(board.key(), QMMusic::boardNoteToFileName(boardNote));
    }
    QVERIFY(played.files().isEmpty());
}

void tst_BoardBase::randomPickReachesEveryIndex()
{
    // Seeded by the millisecond: the same millisecond gives the same pick,
    // and the thousand milliseconds of a second reach every training note.
    QSet<int> picks;
    for (int ms = 0; ms < 1000; ++ms) {
        const int pick = QMMusic::boardRandomPick(47, ms);
        QVERIFY(pick >= 0 && pick < 47);
        QCOMPARE(QMMusic::boardRandomPick(47, ms), pick);
        picks.insert(pick);
    }
    QCOMPARE(picks.size(), 47);
}

void tst_BoardBase::crop_data()
{
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // At ratio 1 the band runs from 40 columns before the mark to 39 after it: 100 gives 60 to
    // 139. It is cut at the edges, so 0 gives 0 to 39 and 1590 gives 1550 to 1599. At ratio 2 both
    // distances double: 800 gives 720 to 879. With no marks, columns 0 to 38 remain, as a mark at
    // column -1 would leave them.
    QTest::newRow("marks in column 100") << QList<int>{100} << 1.0 << 60 << 139;
    QTest::newRow("no marks") << QList<int>{} << 1.0 << 0 << 38;
    QTest::newRow("marks in column 0") << QList<int>{0} << 1.0 << 0 << 39;
    QTest::newRow("at ratio 2 the band is twice as wide") << QList<int>{800} << 2.0 << 720 << 879;
    QTest::newRow("near the right edge") << QList<int>{1590} << 1.0 << 1550 << 1599;
}

// The kept band, for every start column the random pick can give.
void tst_BoardBase::crop()
{
    QFETCH(QList<int>, marks);
    QFETCH(qreal, dpr);
    QFETCH(int, from);
    QFETCH(int, to);
    // Dim pixels everywhere show which columns are kept; only marks count.
    QImage overlay = overlayMarkedAt(marks);
    // Every seventh row gets the dim colour, but only where the pixel is still empty, so the marks
    // themselves are not overwritten.
    for (int y = 0; y < overlay.height(); y += 7)
        for (int x = 0; x < overlay.width(); ++x)
            if (overlay.pixel(x, y) == 0)
                overlay.setPixel(x, y, qRgba(50, 50, 50, 80));
    // The starts are sampled in steps of 37. Each row of data has at most one marked column, so
    // every start must lead to the same band, including starts to the right of the mark.
    for (int start = 0; start < overlay.width(); start += 37) {
        const QImage crop = QMMusic::boardTrainingCrop(overlay, start, dpr);
        QCOMPARE(crop.size(), overlay.size());
        QCOMPARE(crop.format(), QImage::Format_ARGB32);
        for (int y = 0; y < overlay.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
            const QRgb* out = reinterpret_cast<const QRgb*>(crop.constScanLine(y));
            for (int x = 0; x < overlay.width(); ++x) {
                // Pixels inside the band must be copied unchanged, dim ones included, and those
                // outside must be fully zero. Both images are 32-bit ARGB, so their rows can be
                // read as QRgb.
                const QRgb expected = x >= from && x <= to ? in[x] : 0u;
                if (out[x] != expected)
                    QFAIL(qPrintable(QString("start %1: pixel (%2, %3)").arg(start).arg(x).arg(y)));
            }
        }
    }
    // Through the board, as painting uses it.
    ViolinBoard board;
    // The board chooses the start itself here. The result can still be checked because column 100
    // is the only one with marks, so its pixels survive any start.
    const QPixmap cropped = board.trainingPixmap(QPixmap::fromImage(overlayMarkedAt({100})));
    const QImage image = cropped.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.pixel(100, 110), qRgba(200, 40, 10, 255));
}

void tst_BoardBase::cropOfNothingIsNothing()
{
    ViolinBoard board;
    QVERIFY(board.trainingPixmap(QPixmap()).isNull());
    QVERIFY(QMMusic::boardTrainingCrop(QImage(), 5, 1.0).isNull());
}

void tst_BoardBase::paintingAnUnknownKeyAddsOneEmptyPath()
{
    ProbeViolin board;
    board.resize(800, 194);
    board.slotSetNote("H4", 0);
    const int before = board.paths().size();
    board.grab();
    QCOMPARE(board.paths().size(), before + 1);
    // The default "absent" tells an entry with an empty path from no entry at all; value() without
    // it would return an empty string in both cases.
    QCOMPARE(board.paths().value(":/Violin_H4.png", "absent"), QString());
    // Only the board picture is drawn.
    const QImage unknown = board.grab().toImage();
    board.slotSetNote("", 0);
    // A cleared note draws no overlay, so an equal picture shows that the unknown key drew none
    // either.
    QCOMPARE(unknown, board.grab().toImage());
}

void tst_BoardBase::trainingPaintShowsOnlyTheHintBand()
{
    // At 1600 pixels the overlay is drawn one to one, so the band is 80
    // columns wide around one of the note's places and nothing else changes.
    ViolinBoard board;
    board.setFixedSize(1600, 388);
    // With the buttons hidden, every pixel that differs from the plain picture comes from the
    // overlay.
    for (QPushButton* b : board.findChildren<QPushButton*>())
        b->hide();
    const QImage plain = board.grab().toImage();
    board.slotSetNote("A4", 0);  // at (185, 80) and (582, 99)
    const QImage full = board.grab().toImage();
    board.slotSetInTraining(true);
    for (int round = 0; round < 5; ++round) {
        const QImage hint = board.grab().toImage();
        int first = -1, last = -1;
        for (int x = 0; x < hint.width(); ++x)
            for (int y = 0; y < hint.height(); ++y)
                if (hint.pixel(x, y) != plain.pixel(x, y)) {
                    // Columns are visited from left to right, so first keeps the leftmost change
                    // and last ends at the rightmost. Each changed pixel must also match the full
                    // overlay, so the band may leave parts out but not alter them.
                    QCOMPARE(hint.pixel(x, y), full.pixel(x, y));
                    first = first < 0 ? x : first;
                    last = x;
                }
        QVERIFY(first >= 0);
        QVERIFY2(last - first < 80, qPrintable(QString("%1 to %2").arg(first).arg(last)));
        const bool atOpenString = first <= 371 && last >= 371;
        const bool atFifthPosition = first <= 1165 && last >= 1165;
        // At this size the two places of A4 are near columns 371 and 1165, almost 800 apart. A
        // band under 80 columns cannot hold both, and the inequality also rejects a band that
        // holds neither.
        QVERIFY(atOpenString != atFifthPosition);
        // Lets the clock move on between rounds, because the pick is seeded by the millisecond and
        // might otherwise repeat.
        QTest::qWait(3);
    }
}

void tst_BoardBase::heightFollowsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("800") << 800 << 194;
    // The height is the width divided by 1600/388 with the fraction dropped: 1000 gives 242.5 and
    // so 242, and 801 gives about 194.2 and so 194.
    QTest::newRow("1000") << 1000 << 242;
    QTest::newRow("1600") << 1600 << 388;
    QTest::newRow("801") << 801 << 194;
}

void tst_BoardBase::heightFollowsWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ProbeViolin board;
    QCOMPARE(board.ratio(), 1600.0f / 388.0f);
    // The board has to be visible first, since Qt holds back resize events for a hidden widget
    // until it is shown. The requested height of 600 must then be replaced by the one that fits
    // the width.
    board.show();
    board.resize(width, 600);
    QCOMPARE(board.height(), height);
}

void tst_BoardBase::missingPicturesDrawNothingAndKeepTheHeight()
{
    BlankBoard board;
    board.show();
    board.resize(900, 300);
    // With no picture there is no ratio to follow, so the height asked for stays.
    QCOMPARE(board.height(), 300);
    board.setFixedSize(800, 194);
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(400, 97));
    QCOMPARE(board.key(), QString("Cd4"));
    board.slotSetInTraining(true);
    // The first repaint in training used to divide by the missing overlay's width.
    QVERIFY(!board.grab().isNull());
    // The only training note is "C4#", whose overlay is missing as well, so painting after a
    // random pick is covered too.
    board.slotNextNote();
    QVERIFY(!board.grab().isNull());
}

STRUMVALE_APP_TEST_MAIN(tst_BoardBase)

#include "tst_BoardBase.moc"
