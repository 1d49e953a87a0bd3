/*
 * Checks how a chord's photograph is named, found, fitted and redrawn, and how a line is added
 * once to a text file. The drawing tests make plain coloured photographs in memory, register them
 * as resources under a library path of their own, point the application at that path, and compare
 * pixels of the rendered view. The library path belongs to the whole application, so it is reset
 * after each test. The line tests write a file in the application's data folder, call the function
 * by file name and compare the bytes left on disk.
 */
#include "AppTestMain.h"
#include "ChordPixels.h"
#include "ChordTestResource.h"

#include <QMMusic/ChordPhotoView.h>

#include <QFile>

using QMMusic::ChordPhotoView;
using QMWidgets::App;

namespace {

// The bare area around a photograph is compared with this exactly, whereas photograph pixels go
// through near().
const QColor kBackground(71, 71, 71);

// Builds two octaves of key flags, 0 for pressed and -1 for not; the given keys must lie between 0
// and 23.
QVector<int> pianoKeys(std::initializer_list<int> pressed)
{
    QVector<int> fingering(24, -1);
    for (int key : pressed)
        fingering[key] = 0;
    return fingering;
}

// JPEG does not keep colours exactly, so each channel may be off by the tolerance: a red of 200
// passes from 188 to 212.
bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Reads raw bytes without translating line ends, so "\r\n" and "\n" stay distinct. A file that
// can't be opened gives the same empty result as an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ChordPhotoView : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void photoName_data();
    void photoName();
    void missingPhotoLeavesTheBackground_data();
    void missingPhotoLeavesTheBackground();
    void photoIsFittedAndCentred_data();
    void photoIsFittedAndCentred();
    void photoFollowsTheChordAndTheSize_data();
    void photoFollowsTheChordAndTheSize();
    void appendUniqueLine_data();
    void appendUniqueLine();
    void appendUniqueLineCreatesTheFileOnce();
};

void tst_ChordPhotoView::cleanup()
{
    // Runs after each data row too, so a path set for one row's photographs does not reach the
    // next.
    App::instance()->setLibraryPath(QString());
}

void tst_ChordPhotoView::photoName_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QVector<int>>("fingering");
    QTest::addColumn<QString>("name");
    // A resource path: ":/", the library path with its own closing slash, then the fixed picture
    // folder.
    const QString prefix = ":/libs/cpp/QMMusic/_resources/imgs/Chords/";
    QTest::newRow("banjo A") << "banjo" << QVector<int>({-1, 2, 2, 2, 2}) << prefix + "banjo_X2222.jpg";
    QTest::newRow("banjo G open") << "banjo" << QVector<int>({0, 0, 0, 0, 0}) << prefix + "banjo_00000.jpg";
    QTest::newRow("banjo Cmaj7") << "banjo" << QVector<int>({0, 2, 5, 0, 5}) << prefix + "banjo_02505.jpg";
    // Frets are joined without a separator, so 12, -1, 5 becomes "12X5".
    QTest::newRow("two-digit fret") << "guitar" << QVector<int>({12, -1, 5}) << prefix + "guitar_12X5.jpg";
    QTest::newRow("any negative is X") << "bass2" << QVector<int>({-3, 10, 11}) << prefix + "bass2_X1011.jpg";
    QTest::newRow("no chord yet") << "banjo" << QVector<int>() << prefix + "banjo_.jpg";
    // The piano uses the twelve-place pattern in place of the 24 flags. Key 16 folds onto place 4,
    // which key 4 already marks, so four pressed keys leave three zeros.
    QTest::newRow("piano key pattern") << "piano" << pianoKeys({0, 4, 7, 16})
                                       << prefix + "piano_0XXX0XX0XXXX.jpg";
}

void tst_ChordPhotoView::photoName()
{
    QFETCH(QString, instrument);
    QFETCH(QVector<int>, fingering);
    QFETCH(QString, name);
    QCOMPARE(QMMusic::chordPhotoName("libs/cpp/QMMusic/", instrument, fingering), name);
}

void tst_ChordPhotoView::missingPhotoLeavesTheBackground_data()
{
    QTest::addColumn<QVector<int>>("fingering");
    QTest::newRow("no chord yet") << QVector<int>();
    QTest::newRow("fingering without a photograph") << QVector<int>({-1, 2, 2, 2, 2});
}

void tst_ChordPhotoView::missingPhotoLeavesTheBackground()
{
    QFETCH(QVector<int>, fingering);
    // No pictures are registered under this path, so both rows ask for a photograph that can't be
    // loaded.
    App::instance()->setLibraryPath("no-such-library/");
    ChordPhotoView view;
    view.setInstrument("banjo");
    view.setChord(0, fingering, "A");
    const QImage image = renderWidget(view, QSize(90, 60));
    // The whole picture is compared, so a stray frame, text or placeholder anywhere would show.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), kBackground);
    }
}

void tst_ChordPhotoView::photoIsFittedAndCentred_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QSize>("photoSize");
    QTest::addColumn<QRect>("target");
    // The photograph takes the largest size that fits with its proportions kept: in 300 x 200 a
    // square gets side 200, and the 100 columns left over are split into 50 on each side. Small
    // photographs are enlarged to fit.
    QTest::newRow("square photo, wide view") << QSize(300, 200) << QSize(64, 64) << QRect(50, 0, 200, 200);
    QTest::newRow("square photo, tall view") << QSize(120, 260) << QSize(64, 64) << QRect(0, 70, 120, 120);
    // 80 x 40 is enlarged 2.5 times to 200 x 100, which leaves 50 rows above and below.
    QTest::newRow("wide photo, square view") << QSize(200, 200) << QSize(80, 40) << QRect(0, 50, 200, 100);
    QTest::newRow("large photo shrinks") << QSize(150, 100) << QSize(600, 600) << QRect(25, 0, 100, 100);
}

void tst_ChordPhotoView::photoIsFittedAndCentred()
{
    QFETCH(QSize, viewSize);
    QFETCH(QSize, photoSize);
    QFETCH(QRect, target);

    const QColor photoColour(200, 40, 40);
    QImage photo(photoSize, QImage::Format_RGB32);
    photo.fill(photoColour);
    // A fresh path per row, so no picture cached by an earlier row is reused.
    static int row = 0;
    const QString library = QString("photo-test-%1/").arg(++row);
    App::instance()->setLibraryPath(library);
    ChordTestResource resource;
    // The file name must be the one the view builds for the chord set below, or the view would
    // find nothing and show bare background.
    QVERIFY(resource.add(":/" + library + "_resources/imgs/Chords/banjo_X2222.jpg", photo, "jpg"));
    QVERIFY(resource.registerAll());

    ChordPhotoView view;
    view.setInstrument("banjo");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    const QImage image = renderWidget(view, viewSize);

    // Scaling and JPEG can blend colours at the photograph's border, so the points are taken 3
    // pixels inside it.
    const QRect inside = target.adjusted(3, 3, -3, -3);
    for (const QPoint& p : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight(),
                            inside.center()})
        QVERIFY2(near(image.pixelColor(p), photoColour), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // The matching points 3 pixels outside. For the target at (50, 0) of side 200 the left one is
    // at x = 47 and the right one at x = 252.
    const QRect outside = target.adjusted(-3, -3, 3, 3);
    const QPoint outer[] = {QPoint(outside.left(), target.center().y()),
                            QPoint(outside.right(), target.center().y()),
                            QPoint(target.center().x(), outside.top()),
                            QPoint(target.center().x(), outside.bottom())};
    for (const QPoint& p : outer) {
        // Where the photograph touches the view's edge there is no background beyond it, and the
        // point, such as y = -3, is skipped.
        if (QRect(QPoint(0, 0), viewSize).contains(p))
            QCOMPARE(image.pixelColor(p), kBackground);
    }
}

void tst_ChordPhotoView::photoFollowsTheChordAndTheSize_data()
{
    // A paint after the first must show the chord the view holds now,
    // fitted to the size it has now, not what an earlier paint read.
    QTest::addColumn<QVector<int>>("next");
    QTest::addColumn<QSize>("nextSize");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QRect>("target");
    const QColor red(200, 40, 40);
    const QColor blue(40, 60, 200);
    QTest::newRow("same chord, same size") << QVector<int>({-1, 2, 2, 2, 2}) << QSize(300, 200) << red
                                           << QRect(50, 0, 200, 200);
    QTest::newRow("another chord") << QVector<int>({0, 0, 0, 0, 0}) << QSize(300, 200) << blue
                                   << QRect(50, 0, 200, 200);
    // The left edge stays at 50 while the side grows from 200 to 300, so a photograph still drawn
    // at the old size is caught by the points near its right and lower edges.
    QTest::newRow("larger view") << QVector<int>({-1, 2, 2, 2, 2}) << QSize(400, 300) << red
                                 << QRect(50, 0, 300, 300);
    QTest::newRow("smaller view") << QVector<int>({-1, 2, 2, 2, 2}) << QSize(120, 260) << red
                                  << QRect(0, 70, 120, 120);
    QTest::newRow("another chord, another size") << QVector<int>({0, 0, 0, 0, 0}) << QSize(200, 300) << blue
                                                 << QRect(0, 50, 200, 200);
}

void tst_ChordPhotoView::photoFollowsTheChordAndTheSize()
{
    QFETCH(QVector<int>, next);
    QFETCH(QSize, nextSize);
    QFETCH(QColor, expected);
    QFETCH(QRect, target);

    static int row = 0;
    // The prefix differs from that of the fitting test, so the two never share a path.
    const QString library = QString("photo-follow-%1/").arg(++row);
    App::instance()->setLibraryPath(library);
    ChordTestResource resource;
    // Both photographs lie in one library, so the chord alone decides which is shown.
    QImage red(512, 512, QImage::Format_RGB32);
    red.fill(QColor(200, 40, 40));
    QImage blue(512, 512, QImage::Format_RGB32);
    blue.fill(QColor(40, 60, 200));
    QVERIFY(resource.add(":/" + library + "_resources/imgs/Chords/banjo_X2222.jpg", red, "jpg"));
    QVERIFY(resource.add(":/" + library + "_resources/imgs/Chords/banjo_00000.jpg", blue, "jpg"));
    QVERIFY(resource.registerAll());

    ChordPhotoView view;
    view.setInstrument("banjo");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    // This first paint gives the view a photograph and a size that it could wrongly keep for the
    // second.
    QVERIFY(near(renderWidget(view, QSize(300, 200)).pixelColor(150, 100), QColor(200, 40, 40)));

    // Index and name change in each row, even where the fingering stays the same, so the
    // photograph must follow the fingering and not the name.
    view.setChord(1, next, "B");
    const QImage image = renderWidget(view, nextSize);
    const QRect inside = target.adjusted(3, 3, -3, -3);
    for (const QPoint& p : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight(),
                            inside.center()})
        QVERIFY2(near(image.pixelColor(p), expected), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    const QRect outside = target.adjusted(-3, -3, 3, 3);
    for (const QPoint& p : {QPoint(outside.left(), target.center().y()), QPoint(outside.right(), target.center().y()),
                            QPoint(target.center().x(), outside.top()),
                            QPoint(target.center().x(), outside.bottom())}) {
        if (QRect(QPoint(0, 0), nextSize).contains(p))
            QCOMPARE(image.pixelColor(p), kBackground);
    }
}

void tst_ChordPhotoView::appendUniqueLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new line") << QByteArray("A\n") << "C" << QByteArray("A\nC\n");
    QTest::newRow("present") << QByteArray("A\nC\nD\n") << "C" << QByteArray("A\nC\nD\n");
    QTest::newRow("first line present") << QByteArray("C\nD\n") << "C" << QByteArray("C\nD\n");
    // Only whole lines count.
    QTest::newRow("part of a line") << QByteArray("AC\n") << "C" << QByteArray("AC\nC\n");
    QTest::newRow("longer line") << QByteArray("Cm7\n") << "Cm" << QByteArray("Cm7\nCm\n");
    // Text outside ASCII is written as UTF-8 and found again.
    QTest::newRow("utf-8 new") << QByteArray("A\n") << QString::fromUtf8("Ré mineur")
                               << QByteArray("A\nR\xc3\xa9 mineur\n");
    QTest::newRow("utf-8 present") << QByteArray("R\xc3\xa9 mineur\n") << QString::fromUtf8("Ré mineur")
                                   << QByteArray("R\xc3\xa9 mineur\n");
    // A last line without its line end is neither merged nor repeated.
    QTest::newRow("unterminated, other") << QByteArray("A") << "B" << QByteArray("A\nB\n");
    // The line is found although it has no line end, and the file is left as it is, without one
    // being added.
    QTest::newRow("unterminated, same") << QByteArray("A") << "A" << QByteArray("A");
    // The "\r" does not count as part of the line, so "B" is found and the existing line ends are
    // kept.
    QTest::newRow("crlf present") << QByteArray("A\r\nB\r\n") << "B" << QByteArray("A\r\nB\r\n");
}

void tst_ChordPhotoView::appendUniqueLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    const QString name = "lines.txt";
    // The function is given the bare name, so it must use this same folder for the test to see its
    // work.
    const QString path = App::instance()->appDataFolder(true) + name;
    QFile file(path);
    // The rows share one file, so what an earlier row left is cut off first.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before);
    // Closing writes the bytes out before the function opens the file for itself.
    file.close();

    QMMusic::appendUniqueLine(name, line);
    QCOMPARE(readFile(path), after);
    // A second call finds the line and leaves the file alone.
    QMMusic::appendUniqueLine(name, line);
    QCOMPARE(readFile(path), after);
}

void tst_ChordPhotoView::appendUniqueLineCreatesTheFileOnce()
{
    const QString path = App::instance()->appDataFolder(true) + "fresh.txt";
    // The test needs a data folder without this file and does not remove it afterwards, so the
    // folder must not be kept from one run to the next.
    QVERIFY(!QFile::exists(path));
    QMMusic::appendUniqueLine("fresh.txt", "G #m");
    QMMusic::appendUniqueLine("fresh.txt", "G #m");
    // The first call creates the file and ends the line; the second finds the line and adds
    // nothing.
    QCOMPARE(readFile(path), QByteArray("G #m\n"));
}

STRUMVALE_APP_TEST_MAIN(tst_ChordPhotoView)
#include "tst_ChordPhotoView.moc"
