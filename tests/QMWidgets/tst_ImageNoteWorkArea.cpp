/*
 * Drives an ImageNoteWorkArea widget with synthetic mouse events and checks the composed picture,
 * the undo and redo signals, the note editor and the files it saves. Most tests build an Area,
 * which shows the widget with a picture and logs the availability signals as text, then set a
 * tool, colour and thickness, perform a gesture and read pixels back. The save tests arm an answer
 * for the modal dialog before calling slotSave(), because that call does not return until the
 * dialog is closed. Arrow geometry is read as lines through a recording paint device instead of as
 * pixels. Coordinates throughout assume a picture of 200 by 100 unless a test builds another.
 */
#include <QMWidgets/App.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteWorkArea.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>

#include "AppTestMain.h"
#include "FullDevice.h"
#include "ModalDriver.h"

#include <MTools/FileSaver.h>
#include <QMWidgets/MMessageBox.h>

#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using QMWidgets::App;
using QMWidgets::ImageNoteWorkArea;
using QMWidgets::NoteEditWidget;
using Mode = QMWidgets::ImageNoteWorkArea::Mode;

Q_DECLARE_METATYPE(QVector<QPoint>)

namespace {

// The default size is the one the probe coordinates and the RecordingDevice metrics below are
// worked out for. White matters as well, since nonWhite() takes white to mean untouched.
QPixmap whitePicture(int w = 200, int h = 100)
{
    QPixmap picture(w, h);
    // A new QPixmap has undefined content, so without the fill the comparisons against white would
    // depend on chance.
    picture.fill(Qt::white);
    return picture;
}

// Every event goes straight to the area and is followed by a paint, the way
// a person's slower hand lets the window paint between events.
void send(ImageNoteWorkArea& area, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The event carries the position twice, in the area's coordinates and on the screen.
    // sendEvent() hands it over directly and returns after the handler has run, so the repaint
    // that follows shows its effect. It also skips the search for the child under the point, so an
    // open note does not intercept these events.
    QMouseEvent event(type, pos, area.mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
    area.repaint();
}

void press(ImageNoteWorkArea& area, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt counts the button that causes a press among the held ones, but no longer counts it on its
    // release; press() and release() keep to that.
    send(area, QEvent::MouseButtonPress, pos, button, button);
}

void moveTo(ImageNoteWorkArea& area, QPoint pos)
{
    // A move is caused by no button, so the left one appears only among the held buttons.
    send(area, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void release(ImageNoteWorkArea& area, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(area, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// Press at the first point, move through the others, release at the last.
void gesture(ImageNoteWorkArea& area, const QVector<QPoint>& path)
{
    // A path of one point gives a press and a release with no move between them, a plain click.
    // The path must not be empty, because first() and last() need an element.
    press(area, path.first());
    for (int i = 1; i < path.size(); ++i)
        moveTo(area, path.at(i));
    release(area, path.last());
}

void drag(ImageNoteWorkArea& area, QPoint from, QPoint to)
{
    // One move at the halfway point and one at the end come before the release, so {20, 50} to
    // {180, 50} passes {100, 50}. Equal end points still send two moves to the same place, unlike
    // a one-point gesture().
    gesture(area, {from, (from + to) / 2, to});
}

QImage shown(ImageNoteWorkArea& area)
{
    // Image comparison takes the pixel format into account, so everything is brought to one format
    // first. This is the area's composition and not a grab of its window: a stroke still being
    // previewed and the note editor do not appear in it.
    return area.compositePixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    // Each channel is compared separately and the tolerance itself still passes. Alpha is ignored.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QString("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The points of the picture whose colour differs from white.
QVector<QPoint> nonWhite(const QImage& image)
{
    // A single level of difference counts, so the faint edge pixels of antialiased shapes are
    // listed too. The points come row by row from the top, and an empty list means the picture is
    // untouched.
    QVector<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                points.append(QPoint(x, y));
    return points;
}

// Keeps every line a painter draws, in device coordinates, so a test can
// check the geometry itself rather than the pixels it happens to touch.
class LineRecorder : public QPaintEngine
{
public:
    // Claiming every feature leaves QPainter no reason to emulate a missing one by drawing
    // something else, which would change the recorded lines.
    LineRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QVector<QLineF> lines;

    // QPainter treats false from begin() as a failed start and would then draw nothing, so both
    // calls report success although there is nothing to open or close.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // A state update carries only what has changed, marked by its dirty flags, so the
        // transform is copied only when its flag is set and otherwise stays as last known.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawLines(const QLineF* list, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines << m_transform.map(list[i]);
    }
    // Integer lines arrive through an overload of their own. They are widened to QLineF so that
    // both kinds end up in the same list, in drawing order.
    void drawLines(const QLine* list, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines << m_transform.map(QLineF(list[i]));
    }
    // QPaintEngine declares this one pure virtual, so it has to exist; pixmaps play no part in the
    // geometry and are dropped.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform m_transform;
};

// A paint device without pixels, whose only purpose is to give QPainter the recording engine. Its
// recorded lines live as long as the device, so callers copy them out before it goes.
class RecordingDevice : public QPaintDevice
{
public:
    // paintEngine() is const but must return a pointer the painter can modify, hence mutable.
    mutable LineRecorder engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The answers describe a surface of 200 by 100, the size of whitePicture(), with a pixel
        // ratio of 1, so that recorded coordinates equal picture coordinates. The scaled ratio is
        // the same 1 in Qt's fixed-point form.
        switch (metric) {
        case PdmWidth: return 200;
        case PdmHeight: return 100;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }
};

// Calls drawArrow() by hand after a gesture has ended and returns the lines it draws. It depends
// on the area still holding the points of its last gesture after the release.
QVector<QLineF> arrowLines(ImageNoteWorkArea& area)
{
    RecordingDevice device;
    QPainter painter(&device);
    area.drawArrow(&painter);
    painter.end();
    return device.engine.lines;
}

// The fixture of most tests: the widget in a window of its own, together with a log of its undo
// and redo signals. The signals are kept in one list, so a test can check their order across both
// kinds and not just their values.
struct Area
{
    ImageNoteWorkArea area{nullptr};
    // Entries read "undo:1" or "redo:0": the signal and the state it carried. Tests clear the list
    // just before the step they look at.
    QStringList availability;

    explicit Area(const QPixmap& picture = whitePicture())
    {
        // Connected before the picture is set, so the log of a fresh Area already holds the
        // "redo:0" and "undo:0" which that call sends.
        QObject::connect(&area, &ImageNoteWorkArea::undoAvailable,
                         [this](bool on) { availability << QString("undo:%1").arg(on); });
        QObject::connect(&area, &ImageNoteWorkArea::redoAvailable,
                         [this](bool on) { availability << QString("redo:%1").arg(on); });
        area.slotSetPixmap(picture);
        area.show();
        // The helpers depend on repaint(), which paints only a visible widget, so the window must
        // be up before the first gesture.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    // The editor is a child of the area and exists from the start, hidden until a note is placed;
    // it is looked up through the object tree.
    NoteEditWidget* note() const { return area.findChild<NoteEditWidget*>(); }
    // Counts how often undo was announced as available. A successful slotRedo() announces it too,
    // so the number equals the gestures made only as long as nothing has been redone or cleared.
    int undoEntriesPushed() const { return availability.count("undo:1"); }
};

void answerSaveDialog(const QString& path, bool force, QString* proposed = nullptr, QStringList* filters = nullptr)
{
    // Only sets up the answer and returns; the lambda runs later, while slotSave() is inside its
    // dialog. The path is captured by value because this function is gone by then, whereas the
    // strings behind proposed and filters belong to the caller and must outlive the dialog.
    whenModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // Read before selectFile() below replaces the name that the area put forward.
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        if (filters)
            *filters = dialog->nameFilters();
        dialog->selectFile(path);
        // A folder name would only open the folder, and an existing file
        // would ask first; finishing the dialog hands the name over as it is.
        QDialog* asDialog = dialog;
        // accept() goes through the file dialog's own checks of the name and done() skips them.
        // Both are protected in QFileDialog but public in QDialog, which is why the call is made
        // through the base class.
        if (force)
            asDialog->done(QDialog::Accepted);
        else
            asDialog->accept();
    });
}

// Answers the next message box and keeps its text; gives up quietly when
// none comes, so a test that expects none can delete the driver.
QPointer<QTimer> readMessage(QString* text)
{
    return whenModal(
        [text](QWidget* modal) {
            // With several labels the last one that has text wins. The text stays as it was if the
            // dialog is of another kind, but the dialog is closed in either case so that the
            // blocked caller can go on.
            if (qobject_cast<QMWidgets::MMessageBox*>(modal)) {
                for (QLabel* label : modal->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        *text = label->text();
            }
            modal->close();
        },
        nullptr, 3000);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The relative luminance of a colour and the contrast ratio of two, as
// readability guidelines measure them.
double luminance(const QColor& c)
{
    // Turns a gamma-coded channel between 0 and 1 into linear light; the weights below then add
    // the channels up according to how bright each looks. They sum to 1, so white gives 1 and
    // black gives 0.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. White against black gives (1 + 0.05) / (0 + 0.05) = 21, the largest possible
    // value.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Qt Test runs each private slot as a test, once for each row when a slot of the same name ending
// in _data fills a table. The tests share no widget; what can carry over between them belongs to
// the application, namely the override cursor and the last save folder.
class tst_ImageNoteWorkArea : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Override cursors form a stack that belongs to the application and not to the area.
        // Emptying it after every test, even one that failed halfway, keeps the next from starting
        // with a cursor left behind.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void newPictureResetsTheArea()
    {
        Area a;
        // Size, minimum and maximum agree, which fixes the widget to its picture. Points in the
        // widget are therefore points in the picture, and every other test counts on that.
        QCOMPARE(a.area.size(), QSize(200, 100));
        QCOMPARE(a.area.minimumSize(), QSize(200, 100));
        QCOMPARE(a.area.maximumSize(), QSize(200, 100));
        QVERIFY(!a.area.isModified());
        QCOMPARE(a.availability, QStringList({"redo:0", "undo:0"}));

        QSignalSpy changed(&a.area, &ImageNoteWorkArea::changed);
        a.availability.clear();
        // Undo with an empty history must leave the picture alone and not report a change, but it
        // still announces both states, undo before redo. Setting a picture announces them the
        // other way round.
        a.area.slotUndo();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(a.availability, QStringList({"undo:0", "redo:0"}));
        QVERIFY(nonWhite(shown(a.area)).isEmpty());

        // A second picture forgets the first one's history and drawings.
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        drag(a.area, {20, 50}, {180, 50});
        a.availability.clear();
        a.area.slotSetPixmap(whitePicture(120, 80));
        QVERIFY(!a.area.isModified());
        // The second picture is smaller, so the size limits taken from the first must have been
        // replaced and not merely widened.
        QCOMPARE(a.area.size(), QSize(120, 80));
        QCOMPARE(a.availability, QStringList({"redo:0", "undo:0"}));
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
    }

    void gesturesDrawExactPixels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<bool>("dash");
        QTest::addColumn<QVector<QPoint>>("path");
        QTest::addColumn<QVector<QPoint>>("probes");
        QTest::addColumn<QVector<QColor>>("expected");

        const QColor white(255, 255, 255);
        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        QTest::newRow("line, 10 px")
            << int(ImageNoteWorkArea::Line) << red << 10 << false << QVector<QPoint>{{20, 50}, {100, 50}, {180, 50}}
            << QVector<QPoint>{{100, 50}, {100, 46}, {100, 54}, {100, 60}, {100, 40}}
            << QVector<QColor>{red, red, red, white, white};
        // Over white, 55 left in green and blue means that the red fill covers 200 parts in 255,
        // since 255 - 200 = 55. The outline at x = 10 is opaque. The move through (30, 30) must
        // leave no trace, because the shape runs from the press to the release point.
        QTest::newRow("filled rectangle: translucent fill, solid outline")
            << int(ImageNoteWorkArea::FilledRectangle) << red << 3 << false
            << QVector<QPoint>{{10, 10}, {30, 30}, {60, 60}} << QVector<QPoint>{{35, 35}, {10, 35}, {80, 35}}
            << QVector<QColor>{QColor(255, 55, 55), red, white};
        QTest::newRow("rectangle: outline only")
            << int(ImageNoteWorkArea::Rectangle) << blue << 3 << false
            << QVector<QPoint>{{10, 10}, {60, 60}} << QVector<QPoint>{{35, 35}, {10, 35}, {60, 35}, {35, 60}}
            << QVector<QColor>{white, blue, blue, blue};
        // Press and release at the same point give a rectangle without size, which still has to
        // leave a mark. The probe 5 px away keeps that mark small.
        QTest::newRow("rectangle: a click leaves a dot")
            << int(ImageNoteWorkArea::Rectangle) << blue << 3 << false << QVector<QPoint>{{50, 50}}
            << QVector<QPoint>{{50, 50}, {55, 50}} << QVector<QColor>{blue, white};
        QTest::newRow("pen through every point")
            << int(ImageNoteWorkArea::Pen) << blue << 4 << false
            << QVector<QPoint>{{20, 20}, {60, 20}, {60, 80}, {150, 80}}
            << QVector<QPoint>{{40, 20}, {60, 50}, {100, 80}, {100, 50}}
            << QVector<QColor>{blue, blue, blue, white};
        // The number is cast to the enumeration without being one of its named tools, which takes
        // the area through whatever handles the remaining values.
        QTest::newRow("unlisted mode paints like the pen")
            << 13 << blue << 4 << false << QVector<QPoint>{{20, 20}, {60, 20}, {60, 80}}
            << QVector<QPoint>{{40, 20}, {60, 50}, {100, 50}} << QVector<QColor>{blue, blue, white};
        // The oval fills the box from (20, 20) to (120, 80), with its centre at (70, 50) and half
        // axes of 50 and 30. At (22, 22) the ellipse sum is (48/50)² + (28/30)², about 1.79;
        // anything above 1 lies outside, so this corner stays white.
        QTest::newRow("filled oval")
            << int(ImageNoteWorkArea::FilledOval) << red << 1 << false << QVector<QPoint>{{20, 20}, {120, 80}}
            << QVector<QPoint>{{70, 50}, {22, 22}} << QVector<QColor>{QColor(255, 55, 55), white};
    }
    void gesturesDrawExactPixels()
    {
        QFETCH(int, mode);
        QFETCH(QColor, colour);
        QFETCH(int, thickness);
        QFETCH(bool, dash);
        QFETCH(QVector<QPoint>, path);
        QFETCH(QVector<QPoint>, probes);
        QFETCH(QVector<QColor>, expected);

        Area a;
        a.area.slotSetMode(Mode(mode));
        a.area.slotSetColor(colour);
        a.area.slotSetThikness(thickness);
        a.area.slotSetDashLine(dash);
        // Drops what the setup announced, so that the final check sees the gesture alone: exactly
        // one entry for undo and no word about redo.
        a.availability.clear();
        gesture(a.area, path);

        const QImage image = shown(a.area);
        for (int i = 0; i < probes.size(); ++i) {
            const QColor got = image.pixelColor(probes.at(i));
            // A tolerance of one level leaves room for rounding when a translucent fill is
            // blended.
            QVERIFY2(near(got, expected.at(i), 1),
                     qPrintable(QString("at (%1, %2): %3, expected %4")
                                    .arg(probes.at(i).x()).arg(probes.at(i).y())
                                    .arg(describe(got), describe(expected.at(i)))));
        }
        QCOMPARE(a.availability, QStringList({"undo:1"}));
    }

    void strokeFasterThanPaintsHasNoGaps()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Pen);
        a.area.slotSetColor(Qt::blue);
        a.area.slotSetThikness(4);
        press(a.area, {20, 20});
        // Three moves before the window gets to paint again.
        for (const QPoint p : {QPoint(100, 20), QPoint(100, 80), QPoint(180, 80)}) {
            // Sent without send(), which would repaint after each move. The area has to keep all
            // three points until the next paint and not just the newest one.
            QMouseEvent move(QEvent::MouseMove, p, a.area.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&a.area, &move);
        }
        a.area.repaint();
        release(a.area, {180, 80});
        const QImage image = shown(a.area);
        // These are the midpoints of the three segments. A stroke that joined only its ends, (20,
        // 20) and (180, 80), would pass (60, 35) and (140, 65) and so miss the first and last
        // probe. (60, 50), checked afterwards, lies off every segment.
        for (const QPoint p : {QPoint(60, 20), QPoint(100, 50), QPoint(140, 80)})
            QVERIFY2(image.pixelColor(p) == QColor(Qt::blue), qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
        QCOMPARE(image.pixelColor(60, 50), QColor(Qt::white));
    }

    void undoAndRedoSwapOverlays()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(10);
        QSignalSpy changed(&a.area, &ImageNoteWorkArea::changed);
        drag(a.area, {20, 50}, {180, 50});
        QCOMPARE(shown(a.area).pixelColor(100, 50), QColor(Qt::red));

        a.availability.clear();
        changed.clear();
        a.area.slotUndo();
        QCOMPARE(shown(a.area).pixelColor(100, 50), QColor(Qt::white));
        // Each step announces first the side it took from and then the side it added to: undo is
        // now empty and redo has an entry. slotRedo() below answers in the mirrored order.
        QCOMPARE(a.availability, QStringList({"undo:0", "redo:1"}));
        QCOMPARE(changed.count(), 1);

        a.availability.clear();
        a.area.slotRedo();
        QCOMPARE(shown(a.area).pixelColor(100, 50), QColor(Qt::red));
        QCOMPARE(a.availability, QStringList({"redo:0", "undo:1"}));
        // The spy was last cleared before the undo, so two means one change for the undo and one
        // for the redo.
        QCOMPARE(changed.count(), 2);

        // With nothing left to redo only the states are told again.
        a.availability.clear();
        // The count staying at 2 shows that changed() reports a new picture and not merely a call.
        a.area.slotRedo();
        QCOMPARE(a.availability, QStringList({"redo:0", "undo:1"}));
        QCOMPARE(changed.count(), 2);
    }

    void newGestureKeepsRedoHistory()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetThikness(6);
        a.area.slotSetColor(Qt::red);
        drag(a.area, {10, 20}, {190, 20});   // A
        a.area.slotSetColor(Qt::blue);
        drag(a.area, {10, 50}, {190, 50});   // B
        a.area.slotUndo();                   // A
        a.area.slotSetColor(Qt::green);
        a.availability.clear();
        // The history holds whole overlays, not single strokes. After the undo the area shows A
        // and redo holds A + B; drawing C puts A on the undo side and leaves redo as it was. That
        // is why "undo:1" is the only signal here.
        drag(a.area, {10, 80}, {190, 80});   // A + C
        QCOMPARE(a.availability, QStringList({"undo:1"}));

        a.availability.clear();
        // Redo exchanges A + C for the stored A + B, so green disappears when blue returns. A + C
        // moves to the undo side, from where the next slotUndo() brings it back.
        a.area.slotRedo();                   // back to A + B
        QCOMPARE(a.availability, QStringList({"redo:0", "undo:1"}));
        QImage image = shown(a.area);
        QCOMPARE(image.pixelColor(100, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(100, 80), QColor(Qt::white));

        a.area.slotUndo();                   // A + C again
        image = shown(a.area);
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, 80), QColor(Qt::green));
    }

    void ovalIsTheSameDraggedEitherWay_data()
    {
        QTest::addColumn<bool>("dash");
        QTest::newRow("solid") << false;
        QTest::newRow("dashed") << true;
    }
    void ovalIsTheSameDraggedEitherWay()
    {
        QFETCH(bool, dash);
        QImage images[2];
        // The same two corners in both orders. Dashes are laid along an outline from its starting
        // point, so the dashed row would differ if the oval were built from the raw drag instead
        // of from a box with ordered corners.
        const QPoint corners[2][2] = {{{20, 10}, {150, 90}}, {{150, 90}, {20, 10}}};
        for (int i = 0; i < 2; ++i) {
            Area a;
            a.area.slotSetMode(ImageNoteWorkArea::Oval);
            a.area.slotSetColor(Qt::blue);
            a.area.slotSetThikness(2);
            a.area.slotSetDashLine(dash);
            drag(a.area, corners[i][0], corners[i][1]);
            images[i] = shown(a.area);
        }
        QVERIFY(!nonWhite(images[0]).isEmpty());
        QCOMPARE(images[0], images[1]);
    }

    void ovalDashesOnlyWithRoomForThem_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("dashesShow");
        // The first two rows are 4 px across in one direction and long in the other, so either
        // side alone is enough to suppress dashes. The last row spans 180 by 80 and has room for
        // them.
        QTest::newRow("4 px wide") << QPoint(10, 10) << QPoint(14, 90) << false;
        QTest::newRow("4 px high") << QPoint(10, 40) << QPoint(190, 44) << false;
        QTest::newRow("5 px either way") << QPoint(10, 10) << QPoint(190, 90) << true;
    }
    void ovalDashesOnlyWithRoomForThem()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, dashesShow);
        QImage images[2];
        for (int dash = 0; dash < 2; ++dash) {
            Area a;
            a.area.slotSetMode(ImageNoteWorkArea::Oval);
            a.area.slotSetColor(Qt::blue);
            a.area.slotSetThikness(1);
            a.area.slotSetDashLine(dash);
            drag(a.area, from, to);
            images[dash] = shown(a.area);
        }
        QVERIFY(!nonWhite(images[0]).isEmpty());
        // images[0] is drawn solid and images[1] with dashes requested. Equal images therefore
        // mean that the request was ignored, and different ones that dashes were drawn.
        QCOMPARE(images[0] != images[1], dashesShow);
    }

    void eraserShowsThePictureWhereItPasses()
    {
        QPixmap base = whitePicture();
        {
            QPainter painter(&base);
            // A green band at the top tells erasing from painting white: where the eraser passes,
            // the band has to return in its own colour.
            painter.fillRect(0, 0, 200, 30, Qt::green);
        }
        Area a(base);
        a.area.slotSetMode(ImageNoteWorkArea::Pen);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(60);
        // The 60 px stroke centred on y = 40 covers about 10 to 70, so it hides the lower part of
        // the green band as well as white ground.
        drag(a.area, {10, 40}, {190, 40});
        QCOMPARE(shown(a.area).pixelColor(100, 20), QColor(Qt::red));

        a.area.slotSetMode(ImageNoteWorkArea::Eraser);
        a.area.slotSetThikness(2);   // 20 px wide
        press(a.area, {100, 5});
        moveTo(a.area, {100, 90});
        // The preview leaves the drawing itself alone.
        QCOMPARE(shown(a.area).pixelColor(100, 20), QColor(Qt::red));
        release(a.area, {100, 90});

        const QImage image = shown(a.area);
        // The 20 px eraser along x = 100 clears about 90 to 110. So x = 93 shows the picture
        // again, while x = 85 and x = 40 keep the red stroke.
        QCOMPARE(image.pixelColor(100, 20), QColor(Qt::green));
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(93, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(85, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(40, 20), QColor(Qt::red));
    }

    void highlighterIsWideFaintAndNeverDashed()
    {
        QImage images[2];
        for (int dash = 0; dash < 2; ++dash) {
            Area a;
            a.area.slotSetMode(ImageNoteWorkArea::Highlighter);
            a.area.slotSetColor(Qt::red);
            a.area.slotSetThikness(2);   // 16 px wide
            a.area.slotSetDashLine(dash);
            drag(a.area, {20, 50}, {180, 50});
            images[dash] = shown(a.area);
        }
        QCOMPARE(images[0], images[1]);
        // Thickness 2 gives a stroke of 16 px, y = 42 to 58: the probes at 44 and 56 are inside,
        // 39 and 61 outside. Red over white keeps the red channel at 255 whatever the opacity, so
        // the green channel shows how faint the stroke is.
        for (const QPoint p : {QPoint(100, 50), QPoint(100, 44), QPoint(100, 56)}) {
            const QColor c = images[0].pixelColor(p);
            QCOMPARE(c.red(), 255);
            QVERIFY2(c.green() > 150 && c.green() < 250, qPrintable(describe(c)));
        }
        QCOMPARE(images[0].pixelColor(100, 61), QColor(Qt::white));
        QCOMPARE(images[0].pixelColor(100, 39), QColor(Qt::white));
    }

    void blurChangesOnlyItsRegion()
    {
        QPixmap base = whitePicture();
        {
            QPainter painter(&base);
            // Stripes 4 px wide give the blur something to mix at every place; on a plain white
            // picture it would change nothing that could be measured.
            for (int x = 0; x < 200; x += 8)
                painter.fillRect(x, 0, 4, 100, Qt::black);
        }
        Area a(base);
        a.area.slotSetMode(ImageNoteWorkArea::BlurRectangle);
        a.availability.clear();
        drag(a.area, {80, 70}, {30, 20});   // dragged up and left
        QCOMPARE(a.availability, QStringList({"undo:1"}));

        const QImage before = base.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage after = shown(a.area);
        // A QRect made from two points includes both, so the region is 51 by 51 = 2601 pixels.
        // More than 1300 of them must change, and not a single one outside.
        const QRect region(QPoint(30, 20), QPoint(80, 70));
        int changedInside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const bool same = before.pixel(x, y) == after.pixel(x, y);
                if (region.contains(x, y))
                    changedInside += same ? 0 : 1;
                else
                    QVERIFY2(same, qPrintable(QString("(%1, %2) changed").arg(x).arg(y)));
            }
        }
        QVERIFY(changedInside > region.width() * region.height() / 2);
    }

    void onlyTheLeftButtonDraws()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Rectangle);
        a.area.slotSetColor(Qt::red);
        drag(a.area, {10, 10}, {50, 50});
        const QImage drawn = shown(a.area);
        QCOMPARE(a.undoEntriesPushed(), 1);

        QSignalSpy changed(&a.area, &ImageNoteWorkArea::changed);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            press(a.area, {150, 80}, button);
            release(a.area, {150, 80}, button);
            // The second release at another point comes without a press, so an area that kept the
            // earlier rectangle's start point and ignored the button would draw here.
            release(a.area, {160, 90}, button);
        }
        // A release without its own press is no gesture either.
        release(a.area, {170, 90});
        QCOMPARE(a.undoEntriesPushed(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(shown(a.area), drawn);

        // The single undo goes back to an empty picture, which shows that the presses above left
        // no hidden entries in the history.
        a.area.slotUndo();
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
        QCOMPARE(a.availability.last(), QString("redo:1"));
        QVERIFY(a.availability.contains("undo:0"));
    }

    void arrowHeadSitsAtTheReleasePoint_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("right") << QPoint(20, 50) << QPoint(170, 50);
        QTest::newRow("left") << QPoint(170, 50) << QPoint(20, 50);
        QTest::newRow("down") << QPoint(100, 5) << QPoint(100, 95);
        QTest::newRow("up") << QPoint(100, 95) << QPoint(100, 5);
        QTest::newRow("down and right") << QPoint(20, 10) << QPoint(170, 90);
    }
    void arrowHeadSitsAtTheReleasePoint()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Arrow);
        a.area.slotSetColor(Qt::blue);
        a.area.slotSetThikness(3);
        a.area.slotSetDashLine(true);
        drag(a.area, from, to);
        const QImage image = shown(a.area);

        // 20 px back along the shaft the head's sides are 8 px out.
        const QPointF back = QPointF(from - to) / std::hypot(from.x() - to.x(), from.y() - to.y());
        const QPointF side(-back.y(), back.x());
        for (const QPointF p : {QPointF(to) + 20 * back + 8 * side, QPointF(to) + 20 * back - 8 * side}) {
            const QColor c = image.pixelColor(p.toPoint());
            QVERIFY2(c.blue() > 200 && c.red() < 120,
                     qPrintable(QString("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(describe(c))));
        }
        // Nothing of the head lies beyond the release point.
        const QPoint beyond = (QPointF(to) - 6 * back).toPoint();
        // For the rows "down" and "up" the tip is so close to the edge that 6 px further lies
        // outside the picture, at y = 101 and y = -1, where there is no pixel to read.
        if (QRect(0, 0, 200, 100).contains(beyond))
            QCOMPARE(image.pixelColor(beyond), QColor(Qt::white));
    }

    void arrowClickDrawsNoHead()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Arrow);
        a.area.slotSetColor(Qt::blue);
        a.area.slotSetThikness(2);
        // An arrow without length has no direction to point its head in, and working one out would
        // divide by zero. The click still counts as a gesture and pushes an undo entry.
        press(a.area, {100, 50});
        release(a.area, {100, 50});
        QCOMPARE(a.undoEntriesPushed(), 1);
        for (const QPoint p : nonWhite(shown(a.area)))
            QVERIFY2((p - QPoint(100, 50)).manhattanLength() <= 6,
                     qPrintable(QString("(%1, %2) painted").arg(p.x()).arg(p.y())));

        // Drawn again by hand: the shaft alone, at the click.
        const QVector<QLineF> lines = arrowLines(a.area);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), QLineF(100, 50, 100, 50));
    }

    void arrowHeadGeometry()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Arrow);
        drag(a.area, {20, 80}, {120, 30});
        const QVector<QLineF> lines = arrowLines(a.area);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QLineF(20, 80, 120, 30));
        // Both sides start at the tip and end 30 px back along the shaft,
        // 12 px to either side of it.
        const QPointF tip(120, 30);
        // The shaft is about 111.8 px long, so back is roughly (-0.894, 0.447). The sides should
        // end near (87.8, 32.7) and (98.5, 54.2).
        const QPointF back = QPointF(-100, 50) / std::hypot(100.0, 50.0);
        const QPointF side(-back.y(), back.x());
        QVector<QPointF> ends;
        for (int i = 1; i < 3; ++i) {
            QVERIFY(qAbs(lines.at(i).p1().x() - tip.x()) < 0.01 && qAbs(lines.at(i).p1().y() - tip.y()) < 0.01);
            ends << lines.at(i).p2();
        }
        // Which side is drawn first is left open: each expected end only has to match one of the
        // two recorded, within a small distance for rounding.
        for (const QPointF expected : {tip + 30 * back + 12 * side, tip + 30 * back - 12 * side}) {
            const bool found = std::any_of(ends.begin(), ends.end(), [&](const QPointF& p) {
                return QLineF(p, expected).length() < 0.05;
            });
            QVERIFY2(found, qPrintable(QString("no side ends at (%1, %2)").arg(expected.x()).arg(expected.y())));
        }
    }

    void notePlacement_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("box");
        QTest::newRow("click") << QPoint(20, 20) << QPoint(20, 20) << QRect(20, 20, 220, 90);
        // A drag of 50 by 50 is still taken as a click and gets the standard box of 220 by 90 at
        // the press point. In the next row both corners belong to the box, so 10 to 150 and 10 to
        // 120 give 141 by 111; it may reach beyond the 100 px high picture.
        QTest::newRow("short drag is a click") << QPoint(20, 20) << QPoint(70, 70) << QRect(20, 20, 220, 90);
        QTest::newRow("drag") << QPoint(10, 10) << QPoint(150, 120) << QRect(10, 10, 141, 111);
        QTest::newRow("drag up and left") << QPoint(150, 120) << QPoint(10, 10) << QRect(10, 10, 141, 111);
    }
    void notePlacement()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, box);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        QVERIFY(a.note()->isHidden());
        drag(a.area, from, to);
        QVERIFY(a.note()->isVisible());
        QCOMPARE(a.note()->geometry(), box);
        // The history entry is made when the note is placed, before anything has been typed or
        // accepted.
        QCOMPARE(a.undoEntriesPushed(), 1);

        // A click while the note is open moves it and keeps its text.
        a.note()->textEdit()->setPlainText("moving");
        // This point lies under the open note. The event reaches the area nevertheless, because
        // send() addresses it directly.
        press(a.area, {60, 40});
        release(a.area, {60, 40});
        QCOMPARE(a.note()->geometry(), QRect(60, 40, 220, 90));
        QCOMPARE(a.note()->textEdit()->toPlainText(), QString("moving"));
        QCOMPARE(a.undoEntriesPushed(), 1);
    }

    void acceptedNoteIsPaintedInItsBox_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("dragged down and right") << QPoint(10, 10) << QPoint(150, 120);
        QTest::newRow("dragged up and left") << QPoint(150, 120) << QPoint(10, 10);
    }
    void acceptedNoteIsPaintedInItsBox()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        a.area.slotSetColor(Qt::red);
        drag(a.area, from, to);
        a.note()->textEdit()->setPlainText("WWW WWW WWW");
        QSignalSpy changed(&a.area, &ImageNoteWorkArea::changed);
        // The button is found by its object name. Clicking it takes the path of a real user, which
        // matters because calling the area's slots directly has no effect, as
        // noteAnswersCalledDirectlyDoNothing() checks.
        a.note()->findChild<QPushButton*>("NoteEditWidgetAccept")->click();

        QVERIFY(a.note()->isHidden());
        // The editor is the same object for every note, so it has to be emptied or the next note
        // would open with the old text.
        QVERIFY(a.note()->textEdit()->toPlainText().isEmpty());
        QVERIFY(changed.count() >= 1);
        const QVector<QPoint> text = nonWhite(shown(a.area));
        QVERIFY(text.size() > 20);
        // The text must start at least 3 px inside the left and top edges of the box. Both drag
        // directions have to give the same box, so the corners are put in order before painting.
        const QRect box = QRect(10, 10, 141, 111).adjusted(3, 3, 0, 0);
        for (const QPoint p : text)
            QVERIFY2(box.contains(p), qPrintable(QString("(%1, %2) painted").arg(p.x()).arg(p.y())));
        const QImage image = shown(a.area);
        for (const QPoint p : text)
            QCOMPARE(image.pixelColor(p).red(), 255);

        a.area.slotUndo();
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
    }

    void cancelledNoteLeavesAnEmptyUndoEntry()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        drag(a.area, {20, 20}, {20, 20});
        a.note()->textEdit()->setPlainText("gone");
        a.note()->findChild<QPushButton*>("NoteEditWidgetReject")->click();
        QVERIFY(a.note()->isHidden());
        QVERIFY(a.note()->textEdit()->toPlainText().isEmpty());
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
        // The entry made when the note was placed stays after a cancel, although it stores the
        // same drawing that is shown now.
        QCOMPARE(a.undoEntriesPushed(), 1);
    }

    void noteAnswersCalledDirectlyDoNothing()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        drag(a.area, {20, 20}, {20, 20});
        a.note()->textEdit()->setPlainText("stays");
        // The slots are called by name through the meta-object, and the result tells only that
        // such a slot was found and run. The checks after it show that neither call ended the
        // note.
        QVERIFY(QMetaObject::invokeMethod(&a.area, "slotEditAccepted"));
        QVERIFY(QMetaObject::invokeMethod(&a.area, "slotEditCanceled"));
        QVERIFY(a.note()->isVisible());
        QCOMPARE(a.note()->textEdit()->toPlainText(), QString("stays"));
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
    }

    void textToolReturnsAfterANoteUnlessAnotherWasChosen_data()
    {
        QTest::addColumn<bool>("chooseRectangle");
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted, nothing chosen") << false << true;
        QTest::newRow("cancelled, nothing chosen") << false << false;
        QTest::newRow("accepted, rectangle chosen") << true << true;
        QTest::newRow("cancelled, rectangle chosen") << true << false;
    }
    void textToolReturnsAfterANoteUnlessAnotherWasChosen()
    {
        QFETCH(bool, chooseRectangle);
        QFETCH(bool, accept);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(3);
        drag(a.area, {20, 20}, {20, 20});
        a.note()->findChild<QPushButton*>(accept ? "NoteEditWidgetAccept" : "NoteEditWidgetReject")->click();
        // The tool is chosen right after the answer, before the wait. A delayed return to the text
        // tool must not override that choice.
        if (chooseRectangle)
            a.area.slotSetMode(ImageNoteWorkArea::Rectangle);
        // Well past the note's settling time, even on a loaded machine.
        QTest::qWait(600);

        drag(a.area, {100, 30}, {180, 80});
        // With the text tool back, the drag opens a note and paints nothing. With the rectangle
        // chosen no note opens, and the left edge at x = 100, running from y = 30 to 80, passes
        // through the probe.
        QCOMPARE(a.note()->isVisible(), !chooseRectangle);
        QCOMPARE(shown(a.area).pixelColor(100, 50) == QColor(Qt::red), chooseRectangle);
    }

    void noteTextTakesTheColourAndFont()
    {
        Area a;
        QTextEdit* field = a.note()->textEdit();
        QCOMPARE(field->styleSheet(), QString("QTextEdit{color: #ffff00; background: rgba(10, 10, 10, 5);}"));
        a.area.slotSetColor(Qt::red);
        QCOMPARE(field->styleSheet(), QString("QTextEdit{color: #ff0000; background: rgba(10, 10, 10, 5);}"));
        // The style sheet takes the colour without its alpha of 40: 18, 52 and 86 are 12, 34 and
        // 56 in hexadecimal.
        a.area.slotSetColor(QColor(18, 52, 86, 40));
        QCOMPARE(field->styleSheet(), QString("QTextEdit{color: #123456; background: rgba(10, 10, 10, 5);}"));

        QFont font("Monospace");
        font.setPointSize(23);
        a.area.slotSetFont(font);
        // Typing a character makes the field use its current format, so the size is checked as it
        // applies to new text. The style sheet must come through the font change unaltered.
        QTest::keyClicks(field, "x");
        QCOMPARE(field->currentFont().pointSize(), 23);
        QCOMPARE(field->styleSheet(), QString("QTextEdit{color: #123456; background: rgba(10, 10, 10, 5);}"));
    }

    void cursorFollowsToolAndColour()
    {
        Area a;
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);

        for (int mode : {int(ImageNoteWorkArea::FilledOval), int(ImageNoteWorkArea::TextCanceled),
                         int(ImageNoteWorkArea::TextAccepted), 13, -1}) {
            a.area.slotSetMode(Mode(mode));
            // The cursor is checked after an enter event, since that is when the pointer would
            // arrive over the area. The modes in this loop have no picture of their own and fall
            // back to the arrow.
            QApplication::sendEvent(&a.area, &enter);
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }

        a.area.slotSetMode(ImageNoteWorkArea::Pen);
        a.area.slotSetColor(Qt::red);
        QApplication::sendEvent(&a.area, &enter);
        // The pointer refers to the application's current override cursor and must not be used
        // once that changes, so everything read through it comes before the leave event.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        QCOMPARE(cursor->shape(), Qt::BitmapCursor);
        const QImage picture = cursor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), QSize(32, 32));
        QCOMPARE(cursor->hotSpot(), QPoint(16, 16));
        // Two points 8 px to either side of the hot spot: one carries the drawing colour, the
        // other stays white.
        QCOMPARE(picture.pixelColor(8, 16), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(24, 16), QColor(Qt::white));

        QApplication::sendEvent(&a.area, &leave);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);

        // Every change replaces the application's cursor instead of piling
        // up a stack that would take as many restores.
        int depth = 0;
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++depth;
        }
        QCOMPARE(depth, 1);
    }

    void saveWritesWhatIsShown()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(10);
        drag(a.area, {20, 50}, {180, 50});
        QVERIFY(a.area.isModified());

        QTemporaryDir dir;
        const QString path = dir.filePath("picture.png");
        QString proposed;
        QStringList filters;
        // Has to come before slotSave(), which blocks inside the dialog; an answer set up
        // afterwards would never be reached.
        answerSaveDialog(path, false, &proposed, &filters);
        a.area.slotSave();

        QVERIFY(!a.area.isModified());
        QImage saved(path);
        QCOMPARE(saved.size(), QSize(200, 100));
        // PNG keeps every pixel exactly, so the file can be compared with the area without a
        // tolerance.
        QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32), shown(a.area));
        QCOMPARE(filters, QStringList({"Pictures (*.png *.jpg *.jpeg *.bmp)"}));
        QVERIFY2(QRegularExpression("/EditedScreenShot_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$")
                     .match(proposed).hasMatch(),
                 qPrintable(proposed));
        QCOMPARE(QDir(App::instance()->lastSaveFolder()), QDir(dir.path()));

        // The next save starts where this one went.
        proposed.clear();
        answerSaveDialog(dir.filePath("second.png"), false, &proposed);
        a.area.slotSave();
        // Only the folders are compared, because the proposed name contains the time and differs
        // from one save to the next.
        QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(path).absolutePath());

        // Any drawing makes the picture unsaved again.
        drag(a.area, {20, 80}, {180, 80});
        QVERIFY(a.area.isModified());
    }

    // A note still open when the user saves goes into the file as typed,
    // and nothing of its editor (box, buttons, frame) does.
    void saveCommitsAnOpenNoteAndNoWidget()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        a.area.slotSetColor(Qt::red);
        drag(a.area, {10, 10}, {150, 90});
        QTest::keyClicks(a.note()->textEdit(), "WWW WWW");
        QSignalSpy changed(&a.area, &ImageNoteWorkArea::changed);

        QTemporaryDir dir;
        const QString path = dir.filePath("note.png");
        answerSaveDialog(path, false);
        a.area.slotSave();
        const QImage saved = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(saved.size(), QSize(200, 100));
        QVERIFY(a.note()->isHidden());
        QVERIFY(!a.area.isModified());
        QVERIFY(changed.count() >= 1);

        // Every pixel is the white picture or the red text over it: no grey
        // box, no coloured buttons, no dashed frame.
        const QVector<QPoint> painted = nonWhite(saved);
        QVERIFY2(painted.size() > 30, qPrintable(QString::number(painted.size())));
        const QRect box = QRect(QPoint(10, 10), QPoint(150, 90)).adjusted(3, 3, 0, 0);
        for (const QPoint p : painted) {
            const QColor c = saved.pixelColor(p);
            // The red text over white gives a full red channel and equal green and blue. A grey
            // box or frame lowers red, and a coloured button would separate green from blue.
            QVERIFY2(box.contains(p) && c.red() == 255 && c.green() == c.blue(),
                     qPrintable(QString("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(describe(c))));
        }
        // What was saved is what the area now shows: the note in the
        // drawing, taken back by one Undo.
        QCOMPARE(saved, shown(a.area));
        a.area.slotUndo();
        QVERIFY(nonWhite(shown(a.area)).isEmpty());
    }

    void failedSaveKeepsChangesUnsaved()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetColor(Qt::red);
        drag(a.area, {20, 50}, {180, 50});

        QTemporaryDir dir;
        const QString earlier = dir.filePath("earlier.png");
        answerSaveDialog(earlier, false);
        a.area.slotSave();
        QVERIFY(!a.area.isModified());
        const QByteArray earlierBytes = [&] { QFile f(earlier); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(!earlierBytes.isEmpty());

        drag(a.area, {20, 80}, {180, 80});
        const QString inTheWay = dir.filePath("taken.png");
        // A folder already has the name the picture is to get, so the save must fail. The answer
        // is forced because the dialog itself would only step into the folder.
        QVERIFY(QDir().mkpath(inTheWay));
        answerSaveDialog(inTheWay, true);
        QString message;
        readMessage(&message);
        a.area.slotSave();

        QCOMPARE(message, QString("The screenshot could not be saved: a folder has that name."));
        QVERIFY(a.area.isModified());
        QVERIFY(QFileInfo(inTheWay).isDir());
        // The failed attempt must leave nothing behind, neither inside the folder nor beside it,
        // and the file from the first save must keep its bytes.
        QVERIFY(QDir(inTheWay).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"earlier.png"}));
        QFile f(earlier);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlierBytes);
        // The folder is still remembered for the next try.
        QCOMPARE(QDir(App::instance()->lastSaveFolder()), QDir(dir.path()));
    }

    void unwritablePictureLeavesAnEarlierFileAlone()
    {
        // Without a picture and with no room there is nothing a PNG could
        // hold: the file opens but the picture cannot be written.
        QWidget host;
        host.resize(100, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // As a child the area can really be 0 by 0, which a window of its own might not be
        // allowed. It is never given a picture, and the host deletes it.
        auto* area = new ImageNoteWorkArea(&host);
        area->resize(0, 0);
        QTemporaryDir dir;
        const QString path = dir.filePath("earlier.png");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier picture");
        earlier.close();

        answerSaveDialog(path, true);
        QString message;
        readMessage(&message);
        area->slotSave();
        // Only the beginning is fixed here; the reason that follows depends on what went wrong
        // while writing.
        QVERIFY2(message.startsWith("The screenshot could not be saved: "), qPrintable(message));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier picture"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"earlier.png"}));
    }

    // A full disk: the user is told why, the changes stay unsaved, and the
    // file saved over keeps its bytes.
    void fullDeviceKeepsEarlierFileAndSaysWhy()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(10);
        drag(a.area, {20, 50}, {180, 50});
        QTemporaryDir dir;
        const QString path = dir.filePath("earlier.png");
        const QByteArray earlier = "the earlier picture, 65 bytes long...............................";
        {
            // The block closes the file before the save, so its bytes are on disk by the time the
            // limit below applies.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        answerSaveDialog(path, true);
        QString message;
        QPointer<QTimer> driver = readMessage(&message);
        {
            // The limit lasts only for this block, so that the checks and the removal of the
            // temporary folder run without it. The expected reason is the system's text for a file
            // that grows too large.
            FullDevice full(64);
            a.area.slotSave();
        }
        // If no message came, the driver is still waiting with a pointer to the local string and
        // has to go first. If it has finished and deleted itself, the QPointer is null and the
        // delete does nothing.
        delete driver.data();
        QCOMPARE(message, "The screenshot could not be saved: " + MTools::FileSaver::reasonForError(EFBIG) + ".");
        QVERIFY(a.area.isModified());
        QCOMPARE(contentOf(path), earlier);
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"earlier.png"}));
    }

    // Only what the user did counts as unsaved: a picture as it arrived, a
    // note placed and cancelled or an Undo with nothing to undo do not.
    void onlyTheUsersChangesAreUnsaved_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("modified");
        QTest::newRow("picture as it arrived") << "" << false;
        QTest::newRow("undo with nothing to undo") << "undo" << false;
        QTest::newRow("a line") << "line" << true;
        QTest::newRow("a line, saved") << "line save" << false;
        // Saved means that the file matches what is shown, so an undo after a save makes the
        // picture unsaved again even though it goes back to the beginning. The next row shows the
        // same for a redo.
        QTest::newRow("a line, saved, taken back") << "line save undo" << true;
        QTest::newRow("a line, taken back, saved, done again") << "line undo save redo" << true;
        QTest::newRow("note placed and cancelled") << "note cancel" << false;
        QTest::newRow("note accepted empty") << "note accept" << false;
        QTest::newRow("note typed and accepted") << "note type accept" << true;
        QTest::newRow("a line, then a new picture") << "line picture" << false;
    }
    void onlyTheUsersChangesAreUnsaved()
    {
        QFETCH(QString, steps);
        QFETCH(bool, modified);
        Area a;
        QTemporaryDir dir;
        // Each row is a small script whose words are carried out in order. Skipping empty parts
        // makes an empty string a script without steps.
        for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
            if (step == "line") {
                a.area.slotSetMode(ImageNoteWorkArea::Line);
                drag(a.area, {20, 50}, {180, 50});
            } else if (step == "undo") {
                a.area.slotUndo();
            } else if (step == "redo") {
                a.area.slotRedo();
            } else if (step == "save") {
                answerSaveDialog(dir.filePath("saved.png"), true);
                a.area.slotSave();
                // Checked in the middle of the script, so that an unsaved state at the end can
                // only come from the steps after the save.
                QVERIFY(!a.area.isModified());
            } else if (step == "note") {
                a.area.slotSetMode(ImageNoteWorkArea::Text);
                drag(a.area, {20, 20}, {20, 20});
            } else if (step == "type") {
                QTest::keyClicks(a.note()->textEdit(), "note");
            } else if (step == "accept" || step == "cancel") {
                a.note()->findChild<QPushButton*>(step == "accept" ? "NoteEditWidgetAccept"
                                                                   : "NoteEditWidgetReject")->click();
            } else if (step == "picture") {
                a.area.slotSetPixmap(whitePicture());
            }
        }
        QCOMPARE(a.area.isModified(), modified);
    }

    // Choosing another tool ends an open note as typed; its box must not
    // stay over the picture and take the next drag.
    void anotherToolCommitsTheOpenNote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("typed") << "WWW WWW";
        QTest::newRow("empty") << "";
    }
    void anotherToolCommitsTheOpenNote()
    {
        QFETCH(QString, text);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        a.area.slotSetColor(Qt::red);
        drag(a.area, {10, 10}, {150, 90});
        QTest::keyClicks(a.note()->textEdit(), text);
        a.area.slotSetMode(ImageNoteWorkArea::Rectangle);

        QVERIFY(a.note()->isHidden());
        QVERIFY(a.note()->textEdit()->toPlainText().isEmpty());
        // A real press goes to the topmost child under it. This point lies inside the former box,
        // so finding no child there shows that the next drag would reach the area, which send()
        // alone could not tell.
        QVERIFY(!a.area.childAt(60, 40));
        const QVector<QPoint> painted = nonWhite(shown(a.area));
        // Both rows are covered by one comparison: typed text must leave pixels and an empty note
        // none.
        QCOMPARE(painted.size() > 30, !text.isEmpty());
        for (const QPoint p : painted)
            QVERIFY(QRect(QPoint(13, 13), QPoint(150, 90)).contains(p));
        QCOMPARE(a.area.isModified(), !text.isEmpty());
    }

    // The highlighter's stroke is one translucent shape: where its pieces
    // meet or cross it is no darker than anywhere else.
    void highlighterStrokeIsEvenlyTranslucent_data()
    {
        QTest::addColumn<QVector<QPoint>>("path");
        QTest::addColumn<QVector<QPoint>>("probes");
        QVector<QPoint> steps;
        for (int x = 20; x <= 180; x += 4)
            steps << QPoint(x, 50);
        QTest::newRow("many short pieces") << steps << QVector<QPoint>{{22, 50}, {60, 50}, {62, 50}, {100, 47}, {178, 53}};
        // The way back covers x = 100 to 180 a second time, so (140, 50) and (170, 50) are passed
        // twice and (60, 50) only once; all three must look alike.
        QTest::newRow("back over itself") << QVector<QPoint>{{20, 50}, {180, 50}, {100, 50}}
                                          << QVector<QPoint>{{60, 50}, {140, 50}, {170, 50}};
        QTest::newRow("crossing") << QVector<QPoint>{{20, 20}, {180, 80}, {180, 20}, {20, 80}}
                                  << QVector<QPoint>{{100, 50}, {40, 27}, {176, 50}};
        // The mark is 16 px wide around (100, 50). The probe (94, 44) is about 8.5 px from the
        // centre, outside a circle of radius 8, so only a square reaches it.
        QTest::newRow("a click leaves a square") << QVector<QPoint>{{100, 50}}
                                                 << QVector<QPoint>{{100, 50}, {94, 44}, {105, 55}};
    }
    void highlighterStrokeIsEvenlyTranslucent()
    {
        QFETCH(QVector<QPoint>, path);
        QFETCH(QVector<QPoint>, probes);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Highlighter);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(2);
        // The preview shows what the stroke will be: look before the release,
        // in the paint that follows a move.
        press(a.area, path.first());
        for (int i = 1; i < path.size(); ++i)
            moveTo(a.area, path.at(i));
        // Repeats the last point without the repaint send() would add, leaving the painting to
        // grab() below. The extra piece has no length and must not darken the stroke.
        QMouseEvent still(QEvent::MouseMove, path.last(), a.area.mapToGlobal(path.last()), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&a.area, &still);
        // grab() renders the widget with its preview, which shown() would leave out.
        const QImage preview = a.area.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        release(a.area, path.last());
        const QImage image = shown(a.area);
        // One layer of red at a tenth over white.
        const QColor once(255, 230, 230);
        for (const QImage& drawn : {preview, image}) {
            for (const QPoint p : probes) {
                const QColor c = drawn.pixelColor(p);
                QVERIFY2(near(c, once, 2), qPrintable(QString("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(describe(c))));
            }
        }
    }

    // The note's box is translucent; whatever the picture under it, the
    // text colour reads on it.
    void noteBoxContrastsWithTheText_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("ground");
        const QList<QPair<QString, QColor>> colours = {
            {"yellow (the start colour)", Qt::yellow}, {"white", Qt::white}, {"black", Qt::black},
            {"navy", QColor(0, 0, 128)}, {"light green", QColor(192, 255, 192)}};
        for (const auto& colour : colours)
            for (const QColor& ground : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)})
                QTest::newRow(qPrintable(colour.first + " over " + ground.name())) << colour.second << ground;
    }
    void noteBoxContrastsWithTheText()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, ground);
        // Larger than usual so that the whole box, 220 by 90 from (20, 20), lies over the ground
        // colour being tested.
        QPixmap picture(300, 150);
        picture.fill(ground);
        Area a(picture);
        a.area.slotSetColor(colour);
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        drag(a.area, {20, 20}, {20, 20});
        QVERIFY(a.note()->isVisible());
        // An empty spot of the text field, inside the box.
        const QImage face = a.area.grab(QRect(20, 20, 220, 90)).toImage();
        const QColor box = face.pixelColor(150, 30);
        const double ratio = contrastRatio(colour, box);
        // 4.5 is the usual minimum contrast for normal text in accessibility guidelines.
        QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 on %2: %3").arg(colour.name(), box.name()).arg(ratio)));
    }

    // The file holds the format its name says; a name without a suffix of
    // a written format gets ".png" rather than a picture its name hides.
    void saveWritesTheFormatItsNameSays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "a.png" << "a.png" << QByteArray("png");
        QTest::newRow("jpg") << "a.jpg" << "a.jpg" << QByteArray("jpeg");
        QTest::newRow("JPEG in capitals") << "a.JPEG" << "a.JPEG" << QByteArray("jpeg");
        QTest::newRow("bmp") << "a.bmp" << "a.bmp" << QByteArray("bmp");
        QTest::newRow("no suffix") << "holiday" << "holiday.png" << QByteArray("png");
        // The suffix is appended and not exchanged, so the typed name stays recognisable. In the
        // next row only the part after the last dot counts as a suffix, and "holiday" is not a
        // picture format.
        QTest::newRow("unknown suffix") << "notes.txt" << "notes.txt.png" << QByteArray("png");
        QTest::newRow("dotted name") << "2024.08.holiday" << "2024.08.holiday.png" << QByteArray("png");
    }
    void saveWritesTheFormatItsNameSays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        a.area.slotSetColor(Qt::red);
        a.area.slotSetThikness(10);
        drag(a.area, {20, 50}, {180, 50});
        QTemporaryDir dir;
        answerSaveDialog(dir.filePath(typed), false);
        a.area.slotSave();
        // The folder must hold this one file, so nothing is left under the name as typed or under
        // a temporary one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QImageReader reader(dir.filePath(written));
        // By the content, not the name.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(200, 100));
        // The generous tolerance is for JPEG, which does not keep colours exactly.
        QVERIFY(near(saved.pixelColor(100, 50), Qt::red, 40));
        QVERIFY(near(saved.pixelColor(100, 90), Qt::white, 40));
        QVERIFY(!a.area.isModified());
        QCOMPARE(a.area.fileName(), dir.filePath(written));
    }

    // With the suffix added, the file to be replaced is not the one the
    // dialog asked about: the area asks, and No leaves it alone.
    void addedSuffixAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no") << "No";
        QTest::newRow("yes") << "Yes";
    }
    void addedSuffixAsksBeforeReplacing()
    {
        QFETCH(QString, answer);
        QTemporaryDir dir;
        const QString existing = dir.filePath("holiday.png");
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        drag(a.area, {20, 50}, {180, 50});
        QString question;
        // The save dialog first, then the question.
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The name without its suffix does not exist, so the dialog has nothing to ask about.
            // Only after the area has added ".png" does it meet the existing file.
            dialog->selectFile(dir.filePath("holiday"));
            // Set up from inside the first answer and before the dialog is finished, because the
            // question appears while slotSave() is still running. The references to local
            // variables hold because slotSave() returns only after both have been answered.
            whenModal(
                [&](QWidget* box) {
                    QVERIFY(qobject_cast<QMWidgets::MMessageBox*>(box));
                    for (QLabel* label : box->findChildren<QLabel*>())
                        if (!label->text().isEmpty())
                            question = label->text();
                    for (QPushButton* button : box->findChildren<QPushButton*>())
                        if (button->text() == answer)
                            button->click();
                },
                dialog);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        a.area.slotSave();
        QVERIFY2(question.contains("already exists"), qPrintable(question));
        if (answer == "No") {
            QCOMPARE(contentOf(existing), QByteArray("earlier"));
            QVERIFY(a.area.isModified());
        } else {
            // The earlier content was plain text, so a recognised PNG proves that the file was
            // replaced.
            QCOMPARE(QImageReader(existing).format(), QByteArray("png"));
            QVERIFY(!a.area.isModified());
        }
    }

    void cancelledSaveChangesNothing()
    {
        Area a;
        a.area.slotSetMode(ImageNoteWorkArea::Line);
        drag(a.area, {20, 50}, {180, 50});
        // A note left open stays open for more typing.
        a.area.slotSetMode(ImageNoteWorkArea::Text);
        // With a note open, the save may commit it only once a file has been chosen. Committing
        // before the dialog would close the editor even when the user cancels.
        drag(a.area, {20, 20}, {20, 20});
        a.note()->textEdit()->setPlainText("still typing");
        const QString before = App::instance()->lastSaveFolder();
        whenModal([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                dialog->reject();
        });
        a.area.slotSave();
        QVERIFY(a.area.isModified());
        QVERIFY(a.note()->isVisible());
        QCOMPARE(a.note()->textEdit()->toPlainText(), QString("still typing"));
        // A cancelled dialog must not move the starting folder of the next save either.
        QCOMPARE(App::instance()->lastSaveFolder(), before);
    }
};

// The test class is declared in a source file, so the code generated for its Q_OBJECT macro has to
// be included after it, which the last line does. Without that the slots could not be found or
// run.
STRUMVALE_APP_TEST_MAIN(tst_ImageNoteWorkArea)
#include "tst_ImageNoteWorkArea.moc"
