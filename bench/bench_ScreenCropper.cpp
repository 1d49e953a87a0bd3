// A drag over a 3840 x 2160 desktop picture repaints the cropper on every
// mouse move; this compares one such repaint (selection drawn) with a single
// drawPixmap of the same picture, the least any repaint can cost.
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_ScreenCropper

#include <QMWidgets/_ImageNoteEditor/ScreenCropper.h>
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

namespace {

const QSize kDesktop(3840, 2160);

QPixmap desktopPicture()
{
    QImage image(kDesktop, QImage::Format_RGB32);
    // Each channel wraps at 256, so neighbouring pixels differ: (300, 5) becomes red 44, green 5,
    // blue 41.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return QPixmap::fromImage(image);
}

// Deriving from Base lets the benchmark reach members a caller may not; Base is a template
// parameter, so inherited names need this->.
template <class Base>
class Fed : public Base
{
public:
    explicit Fed(const QPixmap& picture)
    {
        this->setShowMode(2);
        this->m_grab = picture;
        this->resize(kDesktop);
        this->resetDisplay();
        // The press starts the drag at (100, 100) and no release follows, so every later dragTo()
        // continues it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(this, &press);
        this->setUpdatesEnabled(false);
    }
    void dragTo(const QPoint& point)
    {
        // A move has no button of its own, but the held left button must be in the buttons state
        // to count as dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(this, &move);
    }
};

} // namespace

class bench_ScreenCropper : public QObject
{
    Q_OBJECT
    QPixmap m_picture;
    QPixmap m_target;
    // Never reset, so it runs on through repeated iterations and both repaint tests.
    int m_step = 0;

private slots:
    void initTestCase()
    {
        m_picture = desktopPicture();
        m_target = QPixmap(kDesktop);
    }

    void plainBlit()
    {
        QBENCHMARK {
            QPainter painter(&m_target);
            painter.drawPixmap(0, 0, m_picture);
        }
    }

    void cropperRepaint()
    {
        // Built outside QBENCHMARK, which keeps construction and the press out of the timing.
        Fed<QMWidgets::ScreenCropper> cropper(m_picture);
        // x runs through 400 to 599 (step 1 gives 401, step 200 gives 400), so consecutive moves
        // never repeat a position.
        QBENCHMARK {
            cropper.dragTo(QPoint(400 + (++m_step % 200), 300));
            cropper.render(&m_target);
        }
    }

    void measurerRepaint()
    {
        Fed<QMWidgets::ScreenMeasurer> measurer(m_picture);
        QBENCHMARK {
            measurer.dragTo(QPoint(400 + (++m_step % 200), 300));
            measurer.render(&m_target);
        }
    }
};

QTEST_MAIN(bench_ScreenCropper)
#include "bench_ScreenCropper.moc"
