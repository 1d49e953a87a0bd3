#include "NotesLernBar.h"

#include <QLinearGradient>
#include <QPainter>

namespace QMMusic {

NotesLernBar::NotesLernBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("NotesLernBar");
    setFixedHeight(24);
}

void NotesLernBar::setWrong(const int& n) { wrongCount = n; }
void NotesLernBar::setRight(const int& n) { rightCount = n; }
void NotesLernBar::incWrong() { ++wrongCount; }
void NotesLernBar::incRight() { ++rightCount; }

void NotesLernBar::reset()
{
    wrongCount = 0;
    rightCount = 0;
}

int NotesLernBar::wrong() const { return wrongCount; }
int NotesLernBar::right() const { return rightCount; }

void NotesLernBar::paintEvent(QPaintEvent* event)
{
    // Counts come from outside and may be anything a setter was given; a
    // total of zero (or less) has no share to show.
    const qint64 total = qint64(rightCount) + qint64(wrongCount);
    if (total > 0 && rightCount >= 0 && wrongCount >= 0) {
        const float p = float(double(rightCount) * 100.0 / double(total));
        const int w = width();
        const int h = height();
        // Both widths are cut from the unrounded product, so a column at the
        // right end may stay unpainted rather than be claimed by both parts.
        const float split = float(w) * p / 100.0f;
        const int greenWidth = int(split);
        const int redWidth = int(float(w) - split);

        QPainter painter(this);
        painter.setPen(Qt::NoPen);

        QLinearGradient green(0, 0, 0, h);
        green.setColorAt(0.0, QColor(20, 90, 20));
        green.setColorAt(0.5, QColor(90, 220, 90));
        green.setColorAt(1.0, QColor(20, 90, 20));
        painter.setBrush(green);
        painter.drawRect(QRect(0, 0, greenWidth, h));

        QLinearGradient red(0, 0, 0, h);
        red.setColorAt(0.0, QColor(90, 20, 20));
        red.setColorAt(0.5, QColor(220, 90, 90));
        red.setColorAt(1.0, QColor(90, 20, 20));
        painter.setBrush(red);
        painter.drawRect(QRect(greenWidth, 0, redWidth, h));

        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::number(int(p)) + "%");
        painter.end();
    }
    QFrame::paintEvent(event);
}

} // namespace QMMusic
