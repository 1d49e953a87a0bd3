/*
 * Holds the chord that the drawings show and gives them shared painting helpers and drag-out. A
 * new chord is stored and a repaint scheduled; the view's paint handler reads the stored values. A
 * left press records where a drag may begin, and moving far enough renders the view through that
 * same paint code into an image, which becomes both the drag's data and its preview. Helpers that
 * scale pictures work in device pixels and place the result in logical ones.
 */
#include "ChordBaseView.h"

#include <QMWidgets/App.h>

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace QMMusic {

using QMWidgets::App;

QString pianoKeyPattern(const QVector<int>& fingering)
{
    bool pressed[12] = {};
    for (int octave = 0; octave < 2; ++octave) {
        for (int i = 0; i < 12; ++i) {
            const int key = octave * 12 + i;
            // Both octaves fold onto one set of twelve: keys 0, 4 and 7 give "0XXX0XX0XXXX", and
            // pressing key 16 instead of 4 gives the same. The size test allows a short or empty
            // fingering.
            if (key < fingering.size() && fingering.at(key) == 0)
                pressed[i] = true;
        }
    }
    QString pattern;
    for (bool on : pressed)
        pattern += on ? QLatin1Char('0') : QLatin1Char('X');
    return pattern;
}

ChordBaseView::ChordBaseView(QWidget* parent)
    : QWidget(parent)
{
    setToolTip(tr("Drag&Drop this picture to any editor"));
}

void ChordBaseView::setChord(int index, const QVector<int>& newFingering, const QString& name)
{
    chordIndex = index;
    fingering = newFingering;
    chordName = name;
    update();
}

void ChordBaseView::setInstrument(const QString& id)
{
    instrumentId = id;
}

QString ChordBaseView::pianoKeyPattern() const
{
    return QMMusic::pianoKeyPattern(fingering);
}

void ChordBaseView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressPosition = event->pos();
    QWidget::mousePressEvent(event);
}

void ChordBaseView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 5 down begins a drag, while 5 and 5 does not.
        const int distance = (event->pos() - pressPosition).manhattanLength();
        if (distance > QApplication::startDragDistance())
            startDrag();
    }
    QWidget::mouseMoveEvent(event);
}

void ChordBaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
}

QPixmap ChordBaseView::renderedDrawing()
{
    // A new pixmap has undefined content, so the window background has to be drawn along with the
    // view. The pixmap is sized in logical pixels, whatever the screen's ratio. Rendering runs the
    // paint handler, so this must not be called from within it.
    QPixmap pixmap(size());
    render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pixmap;
}

QMimeData* ChordBaseView::createDragMimeData()
{
    auto* mime = new QMimeData;
    mime->setImageData(renderedDrawing().toImage());
    return mime;
}

void ChordBaseView::startDrag()
{
    QMimeData* mime = createDragMimeData();
    // Read back from the drag data so that the preview shows what will be dropped, without
    // rendering twice.
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data here, so it is not deleted separately.
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(image).scaled(size(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
    drag->exec(Qt::CopyAction);
    // The drag stays a child of the view; release it now that the drop is over.
    drag->deleteLater();
}

void ChordBaseView::drawFittedPicture(QPainter* painter, const QPixmap& picture) const
{
    const int w = width();
    const int h = height();
    if (picture.isNull() || w <= 0 || h <= 0)
        return;
    const qreal ratio = App::devicePixelRatio();
    // Scaling to device pixels keeps the picture sharp on dense screens; drawScaledPicture divides
    // by the same ratio again.
    drawScaledPicture(painter, picture.scaled(int(w * ratio), int(h * ratio), Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation),
                      ratio);
}

void ChordBaseView::drawScaledPicture(QPainter* painter, const QPixmap& scaled, qreal ratio) const
{
    const int w = width();
    const int h = height();
    if (scaled.isNull() || ratio <= 0)
        return;
    // For a view of 200 x 100 at ratio 2, a square picture arrives as 200 x 200 device pixels,
    // measures 100 x 100 logical ones and is placed at (50, 0).
    const qreal pw = scaled.width() / ratio;
    const qreal ph = scaled.height() / ratio;
    const QRect target(int((w - pw) * 0.5), int((h - ph) * 0.5), int(pw), int(ph));
    painter->drawPixmap(target, scaled);
}

bool ChordBaseView::beginStringChord(QPainter* painter, QFont* textFont) const
{
    const int w = width();
    const int h = height();
    *textFont = font();
    // A height of 140 gives a 27 pixel title and a pen 2 wide. Below a height of 50 the pen width
    // is 0, which Qt draws as a one-pixel line.
    textFont->setPixelSize(fontPixels(h / 7 + 7));
    painter->setFont(*textFont);
    painter->setPen(QPen(Qt::black, h / 50, Qt::SolidLine));
    painter->drawText(QRect(0, 0, w, h), Qt::AlignHCenter, chordName);
    // The name is already drawn at this point, so it appears even when the caller stops on false.
    return !fingering.isEmpty();
}

int ChordBaseView::fittedFontPixels(QFont font, int pixels, const std::function<bool(const QFontMetrics&)>& fits)
{
    // Steps down one pixel at a time and returns the first size accepted. Size 1 is returned
    // without asking fits, so a caller cannot take the result as proof of a fit. The font is a
    // copy, and the caller's keeps its size.
    for (int size = fontPixels(pixels); size > 1; --size) {
        font.setPixelSize(size);
        if (fits(QFontMetrics(font)))
            return size;
    }
    return 1;
}

void ChordBaseView::drawPianoPicture(QPainter* painter, const QString& prefix) const
{
    const int w = width();
    const int h = height();
    // The application object must exist here, as it is used without a test. A picture that cannot
    // be loaded is skipped by drawFittedPicture, and the name is still drawn.
    const QString path = ":/" + App::instance()->libraryPath() + "_resources/imgs/Chords/" + prefix
                         + pianoKeyPattern() + ".png";
    drawFittedPicture(painter, QPixmap(path));

    QFont nameFont = font();
    nameFont.setPixelSize(fontPixels(h / 7 + 7));
    painter->setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    const int textWidth = metrics.horizontalAdvance(chordName);
    // Only pen and brush change inside this pair; the font was set before it and so still applies
    // to the name. The box has to come after the picture and before the text.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 220));
    painter->drawRect((w - textWidth) / 2, 0, textWidth, metrics.height());
    painter->restore();

    painter->setPen(QPen(Qt::black, h / 50));
    painter->drawText(QRect(0, 0, w, h), Qt::AlignHCenter, chordName);
}

} // namespace QMMusic
