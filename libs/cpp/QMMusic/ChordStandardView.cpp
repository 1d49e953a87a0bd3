#include "ChordStandardView.h"

#include <QFontMetrics>
#include <QPainter>

namespace QMMusic {

ChordStandardView::ChordStandardView(QWidget* parent)
    : ChordBaseView(parent)
{
}

void ChordStandardView::paintEvent(QPaintEvent* event)
{
    ChordBaseView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (instrumentId == QLatin1String("piano"))
        drawPianoChord(&painter);
    else
        drawStringChord(&painter);
}

void ChordStandardView::drawStringChord(QPainter* painter)
{
    const int w = width();
    const int h = height();
    const int n = fingering.size();
    const int a = h / 7;
    const int s = (h - 10) / (n + 1);

    QFont textFont;
    if (!beginStringChord(painter, &textFont))
        return;

    for (int k = 1; k <= n; ++k)
        painter->drawLine(30, 10 + k * s, w - 30, 10 + k * s);

    const bool bass2 = instrumentId == QLatin1String("bass2");
    const int fretLines = bass2 ? 9 : 7;
    // The banjo's short fifth string (the lowest line) carries no frets.
    const int shortString = instrumentId == QLatin1String("banjo") ? 1 : 0;
    const int d = (w - 60) / (fretLines - 1);
    const int yTop = 10 + s;
    const int yBottom = 10 + (n - shortString) * s;
    // The fret before the first space drawn: 0, the nut, unless a fretted
    // string lies outside the spaces drawn from there (4 on bass2, whose
    // chords lie higher up); then the diagram starts at the lowest fretted
    // string, without the nut, its numbers telling where.
    int firstFret = bass2 ? 4 : 0;
    int lowestFret = 0;
    bool outside = false;
    for (const int value : fingering) {
        if (value <= 0)
            continue;
        lowestFret = lowestFret > 0 ? qMin(lowestFret, value) : value;
        outside = outside || value <= firstFret || value > firstFret + fretLines - 1;
    }
    if (outside)
        firstFret = lowestFret - 1;
    const int pen = qMax(1, h / 50);

    for (int i = 0; i < fretLines; ++i) {
        const int x = 30 + i * d;
        painter->drawLine(x, yTop, x, yBottom);
    }

    // The fret numbers, centred under their fret spaces in the room below
    // the lowest line (the banjo's fifth string too), as large as lets the
    // widest of them keep clear of its neighbours and all of them clear of
    // the lowest line and the view's edge.
    const int lowest = 10 + n * s + (pen + 1) / 2;
    const int room = h - lowest;
    const QString widest = QString::number(fretLines - 1 + firstFret);
    textFont.setPixelSize(fittedFontPixels(textFont, a - 2, [&](const QFontMetrics& metrics) {
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("0123456789"));
        return metrics.horizontalAdvance(widest) <= d - qMax(4, d / 5) && ink.height() + 4 <= room;
    }));
    painter->setFont(textFont);
    {
        const QFontMetrics metrics(textFont);
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("0123456789"));
        const int baseline = lowest + (room - ink.height()) / 2 - ink.top();
        for (int i = 1; i < fretLines; ++i) {
            const QString number = QString::number(i + firstFret);
            const int middle = 30 + i * d - d / 2;
            painter->drawText(QPoint(middle - metrics.horizontalAdvance(number) / 2, baseline), number);
        }
    }

    // Markers as large as a tenth of the view, but never touching the
    // marker of the next string.
    const int markerSize = qMax(0, qMin(h / 10, s - pen - qMax(3, s / 4)));
    for (int j = 0; j < n; ++j) {
        const int value = fingering.at(j);
        const int y = 10 + (n - j) * s - markerSize / 2;
        painter->save();
        if (value > 0) {
            const int x = 30 + (value - firstFret) * d - d / 2 - markerSize / 2;
            painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
            painter->drawEllipse(QRect(x, y, markerSize, markerSize));
        } else {
            const int x = 30 - markerSize - h / 40;
            if (value == 0) {
                painter->drawEllipse(QRect(x, y, markerSize, markerSize));
            } else {
                painter->drawLine(x, y, x + markerSize - 1, y + markerSize - 1);
                painter->drawLine(x + markerSize - 1, y, x, y + markerSize - 1);
            }
        }
        painter->restore();
    }

    if (firstFret == 0) {
        painter->setPen(QPen(Qt::black, h / 20, Qt::SolidLine));
        painter->drawLine(30, yTop, 30, yBottom);
    }
}

void ChordStandardView::drawPianoChord(QPainter* painter)
{
    drawPianoPicture(painter, "a_");
}

} // namespace QMMusic
