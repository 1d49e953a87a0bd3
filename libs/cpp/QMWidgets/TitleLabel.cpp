#include "TitleLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <vector>

namespace QMWidgets {

TitleLabel::TitleLabel(QWidget* parent)
    : QLabel(parent)
{
}

TitleLabel::~TitleLabel()
{
    delete overlay.data();
}

void TitleLabel::setOverlayWidget(QWidget* widget, const QPoint& offset)
{
    if (overlay == widget) {
        overlayOffset = offset;
        placeOverlay();
        return;
    }
    delete overlay.data();
    overlay = widget;
    overlayOffset = offset;
    if (!overlay)
        return;
    // A floating window of its own, kept by the label.
    overlay->setParent(this, Qt::ToolTip);
    placeOverlay();
    if (isVisible())
        overlay->show();
}

QWidget* TitleLabel::overlayWidget() const { return overlay; }

void TitleLabel::placeOverlay()
{
    if (overlay)
        overlay->move(mapToGlobal(overlayOffset));
}

void TitleLabel::mousePressEvent(QMouseEvent* event)
{
    pressPos = event->localPos().toPoint();
    QLabel::mousePressEvent(event);
}

void TitleLabel::mouseMoveEvent(QMouseEvent* event)
{
    // The label's own place in its parent counts too, or the window would
    // jump by that much at the first move.
    if (QWidget* window = parentWidget())
        window->move(event->globalPos() - pressPos - pos());
    placeOverlay();
    QLabel::mouseMoveEvent(event);
}

QRect TitleLabel::titleTextRect(QString* shownText) const
{
    // Room kept between the text and a button or the icon.
    constexpr int gap = 4;
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text());

    // What the widgets laid over the title take, as runs of x.
    std::vector<std::pair<int, int>> taken;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow())
            taken.emplace_back(child->geometry().left() - gap, child->geometry().right() + gap);
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<int, int>> free;
    int from = area.left();
    for (const auto& run : taken) {
        if (run.first > from)
            free.emplace_back(from, run.first - 1);
        from = std::max(from, run.second + 1);
    }
    if (from <= area.right())
        free.emplace_back(from, area.right());

    int wanted = area.left() + (area.width() - width) / 2;
    if (alignment() & Qt::AlignLeft)
        wanted = area.left();
    else if (alignment() & Qt::AlignRight)
        wanted = area.right() + 1 - width;

    // The free run that holds the whole text nearest to where it belongs;
    // failing that, the widest run, with the text shortened to it.
    int bestLeft = 0;
    int bestWidth = -1;
    int bestDistance = INT_MAX;
    for (const auto& run : free) {
        const int room = run.second - run.first + 1;
        if (room < width)
            continue;
        const int left = std::clamp(wanted, run.first, run.second + 1 - width);
        if (std::abs(left - wanted) < bestDistance) {
            bestDistance = std::abs(left - wanted);
            bestLeft = left;
            bestWidth = width;
        }
    }
    QString shown = text();
    if (bestWidth < 0) {
        std::pair<int, int> widest(area.left(), area.left() - 1);
        for (const auto& run : free)
            if (run.second - run.first > widest.second - widest.first)
                widest = run;
        const int room = std::max(0, widest.second - widest.first + 1);
        shown = metrics.elidedText(text(), Qt::ElideRight, room);
        bestWidth = metrics.horizontalAdvance(shown);
        bestLeft = widest.first + (room - bestWidth) / 2;
    }
    if (shownText)
        *shownText = shown;
    return QRect(bestLeft, area.top(), bestWidth, area.height());
}

void TitleLabel::paintEvent(QPaintEvent* event)
{
    // Pictures, animations and rich text are QLabel's to paint.
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (text().isEmpty() || rich || movie() || !pixmap(Qt::ReturnByValue).isNull()) {
        QLabel::paintEvent(event);
    } else {
        // The frame and the style sheet's box, then the text in its room.
        QFrame::paintEvent(event);
        QString shown;
        const QRect room = titleTextRect(&shown);
        QPainter painter(this);
        style()->drawItemText(&painter, room, Qt::AlignHCenter | (alignment() & Qt::AlignVertical_Mask), palette(),
                              isEnabled(), shown, foregroundRole());
    }
    placeOverlay();
}

void TitleLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (overlay) {
        placeOverlay();
        overlay->show();
    }
}

void TitleLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    if (overlay)
        overlay->hide();
}

} // namespace QMWidgets
