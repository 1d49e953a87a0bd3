// The pictures the build makes for the chord pages: a photograph for every
// banjo chord, each clearly unlike the others, and every picture the
// application style sheet names.

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/ChordPhotoView.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <algorithm>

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

// The table file as the photograph generator reads it: index -> fingering.
QMap<int, QVector<int>> readTableFile(QString* error)
{
    QMap<int, QVector<int>> rows;
    QFile file(QStringLiteral(STRUMVALE_SOURCE_DIR "/libs/cpp/QMMusic/BanjoChords.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return rows;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || !line.at(0).isDigit())
            continue;
        const QStringList cells = line.split(',');
        if (cells.size() != 8) {
            *error = "malformed row: " + line;
            return rows;
        }
        QVector<int> frets;
        for (int i = 3; i < 8; ++i)
            frets << (cells.at(i) == "X" ? -1 : cells.at(i).toInt());
        const int index = cells.at(0).toInt();
        if (rows.contains(index)) {
            *error = "index given twice: " + cells.at(0);
            return rows;
        }
        rows.insert(index, frets);
    }
    return rows;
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

// A photograph as a small grey picture: what tells two pictures apart at a
// glance, without the detail that only a close look finds.
QVector<double> glance(const QImage& photo)
{
    const QImage grey = photo.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    QVector<double> values;
    values.reserve(64 * 64);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            values << line[x];
    }
    return values;
}

double meanAbsoluteDifference(const QVector<double>& a, const QVector<double>& b)
{
    double sum = 0;
    for (int i = 0; i < a.size(); ++i)
        sum += qAbs(a.at(i) - b.at(i));
    return sum / a.size();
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

} // namespace

class tst_ChordPhotos : public QObject
{
    Q_OBJECT
private slots:
    void tableHoldsEveryChordOnce();
    void tableCells_data();
    void tableCells();
    void everyChordHasItsPhotograph();
    void photographsAreExactlyTheTablesFingerings();
    void differentFingeringsLookClearlyDifferent();
    void styleSheetPicturesExist();
    void picturesFitTheirWidgets_data();
    void picturesFitTheirWidgets();
    void panelBackgroundTilesWithoutSeams();
    void favoritesMenuIconsExist();
};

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

void tst_ChordPhotos::everyChordHasItsPhotograph()
{
    for (const TableChord& chord : kCompiledTable) {
        const QString name = photoName(fingeringOf(chord));
        const QImage photo(name);
        QVERIFY2(!photo.isNull(), qPrintable(name));
        QCOMPARE(photo.size(), QSize(256, 256));
    }
}

void tst_ChordPhotos::photographsAreExactlyTheTablesFingerings()
{
    QSet<QString> expected;
    for (const TableChord& chord : kCompiledTable)
        expected.insert(QFileInfo(photoName(fingeringOf(chord))).fileName());
    const QStringList present = QDir(kPhotoFolder).entryList(QDir::Files);
    QCOMPARE(present.size(), expected.size());
    QCOMPARE(QSet<QString>(present.begin(), present.end()), expected);
}

void tst_ChordPhotos::differentFingeringsLookClearlyDifferent()
{
    // Every pair of fingerings the table gives, compared as small grey
    // pictures: a player must tell any two apart at a glance, so they differ
    // by at least 6 of 255 on average over the whole picture.
    QString error;
    const QList<QVector<int>> fingerings = distinctFingerings(readTableFile(&error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(fingerings.size() > 1);
    QList<QVector<double>> glances;
    for (const QVector<int>& frets : fingerings) {
        const QImage photo(photoName(frets));
        QVERIFY2(!photo.isNull(), qPrintable(photoName(frets)));
        glances << glance(photo);
    }
    QVector<double> all;
    double least = 1e9;
    QString closest;
    for (int a = 0; a < fingerings.size(); ++a)
        for (int b = a + 1; b < fingerings.size(); ++b) {
            const double d = meanAbsoluteDifference(glances.at(a), glances.at(b));
            all << d;
            if (d < least) {
                least = d;
                closest = QFileInfo(photoName(fingerings.at(a))).fileName() + " and "
                          + QFileInfo(photoName(fingerings.at(b))).fileName();
            }
        }
    std::sort(all.begin(), all.end());
    const double median = all.at(all.size() / 2);
    qInfo("%d pairs: least difference %.2f (%s), median %.2f", int(all.size()), least, qPrintable(closest), median);
    QVERIFY2(least >= 6.0, qPrintable(QString("%1 differ by only %2").arg(closest).arg(least, 0, 'f', 2)));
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

QTEST_MAIN(tst_ChordPhotos)
#include "tst_ChordPhotos.moc"
