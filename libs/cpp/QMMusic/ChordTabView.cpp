#include "ChordTabView.h"

#include <QPainter>

namespace QMMusic {

ChordTabView::ChordTabView(QWidget* parent)
    : ChordBaseView(parent)
{
}

void ChordTabView::paintEvent(QPaintEvent* event)
{
    ChordBaseView::paintEvent(event);
    QPainter painter(this);
    if (instrumentId == QLatin1String("piano"))
        drawPianoChord(&painter);
    else
        drawStringChord(&painter);
}

void ChordTabView::drawStringChord(QPainter* painter)
{
    const int w = width();
    const int h = height();
    const int n = fingering.size();
    const int a = h / 7;
    const int s = (h - 10) / (n + 1);

    QFont textFont;
    if (!beginStringChord(painter, &textFont))
        return;

    textFont.setPixelSize(fontPixels(a + n / 4));
    painter->setFont(textFont);
    painter->drawText(QRect(40, 15 + s, w - 80, (n - 1) * s), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("T\nA\nB"));

    textFont.setPixelSize(fontPixels(a));
    painter->setFont(textFont);
    for (int k = 1; k <= n; ++k) {
        const int y = 15 + k * s;
        painter->drawLine(40, y, w - 40, y);
        // The top line shows the last string of the fingering.
        const int value = fingering.at(n - k);
        if (value >= 0)
            painter->drawText(QPoint(w / 2, y + a / 2 - 1), QString::number(value));
    }

    painter->drawLine(40, 15 + s, 40, 15 + n * s);
    painter->drawLine(44, 15 + s, 44, 15 + n * s);
}

void ChordTabView::drawPianoChord(QPainter* painter)
{
    drawPianoPicture(painter, "b_");
}

} // namespace QMMusic
