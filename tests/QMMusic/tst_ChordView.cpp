/*
 * Builds a chord page and checks what it shows: where the options and the three drawings stand,
 * that instrument and chord reach each drawing, that the play click is passed on, and that the
 * instrument's picture is really drawn. Each test makes its own ChordView and finds the children
 * by object name or class, so a renamed child fails at run time, not when compiling. Geometry,
 * paints and pixels are read after the window is exposed. The application-wide style sheet is the
 * one state shared between rows, so the picture test clears it before it checks anything that
 * could end the test.
 */
#include "PaintCounter.h"
#include "AppTestMain.h"

#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/ChordStandardView.h>
#include <QMMusic/ChordTabView.h>
#include <QMMusic/ChordView.h>
#include <QMMusic/AppStyleSheet.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using QMMusic::ChordView;

namespace {


} // namespace

class tst_ChordView : public QObject
{
    Q_OBJECT
private slots:
    void framesTheThreeDrawings();
    void instrumentAndChordReachEveryDrawing();
    void playButtonIsRelayed();
    void instrumentPictureShowsUnderPlay_data();
    void instrumentPictureShowsUnderPlay();
};

void tst_ChordView::framesTheThreeDrawings()
{
    ChordView view;
    QCOMPARE(view.objectName(), QString("ChordView"));
    // Never laid out smaller than 150 x 150.
    {
        // The host asks for 40 x 40, well below the view's minimum, so only a minimum kept by the
        // view itself can hold it at 150. The host owns the view through its layout and deletes it
        // at the end of this block.
        QWidget host;
        auto* hostLayout = new QVBoxLayout(&host);
        auto* held = new ChordView;
        hostLayout->addWidget(held);
        host.resize(40, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY2(held->width() >= 150 && held->height() >= 150,
                 qPrintable(QString("%1 x %2").arg(held->width()).arg(held->height())));
    }
    auto* options = view.findChild<QFrame*>("ViewOptionsFrame");
    auto* play = view.findChild<QPushButton*>("PlayButton");
    auto* diagram = view.findChild<QMMusic::ChordStandardView*>();
    auto* tablature = view.findChild<QMMusic::ChordTabView*>();
    auto* photo = view.findChild<QMMusic::ChordPhotoView*>();
    QVERIFY(options && play && diagram && tablature && photo);
    QVERIFY(play->text().isEmpty());
    QCOMPARE(play->parentWidget(), options);
    // The offscreen test screen is not small.
    QCOMPARE(options->maximumWidth(), 64);

    view.resize(480, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Left to right: options, diagram over tablature, photograph.
    QVERIFY(options->geometry().right() < diagram->geometry().left());
    // QRect's right() and bottom() name the last pixel inside, so the strict comparisons pass for
    // neighbours that touch and fail on an overlap of one pixel.
    QCOMPARE(tablature->geometry().left(), diagram->geometry().left());
    QVERIFY(diagram->geometry().bottom() < tablature->geometry().top());
    QVERIFY(diagram->geometry().right() < photo->geometry().left());
}

void tst_ChordView::instrumentAndChordReachEveryDrawing()
{
    ChordView view;
    view.setInstrument("banjo");
    auto* label = view.findChild<QFrame*>("InstrumentLabel_banjo");
    QVERIFY(label);
    // Equal minimum and maximum pin the label, so the layout can neither stretch nor squeeze it.
    QCOMPARE(label->minimumSize(), QSize(40, 105));
    QCOMPARE(label->maximumSize(), QSize(40, 105));
    QCOMPARE(label->parentWidget(), view.findChild<QFrame*>("ViewOptionsFrame"));

    const QList<QMMusic::ChordBaseView*> drawings = view.findChildren<QMMusic::ChordBaseView*>();
    QCOMPARE(drawings.size(), 3);
    QVector<PaintCounter*> counters;
    for (QMMusic::ChordBaseView* drawing : drawings) {
        QCOMPARE(drawing->currentInstrument(), QString("banjo"));
        // The list holds the counters until qDeleteAll at the end. Qt forgets a deleted event
        // filter by itself, so the drawings may outlive them.
        counters << new PaintCounter;
        drawing->installEventFilter(counters.last());
    }

    view.resize(480, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Paints caused by showing the window are drained here, before the counts go back to zero, so
    // that only the chord changes are counted.
    QCoreApplication::processEvents();
    for (PaintCounter* counter : counters)
        counter->paints = 0;

    // Two chords in one turn of the event loop repaint each drawing once.
    view.setChord(5, {-1, 2, 2, 1, 4}, "Am6");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    // The values must be those of the second chord at once, before any event is handled; only the
    // painting waits.
    for (QMMusic::ChordBaseView* drawing : drawings) {
        QCOMPARE(drawing->currentIndex(), 0);
        QCOMPARE(drawing->currentName(), QString("A"));
        QCOMPARE(drawing->currentFingering(), QVector<int>({-1, 2, 2, 2, 2}));
    }
    for (PaintCounter* counter : counters)
        QTRY_COMPARE(counter->paints, 1);
    // QTRY_COMPARE stops as soon as a count reaches 1. Another turn of the event loop gives a
    // surplus repaint the chance to show up in the second comparison.
    QCoreApplication::processEvents();
    for (PaintCounter* counter : counters)
        QCOMPARE(counter->paints, 1);
    qDeleteAll(counters);
}

void tst_ChordView::playButtonIsRelayed()
{
    ChordView view;
    QSignalSpy spy(&view, &ChordView::play);
    auto* play = view.findChild<QPushButton*>("PlayButton");
    // One click comes as mouse events, the other as a direct call; each must give one signal.
    QTest::mouseClick(play, Qt::LeftButton);
    play->click();
    QCOMPARE(spy.count(), 2);
}

// The instrument's picture stands under the play button as the style sheet
// draws it, whole: the label shows the picture, not an empty frame, also
// where the sheet comes after the page was built, as the program applies it.
void tst_ChordView::instrumentPictureShowsUnderPlay_data()
{
    QTest::addColumn<bool>("sheetFirst");
    QTest::addColumn<bool>("sizedFirst");
    QTest::newRow("sheet before the view") << true << false;
    // Asking for the size first lets the layout cache its sizes while there is no label yet; the
    // label added later must still get its room.
    QTest::newRow("sheet before, sized before the instrument is set") << true << true;
    QTest::newRow("sheet after the view is shown") << false << false;
}

void tst_ChordView::instrumentPictureShowsUnderPlay()
{
    QFETCH(bool, sheetFirst);
    QFETCH(bool, sizedFirst);
    if (sheetFirst)
        QMMusic::applyAppStyleSheet();
    ChordView view;
    // As a scroll area asks the sizes of the page it takes.
    if (sizedFirst)
        QVERIFY(view.minimumSizeHint().isValid());
    view.setInstrument("banjo");
    view.resize(400, 220);
    view.show();
    // Kept for later instead of checked here: a failing QVERIFY returns at once and would leave
    // the sheet on for the next row.
    const bool exposed = QTest::qWaitForWindowExposed(&view);
    if (!sheetFirst)
        QMMusic::applyAppStyleSheet();
    QCoreApplication::processEvents();
    auto* label = view.findChild<QFrame*>("InstrumentLabel_banjo");
    const QImage shown = label ? label->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    qApp->setStyleSheet(QString());
    QVERIFY(exposed);
    QVERIFY(label && label->isVisible());
    QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
    const QImage picture = QImage(":/banjo.png").scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!picture.isNull());
    // Holds at a device pixel ratio of 1, since grab() renders device pixels and label->size()
    // counts logical ones.
    QCOMPARE(shown.size(), picture.size());
    // Compared where the picture is opaque: its transparent corners show the
    // panel behind it.
    const QImage alpha = QImage(":/banjo.png").scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 difference = 0;
    int counted = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha comes from the unconverted copy, because RGB32 carries none.
            if (qAlpha(alpha.pixel(x, y)) < 250)
                continue;
            const QRgb a = shown.pixel(x, y);
            const QRgb b = picture.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            ++counted;
        }
    }
    // Of 40 x 105 = 4200 pixels more than 1400 must count. This also keeps the division below from
    // meeting a zero.
    QVERIFY(counted > picture.width() * picture.height() / 3);
    // The mean is over the sum of three channels: 8 off in each gives 24 and passes, 12 off in
    // each gives 36 and fails.
    QVERIFY2(difference / counted < 30, qPrintable(QString::number(double(difference) / counted)));
}

STRUMVALE_APP_TEST_MAIN(tst_ChordView)
#include "tst_ChordView.moc"
