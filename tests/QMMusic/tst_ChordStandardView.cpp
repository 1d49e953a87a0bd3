#include "AppTestMain.h"
#include "ChordPixels.h"
#include "ChordTestResource.h"

#include <QMMusic/ChordStandardView.h>

#include <TableFile.h>

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <cmath>

using QMMusic::ChordStandardView;

namespace {
const QVector<int> kBanjoA = {-1, 2, 2, 2, 2};

// What a diagram draws, as drawn: its lines, its filled circles (the dots)
// and its texts with where their baselines start and how wide they are.
struct Drawing
{
    struct Text
    {
        QPointF at;
        qreal width;
        QString text;
    };
    QVector<QLineF> lines;
    QVector<QRectF> dots;
    QVector<Text> texts;
};

class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(Drawing* drawing)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_drawing(drawing)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyBrush)
            m_filled = state.brush().style() == Qt::SolidPattern;
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_drawing->lines << lines[i];
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_drawing->lines << QLineF(lines[i]);
    }
    void drawEllipse(const QRectF& rect) override
    {
        if (m_filled)
            m_drawing->dots << rect;
    }
    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        m_drawing->texts << Drawing::Text{at, item.width(), item.text()};
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

private:
    Drawing* m_drawing;
    bool m_filled = false;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(const QSize& size, Drawing* drawing)
        : m_size(size)
        , m_engine(drawing)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

// The diagram's own drawing of a string chord, recorded.
class RecordedDiagram : public ChordStandardView
{
public:
    Drawing record(const QSize& size)
    {
        resize(size);
        Drawing drawing;
        RecordingDevice device(size, &drawing);
        QPainter painter(&device);
        drawStringChord(&painter);
        return drawing;
    }
};

// The fingerings of a chord table below the source folder, in its order;
// empty when it cannot be read.
QVector<QVector<int>> tableFingerings(const QString& file)
{
    QVector<tables::ChordRow> rows;
    QString error;
    if (!tables::readChordTable(QStringLiteral(STRUMVALE_SOURCE_DIR "/") + file, &rows, &error))
        qWarning("%s", qPrintable(error));
    QVector<QVector<int>> fingerings;
    for (const tables::ChordRow& row : rows)
        fingerings << row.values;
    return fingerings;
}
} // namespace

class tst_ChordStandardView : public QObject
{
    Q_OBJECT
private slots:
    void banjoDiagram_data();
    void banjoDiagram();
    void banjoFretNumbersStandBelowTheLowestLine();
    void fretNumbersStandApartUnderTheirSpaces_data();
    void fretNumbersStandApartUnderTheirSpaces();
    void markersOfNeighbouringStringsKeepApart_data();
    void markersOfNeighbouringStringsKeepApart();
    void everyChordsDotsLieInsideTheGridAtTheirFrets_data();
    void everyChordsDotsLieInsideTheGridAtTheirFrets();
    void chordAboveTheFretsFromTheNutStartsAtItsLowestFret();
    void bass2StartsAtFretFiveWithoutNut_data();
    void bass2StartsAtFretFiveWithoutNut();
    void plainInstrumentsHaveSevenFretLines();
    void emptyChordIsWhite();
    void pianoDrawsItsKeyPictureUnderTheName();
};

// Banjo "A" (X2222) in 300 × 200: strings at y 41, 72, 103, 134, 165;
// fret lines at x 30 + 40 i from 41 to 134; dots centred at x 90; a cross in
// the box x 5..24 on the bottom line.
void tst_ChordStandardView::banjoDiagram_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dark");
    QTest::newRow("string 1") << QPoint(200, 41) << true;
    QTest::newRow("string 2") << QPoint(200, 72) << true;
    QTest::newRow("string 3") << QPoint(200, 103) << true;
    QTest::newRow("string 4") << QPoint(200, 134) << true;
    QTest::newRow("short string") << QPoint(200, 165) << true;
    QTest::newRow("strings end at W - 30") << QPoint(275, 72) << false;
    QTest::newRow("fret line 2") << QPoint(110, 88) << true;
    QTest::newRow("last fret line") << QPoint(270, 120) << true;
    QTest::newRow("frets stop above the short string") << QPoint(190, 150) << false;
    QTest::newRow("frets start at the top string") << QPoint(190, 34) << false;
    QTest::newRow("thick nut") << QPoint(34, 88) << true;
    QTest::newRow("right of nut") << QPoint(39, 88) << false;
    QTest::newRow("dot string 1") << QPoint(90, 47) << true;
    QTest::newRow("dot string 2") << QPoint(90, 78) << true;
    QTest::newRow("dot string 3") << QPoint(90, 109) << true;
    QTest::newRow("dot string 4") << QPoint(90, 140) << true;
    QTest::newRow("dot box left edge") << QPoint(82, 78) << true;
    QTest::newRow("dot box right edge") << QPoint(97, 78) << true;
    QTest::newRow("left of dot") << QPoint(77, 78) << false;
    QTest::newRow("right of dot") << QPoint(103, 78) << false;
    QTest::newRow("no dot in fret space 3") << QPoint(130, 78) << false;
    QTest::newRow("no dot on the short string") << QPoint(90, 171) << false;
    QTest::newRow("cross, one diagonal") << QPoint(10, 160) << true;
    QTest::newRow("cross, other diagonal") << QPoint(19, 160) << true;
    QTest::newRow("cross centre") << QPoint(14, 164) << true;
    QTest::newRow("inside cross") << QPoint(15, 157) << false;
    QTest::newRow("no marker left of the top string") << QPoint(14, 41) << false;
}

void tst_ChordStandardView::banjoDiagram()
{
    QFETCH(QPoint, point);
    QFETCH(bool, dark);
    ChordStandardView view;
    view.setInstrument("banjo");
    view.setChord(0, kBanjoA, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    if (dark)
        QVERIFY(isDark(image, point.x(), point.y()));
    else
        QVERIFY(isWhite(image, point.x(), point.y()));
}

void tst_ChordStandardView::banjoFretNumbersStandBelowTheLowestLine()
{
    ChordStandardView view;
    view.setInstrument("banjo");
    view.setChord(0, kBanjoA, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    // The name stands at the top centre.
    QVERIFY(hasDarkPixel(image, QRect(130, 0, 40, 34)));
    QVERIFY(!hasDarkPixel(image, QRect(0, 0, 110, 26)));
    // Numbers 1..6 under the middle of each fret space, below the fifth
    // string's line (y 165, 4 wide), not on it.
    for (int i = 1; i <= 6; ++i) {
        const int x = 30 + i * 40;
        QVERIFY2(hasDarkPixel(image, QRect(x - 26, 172, 12, 28)), qPrintable(QString::number(i)));
    }
    QVERIFY(!hasDarkPixel(image, QRect(50, 146, 240, 16)));
    QVERIFY(!hasDarkPixel(image, QRect(50, 168, 240, 2)));
}

namespace {
// The columns of an area holding a dark pixel.
QVector<bool> inkColumns(const QImage& image, const QRect& area)
{
    QVector<bool> columns(area.width(), false);
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom() && !columns[x - area.left()]; ++y)
            columns[x - area.left()] = isDark(image, x, y);
    return columns;
}
} // namespace

void tst_ChordStandardView::fretNumbersStandApartUnderTheirSpaces_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<int>("strings");
    QTest::addColumn<QSize>("size");
    // Sizes the chord pages give their diagrams, and larger.
    QTest::newRow("bass2 small") << "bass2" << 4 << QSize(250, 100);
    QTest::newRow("bass2") << "bass2" << 4 << QSize(300, 200);
    QTest::newRow("bass2 narrow") << "bass2" << 4 << QSize(200, 160);
    QTest::newRow("banjo small") << "banjo" << 5 << QSize(350, 100);
    QTest::newRow("guitar small") << "guitar" << 6 << QSize(350, 100);
    QTest::newRow("balalaika") << "balalaika" << 3 << QSize(300, 200);
}

// Each number whole inside its own fret space, the lowest line above it and
// the view's edge below it left clear.
void tst_ChordStandardView::fretNumbersStandApartUnderTheirSpaces()
{
    QFETCH(QString, instrument);
    QFETCH(int, strings);
    QFETCH(QSize, size);
    ChordStandardView view;
    view.setInstrument(instrument);
    view.setChord(0, QVector<int>(strings, -1), "X");
    const QImage image = renderWidget(view, size);
    const int w = size.width(), h = size.height();
    const int s = (h - 10) / (strings + 1);
    const int lowest = 10 + strings * s;
    const int frets = instrument == "bass2" ? 9 : 7;
    const int d = (w - 60) / (frets - 1);
    // Below the lowest line's own pixels, away from the ends of the fret
    // lines and the nut.
    const int pen = qMax(1, h / 50);
    const QRect below(31, lowest + (pen + 1) / 2, w - 62, h - lowest - (pen + 1) / 2);
    QVector<bool> rows(below.height(), false);
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x) {
            const int fromFret = (x - 30) % d;
            if (x - 30 > (frets - 1) * d || fromFret <= h / 40 + 1 || fromFret >= d - h / 40 - 1)
                continue;
            rows[y - below.top()] = rows[y - below.top()] || isDark(image, x, y);
        }
    int first = -1, last = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]) {
            first = first < 0 ? i : first;
            last = i;
        }
    QVERIFY(first >= 0);
    QVERIFY2(first >= 2, qPrintable(QString("numbers touch the lowest line: %1").arg(first)));
    QVERIFY2(below.top() + last < h - 1, "numbers touch the edge");
    const QRect numbers(31, below.top() + first, w - 62, last - first + 1);
    const QVector<bool> columns = inkColumns(image, numbers);
    for (int i = 1; i < frets; ++i) {
        // Ink under this space, none on the fret lines' columns either side.
        const int left = 30 + (i - 1) * d, right = 30 + i * d;
        bool ink = false;
        for (int x = left + 1; x < right; ++x)
            ink = ink || columns[x - 31];
        QVERIFY2(ink, qPrintable(QString("no number %1").arg(i)));
        for (int x : {left, right})
            if (x - 31 >= 0 && x - 31 < columns.size())
                QVERIFY2(!columns[x - 31], qPrintable(QString("number %1 reaches x %2").arg(i).arg(x)));
    }
}

void tst_ChordStandardView::markersOfNeighbouringStringsKeepApart_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QVector<int>>("fingering");
    QTest::addColumn<QSize>("size");
    // Open strings and strings not played stacked left of the nut, at the
    // sizes the chord pages give their diagrams.
    QTest::newRow("guitar E") << "guitar" << QVector<int>{0, 2, 2, 1, 0, 0} << QSize(350, 100);
    QTest::newRow("guitar open") << "guitar" << QVector<int>{0, 0, 0, 0, 0, 0} << QSize(350, 100);
    QTest::newRow("guitar mixed") << "guitar" << QVector<int>{-1, 0, -1, 0, -1, 0} << QSize(350, 90);
    QTest::newRow("guitar large") << "guitar" << QVector<int>{0, 0, 0, 0, 0, 0} << QSize(300, 200);
    QTest::newRow("banjo G") << "banjo" << QVector<int>{0, 0, 0, 0, 0} << QSize(350, 100);
    QTest::newRow("ukulele C") << "ukulele" << QVector<int>{0, 0, 0, 3} << QSize(350, 80);
    QTest::newRow("guitar dots") << "guitar" << QVector<int>{1, 1, 1, 1, 1, 1} << QSize(350, 100);
}

// Between the markers of two neighbouring strings a white row remains.
void tst_ChordStandardView::markersOfNeighbouringStringsKeepApart()
{
    QFETCH(QString, instrument);
    QFETCH(QVector<int>, fingering);
    QFETCH(QSize, size);
    ChordStandardView view;
    view.setInstrument(instrument);
    view.setChord(0, fingering, "X");
    const QImage image = renderWidget(view, size);
    const int h = size.height(), n = fingering.size();
    const int s = (h - 10) / (n + 1);
    const int d = (size.width() - 60) / 6;
    // Left of the nut, and in the first fret space clear of its lines.
    for (const QRect& column : {QRect(0, 0, 30 - h / 40 - 2, h), QRect(30 + h / 40 + 2, 0, d - h / 40 - 4, h)}) {
        for (int k = 1; k < n; ++k) {
            const int top = 10 + k * s, bottom = 10 + (k + 1) * s;
            bool clear = false;
            for (int y = top; y <= bottom && !clear; ++y) {
                bool white = true;
                for (int x = column.left(); x <= column.right() && white; ++x)
                    white = !isDark(image, x, y) || std::abs(y - top) <= h / 100 || std::abs(y - bottom) <= h / 100;
                clear = white;
            }
            QVERIFY2(clear, qPrintable(QString("strings %1 and %2 at x %3").arg(k).arg(k + 1).arg(column.left())));
        }
    }
}

void tst_ChordStandardView::everyChordsDotsLieInsideTheGridAtTheirFrets_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QSize>("size");
    const QList<QPair<QString, QString>> tables = {
        {"banjo", "BanjoChords.csv"},         {"guitar", "GuitarChords.csv"},
        {"balalaika", "BalalaikaChords.csv"}, {"mandolin", "MandolinChords.csv"},
        {"ukulele", "UkuleleChords.csv"},     {"bass", "BassChords.csv"},
        {"bass2", "Bass2Chords.csv"},
    };
    // The size the chord pages give their diagrams, and a larger one.
    for (const auto& t : tables)
        for (const QSize& size : {QSize(350, 100), QSize(300, 200)})
            QTest::addRow("%s %dx%d", qPrintable(t.first), size.width(), size.height())
                << t.first << "libs/cpp/QMMusic/" + t.second << size;
}

// Every dot of every chord of every table lies inside the grid of fret lines,
// in the space whose number below is the dot's fret: the diagram reads as the
// table says, whatever the fret.
void tst_ChordStandardView::everyChordsDotsLieInsideTheGridAtTheirFrets()
{
    QFETCH(QString, instrument);
    QFETCH(QString, table);
    QFETCH(QSize, size);
    const QVector<QVector<int>> chords = tableFingerings(table);
    QCOMPARE(chords.size(), 132);
    RecordedDiagram view;
    view.setInstrument(instrument);
    for (int index = 0; index < chords.size(); ++index) {
        const QVector<int>& frets = chords.at(index);
        view.setChord(index, frets, "X");
        const Drawing drawing = view.record(size);
        const int n = frets.size();
        const int s = (size.height() - 10) / (n + 1);
        const QString chord = QString("chord %1 (%2)").arg(index).arg(table);

        // The grid: the vertical lines, from the first to the last.
        qreal left = 1e9, right = -1e9;
        for (const QLineF& line : drawing.lines)
            if (line.x1() == line.x2()) {
                left = qMin(left, line.x1());
                right = qMax(right, line.x1());
            }
        QVERIFY2(right > left, qPrintable(chord));
        // The numbers: texts below the lowest string, by where their middle is.
        QMap<qreal, QString> numbers;
        for (const Drawing::Text& text : drawing.texts)
            if (text.at.y() > 10 + n * s)
                numbers.insert(text.at.x() + text.width / 2, text.text);

        for (int j = 0; j < n; ++j) {
            if (frets.at(j) <= 0)
                continue;
            const qreal line = 10 + (n - j) * s;
            const QRectF* dot = nullptr;
            for (const QRectF& d : drawing.dots)
                if (std::abs(d.center().y() - line) <= 1)
                    dot = &d;
            const QString where = QString("%1, string position %2, fret %3").arg(chord).arg(j).arg(frets.at(j));
            QVERIFY2(dot, qPrintable(where + ": no dot"));
            QVERIFY2(dot->left() >= left && dot->right() <= right,
                     qPrintable(QString("%1: dot %2..%3 outside the grid %4..%5")
                                    .arg(where).arg(dot->left()).arg(dot->right()).arg(left).arg(right)));
            // The number under the dot's space.
            QString under;
            qreal nearest = 1e9;
            for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
                if (std::abs(it.key() - dot->center().x()) < nearest) {
                    nearest = std::abs(it.key() - dot->center().x());
                    under = it.value();
                }
            QVERIFY2(nearest < (right - left) / 12, qPrintable(where + ": no number under the dot"));
            QCOMPARE(under, QString::number(frets.at(j)));
        }
    }
}

// Guitar D flat sus4 (4 4 6 6 7 4) reaches fret 7, past the six spaces from
// the nut: the diagram shows frets 4 to 9, without the nut.
void tst_ChordStandardView::chordAboveTheFretsFromTheNutStartsAtItsLowestFret()
{
    RecordedDiagram view;
    view.setInstrument("guitar");
    view.setChord(76, {4, 4, 6, 6, 7, 4}, "D bsus4");
    const Drawing drawing = view.record(QSize(300, 200));
    QStringList numbers;
    for (const Drawing::Text& text : drawing.texts)
        if (text.text != "D bsus4")
            numbers << text.text;
    QCOMPARE(numbers, (QStringList{"4", "5", "6", "7", "8", "9"}));
    // Seven thin fret lines and no thick one: H / 20 is the nut's width.
    ChordStandardView shown;
    shown.setInstrument("guitar");
    shown.setChord(76, {4, 4, 6, 6, 7, 4}, "D bsus4");
    const QImage image = renderWidget(shown, QSize(300, 200));
    QVERIFY(isDark(image, 30, 105));
    QVERIFY(isWhite(image, 34, 105));
    // Strings 27 px apart from y 37: the fret 7 dot (fifth string from the
    // bottom) in the fourth space, x 150 to 190; nothing right of the grid.
    QVERIFY(isDark(image, 170, 64));
    QVERIFY(!hasDarkPixel(image, QRect(276, 30, 24, 160)));

    // A chord that fits from the nut keeps it.
    view.setChord(0, {0, 0, 2, 2, 2, 0}, "A");
    numbers.clear();
    for (const Drawing::Text& text : view.record(QSize(300, 200)).texts)
        if (text.text != "A")
            numbers << text.text;
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "4", "5", "6"}));
}

// "bass2" (four strings, s = 38, lines at 48, 86, 124, 162; 9 fret lines
// 30 px apart): 5 sits in the first fret space, 7 in the third.
void tst_ChordStandardView::bass2StartsAtFretFiveWithoutNut_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fret 5 dot in first space") << QPoint(45, 168) << true;
    QTest::newRow("fret 7 dot in third space") << QPoint(105, 54) << true;
    QTest::newRow("no fret 7 dot beyond") << QPoint(195, 54) << false;
    QTest::newRow("ring edge") << QPoint(5, 124) << true;
    QTest::newRow("ring top") << QPoint(15, 114) << true;
    QTest::newRow("ring hollow") << QPoint(15, 124) << false;
    QTest::newRow("cross") << QPoint(10, 81) << true;
    QTest::newRow("thin first fret line") << QPoint(30, 105) << true;
    QTest::newRow("no nut") << QPoint(34, 105) << false;
    QTest::newRow("ninth fret line") << QPoint(270, 105) << true;
    QTest::newRow("frets reach the lowest line") << QPoint(240, 150) << true;
}

void tst_ChordStandardView::bass2StartsAtFretFiveWithoutNut()
{
    QFETCH(QPoint, point);
    QFETCH(bool, dark);
    ChordStandardView view;
    view.setInstrument("bass2");
    view.setChord(0, {5, 0, -1, 7}, "X");
    const QImage image = renderWidget(view, QSize(300, 200));
    if (dark)
        QVERIFY(isDark(image, point.x(), point.y()));
    else
        QVERIFY(isWhite(image, point.x(), point.y()));
    // Eight numbered spaces, baseline at y 200.
    for (int i = 1; i <= 8; ++i)
        QVERIFY(hasDarkPixel(image, QRect(30 + i * 30 - 18, 183, 14, 16)));
}

void tst_ChordStandardView::plainInstrumentsHaveSevenFretLines()
{
    ChordStandardView view;
    view.setInstrument("guitar");
    view.setChord(0, {0, 0, 0, 0}, "E");
    const QImage image = renderWidget(view, QSize(300, 200));
    // d = 40: lines at 30..270; the last string carries frets too.
    for (int x = 70; x <= 270; x += 40)
        QVERIFY(isDark(image, x, 150));
    QVERIFY(isWhite(image, 90, 150));
    QVERIFY(isDark(image, 34, 105)); // nut
}

void tst_ChordStandardView::emptyChordIsWhite()
{
    ChordStandardView view;
    view.setInstrument("banjo");
    const QImage image = renderWidget(view, QSize(120, 90));
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            QVERIFY(isWhite(image, x, y));
    }
}

void tst_ChordStandardView::pianoDrawsItsKeyPictureUnderTheName()
{
    auto* app = QMWidgets::App::instance();
    app->setLibraryPath("test-lib/");
    QVector<int> cMajor(24, -1);
    cMajor[0] = cMajor[4] = cMajor[7] = 0;

    ChordStandardView view;
    view.setInstrument("piano");
    view.setChord(44, cMajor, "C");

    // Missing picture: white, with only the name at the top.
    QImage image = renderWidget(view, QSize(300, 200));
    QVERIFY(isWhite(image, 150, 120));
    QVERIFY(hasDarkPixel(image, QRect(120, 0, 60, 36)));

    // A blue 3:1 key picture fits the width and is centred vertically.
    QImage keys(300, 100, QImage::Format_RGB32);
    keys.fill(QColor(0, 0, 200));
    ChordTestResource resource;
    QVERIFY(resource.add(":/test-lib/_resources/imgs/Chords/a_0XXX0XX0XXXX.png", keys, "png"));
    QVERIFY(resource.registerAll());
    image = renderWidget(view, QSize(300, 200));
    QCOMPARE(image.pixelColor(150, 120), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(5, 52), QColor(0, 0, 200));
    QVERIFY(isWhite(image, 150, 47));
    QVERIFY(isWhite(image, 150, 152));
    // The name box keeps the name readable over the picture.
    QVERIFY(hasDarkPixel(image, QRect(120, 0, 60, 36)));
    app->setLibraryPath(QString());
}

STRUMVALE_APP_TEST_MAIN(tst_ChordStandardView)
#include "tst_ChordStandardView.moc"
