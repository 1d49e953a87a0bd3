// The pictures the build makes for the chord pages: a photograph for every
// chord of every page, each clearly unlike the others and each read at the
// sizes its page shows it, as a player reads it (which frets are in view,
// every string's mark, every note), and every picture the application style
// sheet names.
//
// A run reads the photograph sets STRUMVALE_PHOTO_SETS names (instruments,
// separated by commas), every set where it is not set; CTest reads each set
// in a run of its own, so that each run stays well within its time on a
// small busy machine.

#include "AppTestMain.h"
#include "ChordPhotoReading.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/BalalaikaChordsMainPage.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/BassChordsMainPage.h>
#include <QMMusic/BassChordsMainPage2.h>
#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/GuitarChordsMainPage.h>
#include <QMMusic/MandolinChordsMainPage.h>
#include <QMMusic/PianoChordsMainPage.h>
#include <QMMusic/PictureAtSize.h>
#include <QMMusic/UkuleleChordsMainPage.h>

#include <TableFile.h>

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QMultiMap>
#include <QRegularExpression>
#include <QSet>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

const char* const kLibraryPath = "libs/cpp/QMMusic/";
const char* const kPhotoFolder = ":/libs/cpp/QMMusic/_resources/imgs/Chords";

struct TableChord {
    int index;
    int frets[5];
};

// The table as the chord page compiles it in.
const TableChord kCompiledTable[] = {
#include <QMMusic/BanjoChordTable.inc>
};

QVector<int> fingeringOf(const TableChord& chord)
{
    return QVector<int>(std::begin(chord.frets), std::end(chord.frets));
}

// The banjo table file as the photograph generator reads it: index ->
// fingering, every index once.
QMap<int, QVector<int>> readTableFile(QString* error)
{
    QMap<int, QVector<int>> rows;
    QVector<tables::ChordRow> chords;
    if (!tables::readChordTable(QStringLiteral(STRUMVALE_SOURCE_DIR "/libs/cpp/QMMusic/BanjoChords.csv"), &chords, error))
        return rows;
    for (const tables::ChordRow& chord : chords) {
        if (chord.values.size() != 5) {
            *error = QStringLiteral("line %1: %2 values for the banjo's five strings").arg(chord.line).arg(chord.values.size());
            return rows;
        }
        if (rows.contains(chord.index)) {
            *error = QStringLiteral("line %1: index given twice: %2").arg(chord.line).arg(chord.index);
            return rows;
        }
        rows.insert(chord.index, chord.values);
    }
    return rows;
}

QString photoName(const QString& instrument, const QVector<int>& fingering)
{
    return QMMusic::chordPhotoName(kLibraryPath, instrument, fingering);
}

QString photoName(const QVector<int>& fingering)
{
    return QMMusic::chordPhotoName(kLibraryPath, QStringLiteral("banjo"), fingering);
}

// The distinct fingerings of the table file, one photograph each.
QList<QVector<int>> distinctFingerings(const QMap<int, QVector<int>>& table)
{
    QList<QVector<int>> distinct;
    for (const QVector<int>& frets : table)
        if (!distinct.contains(frets))
            distinct << frets;
    return distinct;
}

// A photograph as a grey picture of 128 x 128 pixels: a quarter of the
// photograph's side, coarser than the page ever shows it, so what still
// differs there a player sees without looking twice.
constexpr int kLook = 128;
// A fingertip and the string under it at that size.
constexpr int kSpot = 16;

QVector<uchar> look(const QImage& photo)
{
    const QImage grey = photo.scaled(kLook, kLook, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    QVector<uchar> values;
    values.reserve(kLook * kLook);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            values << line[x];
    }
    return values;
}

// Two pictures of one neck in one light differ only where the hand does:
// how much they differ is told by the fingertip-sized spot (half-overlapping
// windows) that changes most, in mean grey levels; and, for the record, the
// mean over the whole picture. The windows are made of blocks half their
// side, each added up once.
void differences(const QVector<uchar>& a, const QVector<uchar>& b, double* spot, double* whole)
{
    constexpr int half = kSpot / 2, blocks = kLook / half;
    int block[blocks][blocks] = {};
    const uchar* pa = a.constData();
    const uchar* pb = b.constData();
    for (int y = 0; y < kLook; ++y) {
        int* row = block[y / half];
        for (int x = 0; x < kLook; ++x)
            row[x / half] += std::abs(int(pa[y * kLook + x]) - int(pb[y * kLook + x]));
    }
    int most = 0, total = 0;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            total += block[by][bx];
            if (by + 1 < blocks && bx + 1 < blocks)
                most = std::max(most, block[by][bx] + block[by][bx + 1] + block[by + 1][bx] + block[by + 1][bx + 1]);
        }
    *spot = double(most) / (kSpot * kSpot);
    *whole = double(total) / (kLook * kLook);
}

// Every instrument with a chord page: its table file and how many distinct
// fingerings (photographs) it holds.
struct PhotoSetInfo {
    const char* instrument;
    const char* table;
    int photos;
};

const PhotoSetInfo kPhotoSets[] = {
    {"banjo", "BanjoChords.csv", 112},       {"guitar", "GuitarChords.csv", 124}, {"balalaika", "BalalaikaChords.csv", 73},
    {"mandolin", "MandolinChords.csv", 103}, {"ukulele", "UkuleleChords.csv", 93}, {"bass", "BassChords.csv", 103},
    {"bass2", "Bass2Chords.csv", 104},       {"piano", "PianoChords.csv", 103},
};

// The sets this run reads.
QList<PhotoSetInfo> selectedSets()
{
    const QStringList wanted = qEnvironmentVariable("STRUMVALE_PHOTO_SETS").split(',', Qt::SkipEmptyParts);
    QList<PhotoSetInfo> sets;
    for (const PhotoSetInfo& set : kPhotoSets)
        if (wanted.isEmpty() || wanted.contains(QLatin1String(set.instrument)))
            sets << set;
    return sets;
}

// One instrument's table and photographs, each photograph decoded once for
// the whole run.
struct PhotoSet {
    QString error;
    QVector<tables::ChordRow> rows;  // the table, in its order
    QStringList names;               // the distinct photographs, in the table's order
    QVector<QVector<int>> values;    // ... a fingering of each
    QVector<QSize> sizes;            // ... as decoded; empty where it does not decode
    QVector<QVector<uchar>> looks;   // ... seen coarsely (see look())
};

const PhotoSet& photoSet(const QString& instrument, const QString& table)
{
    static QMap<QString, PhotoSet> sets;
    if (sets.contains(instrument))
        return sets[instrument];
    PhotoSet& set = sets[instrument];
    tables::readChordTable(QStringLiteral(STRUMVALE_SOURCE_DIR "/libs/cpp/QMMusic/") + table, &set.rows, &set.error);
    for (const tables::ChordRow& row : set.rows) {
        const QString name = photoName(instrument, row.values);
        if (set.names.contains(name))
            continue;
        set.names << name;
        set.values << row.values;
        // The reader decodes the quarter the look wants for little more than
        // the cost of reading the file, where decoding the whole picture
        // took much of the test's time.
        QImageReader reader(name);
        const QSize size = reader.size();
        reader.setScaledSize(QSize(kLook, kLook));
        const QImage photo = reader.read();
        set.sizes << (photo.isNull() ? QSize() : size);
        set.looks << (photo.isNull() ? QVector<uchar>() : look(photo));
    }
    return set;
}

// Resource pictures named by the style sheet that belong to pages of other
// instruments or other programs; they bring their own pictures.
bool belongsElsewhere(const QString& path)
{
    static const QStringList others = {":/InstrumentsButton.png"};
    return others.contains(path) || path.contains(QLatin1String("Item"));
}

// How much neighbouring columns of a picture differ, on average, compared
// with the difference across the seam between its last and first column.
void columnDifferences(const QImage& img, double* inner, double* seam)
{
    auto diff = [&](int a, int b) {
        double sum = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb p = img.pixel(a, y), q = img.pixel(b, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
        return sum / img.height();
    };
    double total = 0;
    for (int x = 0; x + 1 < img.width(); ++x)
        total += diff(x, x + 1);
    *inner = total / (img.width() - 1);
    *seam = diff(img.width() - 1, 0);
}

// The sides at which the application's window shows a photograph on a
// desktop: 165 pixels at its default size (480 x 600) at scale 1, and 264
// device pixels at 200 % on a 1920 x 1080 screen, which squeezes the window
// to its height. The page laid out here, without the desktop's fonts and
// window frame, shows it larger; photographs are read at the smaller side.
constexpr int kWindowSide = 165, kWindowSideAt200 = 264;

// The side at which an instrument's chord page shows its photographs at
// scale 1: the page in the size the application window and the gallery
// give it (480 x 600, its default), with the application's style sheet,
// the square photograph fitted into its view.
int shownSide(const QString& instrument)
{
    static const QMap<QString, std::function<QWidget*()>> pages = {
        {"banjo", [] { return new QMMusic::BanjoChordsMainPage; }},
        {"guitar", [] { return new QMMusic::GuitarChordsMainPage; }},
        {"balalaika", [] { return new QMMusic::BalalaikaChordsMainPage; }},
        {"mandolin", [] { return new QMMusic::MandolinChordsMainPage; }},
        {"ukulele", [] { return new QMMusic::UkuleleChordsMainPage; }},
        {"bass", [] { return new QMMusic::BassChordsMainPage; }},
        {"bass2", [] { return new QMMusic::BassChordsMainPage2; }},
        {"piano", [] { return new QMMusic::PianoChordsMainPage; }},
    };
    if (!pages.contains(instrument))
        return 0;
    const std::unique_ptr<QWidget> page(pages.value(instrument)());
    page->resize(480, 600);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return 0;
    const auto* view = page->findChild<QMMusic::ChordPhotoView*>();
    return view ? qMin(view->width(), view->height()) : 0;
}

// The pitch classes a piano chord's 24 key flags press, in either octave.
QSet<int> pressedPitchClasses(const QVector<int>& keys)
{
    QSet<int> pressed;
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i) == 0)
            pressed.insert(i % 12);
    return pressed;
}

// A small neck drawn flat for the reader, 190 pixels square: dark wood
// from row 70 to 150, four strings at rows 140 (course 0, the bass side)
// to 80, the nut from column 4 to its face at 10 and frets 1 to 4 at 55,
// 100, 145 and 185. Each string's mark goes at column 30 (radius 6): a
// ring for an open string, a cross for one not played, as `marks` says,
// one letter per course ("O", "X", "-" for none). Skin and shade are laid
// over it as rectangles.
constexpr int kFixture = 190;
const int kFixtureRows[4] = {140, 120, 100, 80};
const int kFixtureFrets[5] = {10, 55, 100, 145, 185};
constexpr double kFixtureMarkX = 30, kFixtureMarkRadius = 6;

// The marks a fingering asks for.
QString marksOf(const QVector<int>& frets)
{
    QString marks;
    for (int f : frets)
        marks += f < 0 ? QLatin1Char('X') : f == 0 ? QLatin1Char('O') : QLatin1Char('-');
    return marks;
}

// A number beside the neck as the photographs write it, light on a dark
// tile (none where `tile` is false): `height` pixels tall, centred at
// `centre`.
void drawNumber(QPainter& p, int number, double height, QPointF centre, bool tile = true)
{
    QPainterPath path;
    path.addText(0, 0, ChordPhotoReading::numberFont(), QString::number(number));
    const QRectF ink = path.boundingRect();
    const double k = height / ink.height();
    QRectF box(0, 0, k * ink.width() + 0.5 * height, 1.5 * height);
    box.moveCenter(centre);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 12, 10));
    if (tile)
        p.drawRoundedRect(box, 3, 3);
    p.translate(centre);
    p.scale(k, k);
    p.translate(-ink.center());
    p.setBrush(QColor(255, 250, 240));
    p.drawPath(path);
    p.restore();
}

struct FixtureNumber {
    int number = 0;  // none
    double height = 14;
    double x = 32.5;  // under fret space 1
    int smudge = 0;   // another number written over it
};

QImage fixtureNeck(const QVector<QRect>& skin, const QVector<QRect>& shade, const QString& marks = QString(),
                   bool nut = true, const FixtureNumber& number = FixtureNumber())
{
    QImage img(kFixture, kFixture, QImage::Format_RGB32);
    img.fill(QColor(30, 34, 44));
    QPainter p(&img);
    p.fillRect(QRect(0, 70, kFixture, 81), QColor(70, 40, 26));
    p.setPen(QPen(QColor(200, 198, 190), 2));
    for (int n = 1; n < 5; ++n)
        p.drawLine(kFixtureFrets[n], 70, kFixtureFrets[n], 150);
    if (nut)
        p.fillRect(QRect(4, 70, 7, 81), QColor(226, 220, 204));
    else
        p.drawLine(kFixtureFrets[0], 70, kFixtureFrets[0], 150);
    for (int y : kFixtureRows)
        p.drawLine(0, y, kFixture, y);
    p.setRenderHint(QPainter::Antialiasing);
    for (int c = 0; c < marks.size() && c < 4; ++c) {
        const QPointF centre(kFixtureMarkX, kFixtureRows[c] + 0.5);
        const double a = kFixtureMarkRadius, tile = a / 0.75;
        if (marks.at(c) != QLatin1Char('O') && marks.at(c) != QLatin1Char('X'))
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 12, 10));
        p.drawRoundedRect(QRectF(centre.x() - 1.3 * tile, centre.y() - tile, 2.6 * tile, 2 * tile), 2, 2);
        p.setBrush(Qt::NoBrush);
        if (marks.at(c) == QLatin1Char('O')) {
            p.setPen(QPen(QColor(255, 250, 240), 1.8));
            p.drawEllipse(centre, a - 0.9, a - 0.9);
        } else {
            p.setPen(QPen(QColor(255, 250, 240), 2.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centre + QPointF(-a, -a), centre + QPointF(a, a));
            p.drawLine(centre + QPointF(-a, a), centre + QPointF(a, -a));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (number.number > 0)
        drawNumber(p, number.number, number.height, QPointF(number.x, 155 + 0.75 * number.height));
    if (number.smudge > 0)
        drawNumber(p, number.smudge, number.height, QPointF(number.x, 155 + 0.75 * number.height), false);
    for (const QRect& r : shade)
        p.fillRect(r, QColor(40, 24, 16));
    for (const QRect& r : skin)
        p.fillRect(r, QColor(214, 158, 126));
    return img;
}

// The layout of the fixture: the wire at column 10 is fret `first` (the
// nut when 0), the others follow.
ChordPhotoReading::Layout fixtureLayout(int barreFret, int barreCourse, int first = 0)
{
    ChordPhotoReading::Layout layout;
    layout.size = kFixture;
    layout.aspect = 1;
    for (int c = 0; c < 4; ++c) {
        layout.strings[c] << QPolygonF(QVector<QPointF>{QPointF(0, kFixtureRows[c] + 0.5), QPointF(kFixture, kFixtureRows[c] + 0.5)});
        ChordPhotoReading::Mark mark;
        mark.centre = QPointF(kFixtureMarkX, kFixtureRows[c] + 0.5);
        mark.radius = kFixtureMarkRadius;
        layout.marks.insert(c, mark);
    }
    for (int n = 0; n < 5; ++n)
        layout.frets.insert(first + n, QLineF(kFixtureFrets[n] + 0.5, 70, kFixtureFrets[n] + 0.5, 150));
    if (barreFret > 0)
        layout.barres << qMakePair(barreFret, barreCourse);
    return layout;
}

// One octave of keys drawn flat, 190 pixels square: white keys 26 pixels
// wide from column 4, rows 40 to 180; black keys 14 wide, rows 40 to 120,
// each centred `offset` pixels off the joint it belongs on.
QImage fixtureKeys(const QSet<int>& marked, double offset)
{
    static const int whiteOf[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    static const int jointOf[12] = {0, 1, 0, 2, 0, 0, 4, 0, 5, 0, 6, 0};
    QImage img(kFixture, kFixture, QImage::Format_RGB32);
    img.fill(QColor(30, 20, 18));
    QPainter p(&img);
    for (int pc = 0; pc < 12; ++pc)
        if (whiteOf[pc] >= 0)
            p.fillRect(QRectF(4 + 26 * whiteOf[pc] + 1, 40, 24, 140), marked.contains(pc) ? QColor(214, 58, 40) : QColor(236, 230, 214));
    for (int pc = 0; pc < 12; ++pc)
        if (whiteOf[pc] < 0)
            p.fillRect(QRectF(4 + 26 * jointOf[pc] + offset - 7, 40, 14, 80), marked.contains(pc) ? QColor(230, 62, 44) : QColor(12, 10, 10));
    return img;
}

ChordPhotoReading::Layout fixtureKeyLayout(double offset)
{
    static const int whiteOf[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    static const int jointOf[12] = {0, 1, 0, 2, 0, 0, 4, 0, 5, 0, 6, 0};
    ChordPhotoReading::Layout layout;
    layout.size = kFixture;
    for (int pc = 0; pc < 12; ++pc) {
        ChordPhotoReading::Key key;
        key.pitchClass = pc;
        if (whiteOf[pc] >= 0) {
            const double x0 = 4 + 26 * whiteOf[pc], x1 = x0 + 26;
            // The white key's back part is cut where the black keys beside
            // it lie, as the generator writes it.
            const double back0 = pc == 0 || pc == 5 ? x0 : std::clamp(x0 + offset + 7, x0, x1);
            const double back1 = pc == 4 || pc == 11 ? x1 : std::clamp(x1 + offset - 7, back0, x1);
            key.top = QPolygonF(QVector<QPointF>{QPointF(x0, 180), QPointF(x1, 180), QPointF(x1, 120), QPointF(back1, 120), QPointF(back1, 40),
                                 QPointF(back0, 40), QPointF(back0, 120), QPointF(x0, 120)});
        } else {
            const double c = 4 + 26 * jointOf[pc] + offset;
            key.top = QPolygonF(QVector<QPointF>{QPointF(c - 7, 120), QPointF(c + 7, 120), QPointF(c + 7, 40), QPointF(c - 7, 40)});
        }
        layout.keys << key;
    }
    return layout;
}

} // namespace

class tst_ChordPhotos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tableHoldsEveryChordOnce();
    void tableCells_data();
    void tableCells();
    void everyChordHasItsPhotograph_data();
    void everyChordHasItsPhotograph();
    void photographsAreExactlyTheTablesFingerings_data();
    void photographsAreExactlyTheTablesFingerings();
    void differentFingeringsLookClearlyDifferent_data();
    void differentFingeringsLookClearlyDifferent();
    void readerFindsEachFingertip_data();
    void readerFindsEachFingertip();
    void readerReadsEachStringsMark_data();
    void readerReadsEachStringsMark();
    void readerReadsTheFretsInView_data();
    void readerReadsTheFretsInView();
    void readerFindsEachPressedKey_data();
    void readerFindsEachPressedKey();
    void everyNoteReadsFromThePhotograph_data();
    void everyNoteReadsFromThePhotograph();
    void styleSheetPicturesExist();
    void picturesFitTheirWidgets_data();
    void picturesFitTheirWidgets();
    void panelBackgroundTilesWithoutSeams();
    void favoritesMenuIconsExist();

private:
    QMap<QString, int> m_shown;  // instrument -> the side its page shows a photograph at
};

void tst_ChordPhotos::initTestCase()
{
    // The fret numbers are read in the photographs' own type.
    QVERIFY2(QFontInfo(ChordPhotoReading::numberFont()).family() == QLatin1String("DejaVu Sans"),
             "DejaVu Sans Bold (Debian package fonts-dejavu-core) is not installed");
    const QStringList wanted = qEnvironmentVariable("STRUMVALE_PHOTO_SETS").split(',', Qt::SkipEmptyParts);
    for (const QString& name : wanted)
        QVERIFY2(std::any_of(std::begin(kPhotoSets), std::end(kPhotoSets), [&](const PhotoSetInfo& set) { return name == set.instrument; }),
                 qPrintable("STRUMVALE_PHOTO_SETS names no photograph set \"" + name + "\""));
    QMMusic::applyAppStyleSheet();
    for (const PhotoSetInfo& set : selectedSets())
        m_shown.insert(set.instrument, shownSide(set.instrument));
    qApp->setStyleSheet(QString());
}

void tst_ChordPhotos::tableHoldsEveryChordOnce()
{
    QString error;
    const QMap<int, QVector<int>> file = readTableFile(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(file.size(), 132);
    QCOMPARE(file.firstKey(), 0);
    QCOMPARE(file.lastKey(), 131);

    // The compiled table is the file, row for row.
    QCOMPARE(int(std::size(kCompiledTable)), 132);
    QSet<QString> distinct;
    for (const TableChord& chord : kCompiledTable) {
        QVERIFY2(file.contains(chord.index), qPrintable(QString::number(chord.index)));
        QCOMPARE(fingeringOf(chord), file.value(chord.index));
        distinct.insert(photoName(fingeringOf(chord)));
        QVERIFY2(chord.frets[0] <= 0, "the 5th string is only ever open or not played");
    }
    // Chords that share a fingering share its photograph; the 132 rows hold
    // 112 fingerings.
    QCOMPARE(distinct.size(), distinctFingerings(file).size());
    QCOMPARE(distinct.size(), 112);
}

void tst_ChordPhotos::tableCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("photo");
    QTest::newRow("A") << 0 << "banjo_X2222.jpg";
    QTest::newRow("G") << 110 << "banjo_00000.jpg";
    QTest::newRow("Cmaj7") << 51 << "banjo_02505.jpg";
    QTest::newRow("Cm7") << 52 << "banjo_X1311.jpg";
    QTest::newRow("D bmaj7, two strings silent") << 73 << "banjo_XX113.jpg";
    QTest::newRow("B bm and D b6 share") << 34 << "banjo_X3323.jpg";
    QTest::newRow("D b6") << 70 << "banjo_X3323.jpg";
    QTest::newRow("E b7") << 94 << "banjo_01321.jpg";
    QTest::newRow("B bm7") << 41 << "banjo_X3326.jpg";
}

void tst_ChordPhotos::tableCells()
{
    QFETCH(int, index);
    QFETCH(QString, photo);
    const TableChord* chord = std::find_if(std::begin(kCompiledTable), std::end(kCompiledTable),
                                           [&](const TableChord& c) { return c.index == index; });
    QVERIFY(chord != std::end(kCompiledTable));
    QCOMPARE(photoName(fingeringOf(*chord)), QString(kPhotoFolder) + "/" + photo);
}

// The photograph sets this run reads: the instrument, its table file and
// how many distinct fingerings (photographs) it holds.
void addInstrumentRows()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("photos");
    for (const PhotoSetInfo& set : selectedSets())
        QTest::newRow(set.instrument) << set.instrument << set.table << set.photos;
}

void tst_ChordPhotos::everyChordHasItsPhotograph_data()
{
    addInstrumentRows();
}

void tst_ChordPhotos::everyChordHasItsPhotograph()
{
    QFETCH(QString, instrument);
    QFETCH(QString, table);
    QFETCH(int, photos);
    const PhotoSet& set = photoSet(instrument, table);
    QVERIFY2(set.error.isEmpty(), qPrintable(set.error));
    QCOMPARE(set.rows.size(), 132);
    // Square, and all of one size: the view fits them by their side, and a
    // chord does not jump in size against the next (the page test checks
    // that the size is sharp on the screen).
    const QSize size = QImageReader(photoName(QStringLiteral("banjo"), {-1, 2, 2, 2, 2})).size();
    QVERIFY(!size.isEmpty() && size.width() == size.height());
    for (const tables::ChordRow& row : set.rows) {
        const QString name = photoName(instrument, row.values);
        const int i = int(set.names.indexOf(name));
        QVERIFY2(i >= 0, qPrintable(name));
        QVERIFY2(!set.sizes.at(i).isEmpty(), qPrintable(name + " does not decode"));
        QCOMPARE(set.sizes.at(i), size);
    }
    QCOMPARE(set.names.size(), photos);
    // The banjo's photographs are the compiled table's too.
    if (instrument == QLatin1String("banjo"))
        for (const TableChord& chord : kCompiledTable)
            QVERIFY2(set.names.contains(photoName(fingeringOf(chord))), qPrintable(photoName(fingeringOf(chord))));
}

void tst_ChordPhotos::photographsAreExactlyTheTablesFingerings_data()
{
    addInstrumentRows();
}

void tst_ChordPhotos::photographsAreExactlyTheTablesFingerings()
{
    // Nothing left over from an older table, and no other instrument's
    // photograph taken for this one's.
    QFETCH(QString, instrument);
    QFETCH(QString, table);
    const PhotoSet& set = photoSet(instrument, table);
    QVERIFY2(set.error.isEmpty(), qPrintable(set.error));
    QSet<QString> expected;
    for (const QString& name : set.names)
        expected.insert(QFileInfo(name).fileName());
    const QStringList present = QDir(kPhotoFolder).entryList({instrument + "_*.jpg"}, QDir::Files);
    QCOMPARE(QSet<QString>(present.begin(), present.end()), expected);
}

void tst_ChordPhotos::differentFingeringsLookClearlyDifferent_data()
{
    addInstrumentRows();
}

void tst_ChordPhotos::differentFingeringsLookClearlyDifferent()
{
    // Every pair of fingerings the table gives, compared as small grey
    // pictures: a player must tell any two apart without looking twice.
    // Every photograph shows the same neck in the same light, so two chords
    // that differ by one note differ only around one fingertip, and the mean
    // over the whole picture says little: somewhere the size of a fingertip
    // they must differ by at least 20 of 255 on average. (A fingertip moved
    // by one string changes its spot by 30 to 90; two fingers trading
    // strings at the same fret, the hardest case, by a little over 20.)
    QFETCH(QString, instrument);
    QFETCH(QString, table);
    const PhotoSet& set = photoSet(instrument, table);
    QVERIFY2(set.error.isEmpty(), qPrintable(set.error));
    const QStringList& names = set.names;
    QVERIFY(names.size() > 1);
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(!set.looks.at(i).isEmpty(), qPrintable(names.at(i)));
    QVector<double> spots, wholes;
    QMultiMap<double, QString> closest;
    QStringList alike;
    for (int a = 0; a < names.size(); ++a)
        for (int b = a + 1; b < names.size(); ++b) {
            double spot = 0, whole = 0;
            differences(set.looks.at(a), set.looks.at(b), &spot, &whole);
            spots << spot;
            wholes << whole;
            if (closest.size() < 5 || spot < std::prev(closest.end()).key()) {
                closest.insert(spot, QFileInfo(names.at(a)).fileName() + " and " + QFileInfo(names.at(b)).fileName());
                if (closest.size() > 5)
                    closest.erase(std::prev(closest.end()));
            }
            if (spot < 20.0)
                alike << QString("%1 and %2 (%3)").arg(QFileInfo(names.at(a)).fileName(), QFileInfo(names.at(b)).fileName())
                             .arg(spot, 0, 'f', 1);
        }
    std::sort(spots.begin(), spots.end());
    std::sort(wholes.begin(), wholes.end());
    QStringList report;
    for (auto it = closest.cbegin(); it != closest.cend(); ++it)
        report << QString("%1 (%2)").arg(it.value()).arg(it.key(), 0, 'f', 1);
    qInfo("%s, %d pairs: most changed spot at least %.1f, median %.1f; whole picture at least %.2f, median %.2f; "
          "closest: %s",
          qPrintable(instrument), int(spots.size()), spots.first(), spots.at(spots.size() / 2), wholes.first(),
          wholes.at(wholes.size() / 2), qPrintable(report.join(", ")));
    QVERIFY2(alike.isEmpty(), qPrintable(QString("%1 pairs alike:\n").arg(alike.size()) + alike.join('\n')));
}

void tst_ChordPhotos::readerFindsEachFingertip_data()
{
    // The reader of the photographs checked on a neck drawn flat (see
    // fixtureNeck): a fingertip is read where a finger ends, on the string
    // it ends past, in the fret space it lies in.
    QTest::addColumn<QVector<int>>("frets");
    QTest::addColumn<QVector<QRect>>("skin");
    QTest::addColumn<QVector<QRect>>("shade");
    QTest::addColumn<int>("barreFret");
    QTest::addColumn<int>("barreCourse");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("problem");
    const QVector<int> one = {0, 2, 0, -1};
    const QRect onString(83, 0, 10, 132);  // fret 2, past course 1 by half the gap
    QTest::newRow("fingertip on its string") << one << QVector<QRect>{onString} << QVector<QRect>{} << 0 << 0 << 1 << "";
    QTest::newRow("fingertip on the string's edge")
        << one << QVector<QRect>{QRect(83, 0, 10, 122)} << QVector<QRect>{} << 0 << 0 << 0 << "runs along the fingertip's edge";
    QTest::newRow("fingertip in the next fret space")
        << one << QVector<QRect>{onString.translated(45, 0)} << QVector<QRect>{} << 0 << 0 << 0
        << "a fingertip at fret 3 on course 2, where no note is";
    QTest::newRow("fingertip on the next string")
        << one << QVector<QRect>{QRect(83, 0, 10, 149)} << QVector<QRect>{} << 0 << 0 << 0
        << "a fingertip at fret 2 on course 1, where no note is";
    QTest::newRow("fingertip too narrow to see")
        << one << QVector<QRect>{QRect(88, 0, 1, 132)} << QVector<QRect>{} << 0 << 0 << 0 << "no fingertip on it";
    QTest::newRow("string hidden in front of the fingertip")
        << one << QVector<QRect>{onString} << QVector<QRect>{QRect(95, 110, 95, 20)} << 0 << 0 << 0
        << "not seen in front of the fingertip";
    QTest::newRow("string hidden behind the fingertip")
        << one << QVector<QRect>{onString} << QVector<QRect>{QRect(0, 110, 83, 20)} << 0 << 0 << 0
        << "not seen behind the fingertip";
    QTest::newRow("a thumb over the strings from below")
        << one << QVector<QRect>{onString, QRect(150, 115, 10, 75)} << QVector<QRect>{} << 0 << 0 << 1
        << "skin over course 1 at fret 4 that ends at no fingertip";
    QTest::newRow("a finger laid across")
        << QVector<int>{2, 2, 2, 2} << QVector<QRect>{QRect(83, 0, 10, 150)} << QVector<QRect>{} << 2 << 0 << 4 << "";
    QTest::newRow("a finger laid across short of its string")
        << QVector<int>{2, 2, 2, 2} << QVector<QRect>{QRect(83, 0, 10, 132)} << QVector<QRect>{} << 2 << 0 << 1
        << "fret 2 on course 1: no fingertip on it";
    QTest::newRow("a finger crossing a string is no barre")
        << QVector<int>{-1, 2, 2, 0} << QVector<QRect>{onString} << QVector<QRect>{} << 0 << 0 << 1
        << "fret 2 on course 3: no fingertip on it";
    QTest::newRow("a speck of skin colour below a fingertip")
        << one << QVector<QRect>{QRect(83, 0, 5, 132), QRect(85, 140, 1, 1)} << QVector<QRect>{} << 0 << 0 << 1 << "";
    QTest::newRow("two fingers at one fret")
        << QVector<int>{-1, 2, 2, 0} << QVector<QRect>{onString.adjusted(-20, 0, -20, 0), QRect(86, 0, 10, 112)}
        << QVector<QRect>{} << 0 << 0 << 2 << "";
}

void tst_ChordPhotos::readerFindsEachFingertip()
{
    QFETCH(QVector<int>, frets);
    QFETCH(QVector<QRect>, skin);
    QFETCH(QVector<QRect>, shade);
    QFETCH(int, barreFret);
    QFETCH(int, barreCourse);
    QFETCH(int, read);
    QFETCH(QString, problem);
    const ChordPhotoReading::Reading reading = ChordPhotoReading::readFretted(
        fixtureNeck(skin, shade, marksOf(frets)), fixtureLayout(barreFret, barreCourse), frets);
    const QString problems = reading.problems.join("; ");
    QCOMPARE(reading.notes, int(std::count_if(frets.begin(), frets.end(), [](int f) { return f > 0; })));
    QVERIFY2(reading.read == read, qPrintable(QString("%1 read; %2").arg(reading.read).arg(problems)));
    if (problem.isEmpty())
        QVERIFY2(reading.problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems));
}

void tst_ChordPhotos::readerReadsEachStringsMark_data()
{
    // Beside each string's nut a player reads whether it rings open (a
    // ring), is not played (a cross) or is fretted (no mark); a finger on
    // its way across a string marked open to its own holds nothing there.
    // Marks per course from the bass side: "O" ring, "X" cross, "-" none.
    QTest::addColumn<QVector<int>>("frets");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QVector<QRect>>("skin");
    QTest::addColumn<int>("barreFret");
    QTest::addColumn<int>("marksRead");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("problem");
    const QRect onString(83, 0, 10, 132);  // fret 2, past course 1
    const QRect acrossAll(83, 0, 10, 150);  // fret 2, past course 0
    QTest::newRow("open and unplayed strings marked")
        << QVector<int>{0, 2, 0, -1} << "O-OX" << QVector<QRect>{onString} << 0 << 3 << 1 << "";
    QTest::newRow("an open string without its ring")
        << QVector<int>{0, 2, 0, -1} << "--OX" << QVector<QRect>{onString} << 0 << 2 << 1 << "course 1 rings open but shows no mark";
    QTest::newRow("a ring on a string not played")
        << QVector<int>{0, 2, 0, -1} << "O-OO" << QVector<QRect>{onString} << 0 << 2 << 1 << "course 4 is not played but shows a ring";
    QTest::newRow("a cross on a fretted string")
        << QVector<int>{0, 2, 0, -1} << "OXOX" << QVector<QRect>{onString} << 0 << 3 << 1 << "course 2 is fretted but shows a cross";
    QTest::newRow("a finger across strings marked open is no barre")
        << QVector<int>{-1, 2, 0, 0} << "X-OO" << QVector<QRect>{onString} << 0 << 3 << 1 << "";
    QTest::newRow("a barre across a string marked open")
        << QVector<int>{2, 2, 2, 0} << "---O" << QVector<QRect>{acrossAll} << 2 << 1 << 3
        << "a barre at fret 2 lies across course 4, which shows a ring";
    QTest::newRow("a barre across unmarked strings")
        << QVector<int>{2, 2, 2, 2} << "----" << QVector<QRect>{acrossAll} << 2 << 0 << 4 << "";
}

void tst_ChordPhotos::readerReadsEachStringsMark()
{
    QFETCH(QVector<int>, frets);
    QFETCH(QString, marks);
    QFETCH(QVector<QRect>, skin);
    QFETCH(int, barreFret);
    QFETCH(int, marksRead);
    QFETCH(int, read);
    QFETCH(QString, problem);
    const ChordPhotoReading::Reading reading
        = ChordPhotoReading::readFretted(fixtureNeck(skin, {}, marks), fixtureLayout(barreFret, 0), frets);
    const QString problems = reading.problems.join("; ");
    QCOMPARE(reading.marks, int(std::count_if(frets.begin(), frets.end(), [](int f) { return f <= 0; })));
    QVERIFY2(reading.marksRead == marksRead, qPrintable(QString("%1 marks read; %2").arg(reading.marksRead).arg(problems)));
    QVERIFY2(reading.read == read, qPrintable(QString("%1 read; %2").arg(reading.read).arg(problems)));
    if (problem.isEmpty())
        QVERIFY2(reading.problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems));
}

void tst_ChordPhotos::readerReadsTheFretsInView_data()
{
    // A player counts frets from the nut, or from the number of the fret
    // space it stands under beside the neck; with neither, the same shape
    // anywhere on the neck looks alike. The fixture's frets are numbered
    // from `first` at column 10 (the nut when 0); its finger lies in the
    // second fret space, past course 1. `smudge` is a number written over
    // the first.
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("nut");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("smudge");
    QTest::addColumn<double>("height");
    QTest::addColumn<QVector<int>>("frets");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("landmark");
    QTest::addColumn<QString>("problem");
    const QVector<int> low = {0, 2, 0, -1}, high = {0, 6, 0, -1};
    QTest::newRow("the nut") << 0 << true << 0 << 0 << 14.0 << low << 1 << "the nut" << "";
    QTest::newRow("the nut and its first fret's number") << 0 << true << 1 << 0 << 14.0 << low << 1 << "fret number 1" << "";
    QTest::newRow("a number beside the neck") << 4 << false << 5 << 0 << 14.0 << high << 1 << "fret number 5" << "";
    QTest::newRow("a two-digit number") << 9 << false << 10 << 0 << 14.0 << QVector<int>{0, 11, 0, -1} << 1 << "fret number 10"
                                        << "";
    QTest::newRow("a number two frets off") << 4 << false << 7 << 0 << 14.0 << high << 0 << "fret number 7"
                                            << "a fingertip at fret 8 on course 2, where no note is";
    QTest::newRow("neither nut nor number") << 4 << false << 0 << 0 << 14.0 << high << 0 << ""
                                            << "neither the nut nor a fret number is seen";
    QTest::newRow("a number too small to see") << 4 << false << 5 << 0 << 6.0 << high << 0 << ""
                                               << "neither the nut nor a fret number is seen";
    QTest::newRow("a number written over another") << 4 << false << 5 << 6 << 14.0 << high << 0 << ""
                                                   << "does not read clearly";
    QTest::newRow("a number against the nut") << 0 << true << 3 << 0 << 14.0 << low << 0 << ""
                                              << "the fret number 3 stands under the nut's fret space 1";
}

void tst_ChordPhotos::readerReadsTheFretsInView()
{
    QFETCH(int, first);
    QFETCH(bool, nut);
    QFETCH(int, number);
    QFETCH(int, smudge);
    QFETCH(double, height);
    QFETCH(QVector<int>, frets);
    QFETCH(int, read);
    QFETCH(QString, landmark);
    QFETCH(QString, problem);
    FixtureNumber label;
    label.number = number;
    label.smudge = smudge;
    label.height = height;
    const ChordPhotoReading::Reading reading = ChordPhotoReading::readFretted(
        fixtureNeck({QRect(83, 0, 10, 132)}, {}, marksOf(frets), nut, label), fixtureLayout(0, 0, first), frets);
    const QString problems = reading.problems.join("; ");
    QCOMPARE(reading.landmark, landmark);
    QVERIFY2(reading.read == read, qPrintable(QString("%1 read; %2").arg(reading.read).arg(problems)));
    if (problem.isEmpty())
        QVERIFY2(reading.problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems));
}

void tst_ChordPhotos::readerFindsEachPressedKey_data()
{
    QTest::addColumn<QSet<int>>("pressed");
    QTest::addColumn<QSet<int>>("marked");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("problem");
    const QSet<int> major = {0, 4, 7}, flats = {1, 3, 8};
    QTest::newRow("C major marked on its keys") << major << major << 0.0 << 3 << "";
    QTest::newRow("black keys marked") << flats << flats << 0.0 << 3 << "";
    QTest::newRow("black keys a little off their joints") << flats << flats << 3.0 << 3 << "";
    QTest::newRow("E's mark on F") << major << QSet<int>{0, 5, 7} << 0.0 << 2 << "F is not pressed but";
    QTest::newRow("a key pressed without its mark") << major << QSet<int>{0, 7} << 0.0 << 2 << "E is pressed but";
    QTest::newRow("black keys inside the white keys") << major << major << 13.0 << 0 << "C# lies 0.50 of a white key off";
}

void tst_ChordPhotos::readerFindsEachPressedKey()
{
    QFETCH(QSet<int>, pressed);
    QFETCH(QSet<int>, marked);
    QFETCH(double, offset);
    QFETCH(int, read);
    QFETCH(QString, problem);
    const ChordPhotoReading::Reading reading
        = ChordPhotoReading::readKeyboard(fixtureKeys(marked, offset), fixtureKeyLayout(offset), pressed);
    const QString problems = reading.problems.join("; ");
    QCOMPARE(reading.notes, pressed.size());
    QVERIFY2(reading.read == read, qPrintable(QString("%1 read; %2").arg(reading.read).arg(problems)));
    if (problem.isEmpty())
        QVERIFY2(reading.problems.isEmpty(), qPrintable(problems));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems));
}

void tst_ChordPhotos::everyNoteReadsFromThePhotograph_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("ratio");
    for (int ratio : {1, 2})
        for (const PhotoSetInfo& set : selectedSets())
            QTest::newRow(qPrintable(set.instrument + (ratio == 1 ? QString() : QStringLiteral(" at device pixel ratio 2"))))
                << QString(set.instrument) << QString(set.table) << ratio;
}

void tst_ChordPhotos::everyNoteReadsFromThePhotograph()
{
    // Every photograph read as a player reads it on the page: at the size
    // the page shows it (and on a screen of device pixel ratio 2), read as
    // the page reads it. The frets in view read from the nut or the number
    // beside the neck; every string open or not played shows its mark, and
    // no fretted string one; every fretted note shows its fingertip on its
    // own string and fret, the string seen on both sides of it, no fingertip
    // and no hand lies on a string where no note is; every pressed key
    // shows its mark on its own key of a keyboard laid out as keyboards are.
    QFETCH(QString, instrument);
    QFETCH(QString, table);
    QFETCH(int, ratio);
    QVERIFY2(m_shown.value(instrument) > 0, qPrintable(instrument + " page shows no photograph"));
    const int side = std::min(m_shown.value(instrument) * ratio, ratio == 1 ? kWindowSide : kWindowSideAt200);
    const PhotoSet& set = photoSet(instrument, table);
    QVERIFY2(set.error.isEmpty(), qPrintable(set.error));
    QString error;
    const QMap<QString, ChordPhotoReading::Layout> layouts = ChordPhotoReading::readLayouts(
        QStringLiteral(STRUMVALE_CHORD_PHOTO_DIR "/") + instrument + "/layout.txt", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList unclear;
    QMap<QString, int> landmarks;
    int notes = 0, read = 0, marks = 0, marksRead = 0;
    for (int i = 0; i < set.names.size(); ++i) {
        const QString& name = set.names.at(i);
        const QVector<int>& values = set.values.at(i);
        const QString code = QFileInfo(name).completeBaseName().mid(instrument.size() + 1);
        QVERIFY2(layouts.contains(code), qPrintable(code + " has no layout"));
        const QImage picture = QMMusic::PictureAtSize::read(name, QSize(side, side), Qt::KeepAspectRatio);
        QVERIFY2(picture.width() == side, qPrintable(name));
        const ChordPhotoReading::Reading reading
            = instrument == QLatin1String("piano")
                  ? ChordPhotoReading::readKeyboard(picture, layouts.value(code), pressedPitchClasses(values))
                  : ChordPhotoReading::readFretted(picture, layouts.value(code), values);
        notes += reading.notes;
        read += reading.read;
        marks += reading.marks;
        marksRead += reading.marksRead;
        ++landmarks[reading.landmark.isEmpty() ? QStringLiteral("nothing") : reading.landmark];
        if (!reading.problems.isEmpty())
            unclear << code + ": " + reading.problems.join("; ");
    }
    QCOMPARE(layouts.size(), set.names.size());
    QStringList counted;
    for (auto it = landmarks.cbegin(); it != landmarks.cend(); ++it)
        counted << QStringLiteral("%1 by %2").arg(it.value()).arg(it.key());
    qInfo("%s at %d pixels: %d of %d notes and %d of %d marks read, %d of %d photographs read with a problem; frets told %s",
          qPrintable(instrument), side, read, notes, marksRead, marks, int(unclear.size()), int(set.names.size()),
          qPrintable(counted.join(", ")));
    QVERIFY2(unclear.isEmpty(), qPrintable(unclear.join('\n')));
    QCOMPARE(read, notes);
    QCOMPARE(marksRead, marks);
}

void tst_ChordPhotos::styleSheetPicturesExist()
{
    const QString sheet = QMMusic::filledAppStyleSheet(false);
    QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    QSet<QString> checked;
    auto it = url.globalMatch(sheet);
    while (it.hasNext()) {
        const QString path = it.next().captured(1).trimmed();
        if (!path.startsWith(QLatin1String(":/")) || belongsElsewhere(path) || checked.contains(path))
            continue;
        checked.insert(path);
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // The play button's four states, the bar, the seven instrument labels,
    // the panels at least.
    for (const char* label : {":/guitar.png", ":/balalaika.png", ":/mandolin.png", ":/ukulele.png", ":/bass.png",
                              ":/piano.png"})
        QVERIFY2(checked.contains(label), label);
    QVERIFY2(checked.size() >= 46, qPrintable(QString::number(checked.size())));
}

void tst_ChordPhotos::picturesFitTheirWidgets_data()
{
    // Pictures are stretched over their widgets: the proportions must match
    // the widget's fixed size or the picture shows distorted.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("widget");
    for (const char* instrument : {"banjo", "guitar", "balalaika", "mandolin", "ukulele", "bass", "piano"})
        QTest::newRow(instrument) << QString(":/%1.png").arg(instrument) << QSize(40, 105);
    QTest::newRow("play") << ":/Play.png" << QSize(48, 48);
    QTest::newRow("play pressed, hovered") << ":/Play_prs_hvr.png" << QSize(48, 48);
    QTest::newRow("bar button") << ":/AppButton.png" << QSize(60, 32);
    QTest::newRow("bar button hovered") << ":/RateButton_hover.png" << QSize(60, 32);
    QTest::newRow("share bar button") << ":/share.png" << QSize(60, 32);
    QTest::newRow("share panel button") << ":/facebookshare.png" << QSize(190, 35);
    QTest::newRow("join panel button hovered") << ":/emailjoin_hover.png" << QSize(190, 35);
    QTest::newRow("logo") << ":/app.png" << QSize(290, 290);
}

void tst_ChordPhotos::picturesFitTheirWidgets()
{
    QFETCH(QString, path);
    QFETCH(QSize, widget);
    const QImage img(path);
    QVERIFY2(!img.isNull(), qPrintable(path));
    QVERIFY2(img.width() >= widget.width() && img.height() >= widget.height(), "sharp on the screen");
    const double ratio = double(img.width()) / img.height(), wanted = double(widget.width()) / widget.height();
    QVERIFY2(qAbs(ratio / wanted - 1.0) < 0.02, qPrintable(QString("%1 vs %2").arg(ratio).arg(wanted)));
}

void tst_ChordPhotos::panelBackgroundTilesWithoutSeams()
{
    const QImage tile = QImage(":/panelbackground.png").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!tile.isNull());
    QTransform turn;
    turn.rotate(90);
    for (const QImage& img : {tile, tile.transformed(turn)}) {
        double inner = 0, seam = 0;
        columnDifferences(img, &inner, &seam);
        QVERIFY2(seam <= 2 * inner + 3, qPrintable(QString("seam %1, inside %2").arg(seam).arg(inner)));
    }
}

void tst_ChordPhotos::favoritesMenuIconsExist()
{
    for (const char* path : {":/new.png", ":/save.png", ":/delete.png"})
        QVERIFY2(!QImage(path).isNull(), path);
}

STRUMVALE_APP_TEST_MAIN(tst_ChordPhotos)
#include "tst_ChordPhotos.moc"
