/*
 * Checks what the chord views share: the chord they hold, when a mouse move turns into a drag, the
 * picture a drag carries, and how piano key flags fold into a pattern of twelve. Mouse events are
 * sent straight to a view whose startDrag merely counts, so the decision to drag is tested apart
 * from the picture, which is asked for through createDragMimeData. Each test builds its own view,
 * so no state passes from one to the next.
 */
#include "AppTestMain.h"
#include "ChordPixels.h"

#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/ChordStandardView.h>

#include <QMimeData>
#include <QMouseEvent>

using QMMusic::ChordBaseView;

namespace {

// Counts drags instead of running one, which would need a window system.
class DragProbe : public QMMusic::ChordStandardView
{
public:
    // Calls of startDrag since the view was built; a test sends one move, so it ends at 0 or 1.
    int drags = 0;

protected:
    void startDrag() override { ++drags; }
};

// `button` is the one that changed and `buttons` those held, so a move passes no button but still
// names the held ones. The event is handled before the call returns, and the drag count can be
// read straight after.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class tst_ChordBaseView : public QObject
{
    Q_OBJECT
private slots:
    void holdsTheChordAndTheToolTip();
    void dragStartsBeyondTheStartDistance_data();
    void dragStartsBeyondTheStartDistance();
    void dragCarriesTheDrawingAtWidgetSize_data();
    void dragCarriesTheDrawingAtWidgetSize();
    void pianoKeyPattern_data();
    void pianoKeyPattern();
};

void tst_ChordBaseView::holdsTheChordAndTheToolTip()
{
    QMMusic::ChordStandardView view;
    // Index 0 is also a valid chord index, so the index alone does not tell an unset view from one
    // showing chord 0.
    QCOMPARE(view.currentIndex(), 0);
    QVERIFY(view.currentName().isEmpty());
    QVERIFY(view.currentFingering().isEmpty());
    QVERIFY(view.currentInstrument().isEmpty());
    QCOMPARE(view.toolTip(), QString("Drag&Drop this picture to any editor"));

    QVector<int> fingering = {-1, 2, 2, 2, 2};
    view.setInstrument("banjo");
    view.setChord(3, fingering, "Adim");
    fingering[1] = 7; // the view keeps its own copy
    QCOMPARE(view.currentIndex(), 3);
    QCOMPARE(view.currentName(), QString("Adim"));
    QCOMPARE(view.currentFingering(), QVector<int>({-1, 2, 2, 2, 2}));
    // Setting the chord leaves the instrument set before it in place.
    QCOMPARE(view.currentInstrument(), QString("banjo"));
}

void tst_ChordBaseView::dragStartsBeyondTheStartDistance_data()
{
    // The distance is a setting of the platform, so the rows are built from it and not from a
    // fixed number.
    const int limit = QApplication::startDragDistance();
    QTest::addColumn<QPoint>("leftPress");
    QTest::addColumn<QPoint>("rightPress");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<int>("drags");
    // Stands for no right press: the test sends one just when x is not negative.
    const QPoint none(-1, -1);
    // The move must exceed the distance. With a distance of 10, a move to (20, 10) has length 10
    // and starts nothing, while (20, 11) has length 11 and starts a drag.
    QTest::newRow("exactly the distance") << QPoint(10, 10) << none << QPoint(10 + limit, 10)
                                          << Qt::MouseButtons(Qt::LeftButton) << 0;
    QTest::newRow("one pixel more") << QPoint(10, 10) << none << QPoint(10 + limit, 11)
                                    << Qt::MouseButtons(Qt::LeftButton) << 1;
    // With a distance of 10 the move goes to (15, 14): 5 + 6 is 11, enough for a drag, though the
    // straight line is under 8. It also goes up and left, so negative steps must count by their
    // size.
    QTest::newRow("manhattan length") << QPoint(20, 20) << none
                                      << QPoint(20 - limit / 2, 20 - (limit - limit / 2) - 1)
                                      << Qt::MouseButtons(Qt::LeftButton) << 1;
    QTest::newRow("left button not held") << QPoint(10, 10) << none << QPoint(60, 60)
                                          << Qt::MouseButtons(Qt::RightButton) << 0;
    // A right press does not move the point a drag is measured from.
    QTest::newRow("right press ignored") << QPoint(10, 10) << QPoint(80, 80)
                                         << QPoint(80 + 1, 80) << Qt::MouseButtons(Qt::LeftButton) << 1;
}

void tst_ChordBaseView::dragStartsBeyondTheStartDistance()
{
    QFETCH(QPoint, leftPress);
    QFETCH(QPoint, rightPress);
    QFETCH(QPoint, move);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(int, drags);

    DragProbe view;
    view.resize(120, 120);
    sendMouse(&view, QEvent::MouseButtonPress, leftPress, Qt::LeftButton, Qt::LeftButton);
    // In the row with a right press the move to (81, 80) lies 1 from that press but 141 from the
    // left one, so a drag starts only if the left press is the one measured from.
    if (rightPress.x() >= 0)
        sendMouse(&view, QEvent::MouseButtonPress, rightPress, Qt::RightButton,
                  Qt::LeftButton | Qt::RightButton);
    sendMouse(&view, QEvent::MouseMove, move, Qt::NoButton, held);
    QCOMPARE(view.drags, drags);
}

void tst_ChordBaseView::dragCarriesTheDrawingAtWidgetSize_data()
{
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QColor>("background");
    QTest::newRow("diagram") << false << QColor(Qt::white);
    QTest::newRow("photograph") << true << QColor(71, 71, 71);
}

void tst_ChordBaseView::dragCarriesTheDrawingAtWidgetSize()
{
    QFETCH(bool, photo);
    QFETCH(QColor, background);
    // The cast gives both branches of the conditional the same pointer type.
    QScopedPointer<ChordBaseView> view(photo ? static_cast<ChordBaseView*>(new QMMusic::ChordPhotoView)
                                             : new QMMusic::ChordStandardView);
    view->setInstrument("banjo");
    view->setChord(0, {-1, 2, 2, 2, 2}, "A");
    view->resize(230, 170);

    // No QDrag takes the mime data over, so the test owns it and deletes it.
    QScopedPointer<QMimeData> mime(view->createDragMimeData());
    QVERIFY(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    QCOMPARE(image.size(), QSize(230, 170));
    QCOMPARE(image.pixelColor(1, 1), background);
    // Exactly what the view paints at its size.
    const QImage painted = renderWidget(*view, QSize(230, 170));
    // Both pictures are brought to one format first, so the comparison is of colours and not of
    // how they are stored.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), painted.convertToFormat(QImage::Format_RGB32));
}

void tst_ChordBaseView::pianoKeyPattern_data()
{
    QTest::addColumn<QVector<int>>("fingering");
    QTest::addColumn<QString>("pattern");
    // Builds key flags with 0 for a pressed key and -1 for the rest. Keys past the given size are
    // dropped, so a short fingering can be asked for.
    auto keys = [](std::initializer_list<int> pressed, int size = 24) {
        QVector<int> fingering(size, -1);
        for (int key : pressed) {
            if (key < size)
                fingering[key] = 0;
        }
        return fingering;
    };
    QTest::newRow("C E G") << keys({0, 4, 7}) << "0XXX0XX0XXXX";
    // Keys 0 and 12 fold onto place 0 and key 23 onto place 11.
    QTest::newRow("same class in both octaves") << keys({0, 12, 23}) << "0XXXXXXXXXX0";
    QTest::newRow("upper octave only") << keys({13, 16, 20}) << "X0XX0XXX0XXX";
    QTest::newRow("nothing pressed") << keys({}) << "XXXXXXXXXXXX";
    // Fingerings that are not a full piano chord must not be read past their end.
    QTest::newRow("empty") << QVector<int>() << "XXXXXXXXXXXX";
    QTest::newRow("short") << keys({0, 2}, 5) << "0X0XXXXXXXXX";
    // Only a 0 counts as pressed: the frets of 2 read as X, which leaves places 0, 3 and 4.
    QTest::newRow("banjo fingering") << QVector<int>({0, 2, 2, 0, 0}) << "0XX00XXXXXXX";
    // Folded by twelve, keys 24 and 30 would mark places 0 and 6, but the pattern stops after 24
    // keys.
    QTest::newRow("keys past the second octave ignored") << keys({24, 30}, 36) << "XXXXXXXXXXXX";
}

void tst_ChordBaseView::pianoKeyPattern()
{
    QFETCH(QVector<int>, fingering);
    QFETCH(QString, pattern);
    // The free function and the view's own method must give the same pattern for one fingering.
    QCOMPARE(QMMusic::pianoKeyPattern(fingering), pattern);
    QMMusic::ChordStandardView view;
    view.setChord(0, fingering, "C");
    QCOMPARE(view.pianoKeyPattern(), pattern);
}

STRUMVALE_APP_TEST_MAIN(tst_ChordBaseView)
#include "tst_ChordBaseView.moc"
