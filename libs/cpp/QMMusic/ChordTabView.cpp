#include "ChordTabView.h"

#include <QFontMetrics>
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
    const QFont nameFont = textFont;

    for (int k = 1; k <= n; ++k)
        painter->drawLine(40, 15 + k * s, w - 40, 15 + k * s);
    painter->drawLine(40, 15 + s, 40, 15 + n * s);
    painter->drawLine(44, 15 + s, 44, 15 + n * s);

    // As printed tablature has them, the letters and numbers stand on the
    // lines with the lines cut away behind them: no line strikes through.

    // The letters at the right end of the staff, one under the other,
    // centred on it, in a column of their own.
    textFont.setPixelSize(fontPixels(a + n / 4));
    painter->setFont(textFont);
    {
        const QFontMetrics metrics(textFont);
        const int line = metrics.lineSpacing();
        const int block = 2 * line + metrics.height();
        const int top = 15 + s + ((n - 1) * s - block) / 2;
        const QString letters = QStringLiteral("TAB");
        int widest = 0;
        for (const QChar letter : letters)
            widest = qMax(widest, metrics.horizontalAdvance(letter));
        const int pad = qMax(2, metrics.height() / 8);
        const int pen = qMax(1, h / 50);
        // To the lines' very ends, which the pen carries a little further.
        painter->fillRect(QRect(w - 40 - widest - pad, top, widest + pad + pen + 1, block), Qt::white);
        for (int i = 0; i < 3; ++i) {
            const QString letter = letters.mid(i, 1);
            painter->drawText(QPoint(w - 40 - metrics.horizontalAdvance(letter), top + i * line + metrics.ascent()),
                              letter);
        }
    }

    // The fret numbers, in a column under the name: as large as lets
    // neighbouring numbers, the top one and the name's letters, and the
    // bottom one and the view's edge keep clear of each other.
    const QString digits = QStringLiteral("0123456789");
    const int gap = qMax(3, s / 4);
    const int firstLine = 15 + s;
    const int lastLine = 15 + n * s;
    const QFontMetrics nameMetrics(nameFont);
    const int nameBaseline = nameMetrics.ascent();
    textFont.setPixelSize(fittedFontPixels(textFont, a, [&](const QFontMetrics& metrics) {
        const int tall = metrics.tightBoundingRect(digits).height();
        return tall + gap <= s && firstLine - (tall + 1) / 2 >= nameBaseline + 3
            && lastLine + (tall + 1) / 2 <= h - 3;
    }));
    painter->setFont(textFont);
    const QFontMetrics metrics(textFont);
    const QRect digitInk = metrics.tightBoundingRect(digits);
    const int digitTop = firstLine - (digitInk.height() + 1) / 2;

    // A one-digit number begins at the middle, longer ones spread evenly
    // round the same column, moved right past a letter of the name that
    // reaches down into it (the tail of a j or a g).
    int widest = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int value : fingering)
        if (value >= 0)
            widest = qMax(widest, metrics.horizontalAdvance(QString::number(value)));
    int column = w / 2 + metrics.horizontalAdvance(QLatin1Char('0')) / 2;
    const int nameLeft = (w - nameMetrics.horizontalAdvance(chordName)) / 2;
    for (int i = 0; i < chordName.size(); ++i) {
        const QRect glyph = nameMetrics.tightBoundingRect(chordName.mid(i, 1))
                                .translated(nameLeft + nameMetrics.horizontalAdvance(chordName.left(i)), nameBaseline);
        if (glyph.bottom() + 2 >= digitTop && glyph.right() + 3 >= column - widest / 2
            && glyph.left() - 3 <= column + widest / 2)
            column = qMax(column, glyph.right() + 4 + widest / 2);
    }

    const int pad = qMax(2, metrics.height() / 8);
    // The top line shows the last string of the fingering.
    for (int k = 1; k <= n; ++k) {
        const int value = fingering.at(n - k);
        if (value < 0)
            continue;
        const QString text = QString::number(value);
        const int y = 15 + k * s;
        const int x = column - metrics.horizontalAdvance(text) / 2;
        const int baseline = y - (digitInk.top() + digitInk.bottom()) / 2;
        const QRect ink = metrics.tightBoundingRect(text).translated(x, baseline);
        painter->fillRect(ink.adjusted(-pad, -1, pad, 1), Qt::white);
        painter->drawText(QPoint(x, baseline), text);
    }
}

void ChordTabView::drawPianoChord(QPainter* painter)
{
    drawPianoPicture(painter, "b_");
}

} // namespace QMMusic
