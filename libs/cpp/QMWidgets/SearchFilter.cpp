/*
 * A line edit with a clear button inside its right end and a painted hint while it is empty. Text
 * changes switch the button on and off, and both a click on it and the Escape key end in
 * slotClearClicked.
 */
#include "SearchFilter.h"

#include "Styling.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace QMWidgets {

SearchFilter::SearchFilter(QWidget* parent)
    : QLineEdit(parent)
    , clearButton(new QPushButton)
{
    setNameAndToolTip(this, "SearchFilter", tr("Search Filter"));
    clearButton->hide();
    clearButton->setCursor(Qt::ArrowCursor);
    clearButton->setMouseTracking(true);
    clearButton->setFlat(true);
    clearButton->setFixedSize(16, 16);
    setNameAndToolTip(clearButton, "SearchFilterDel", tr("Clear"));
    connect(clearButton, &QPushButton::clicked, this, &SearchFilter::slotClearClicked);
    connect(this, &QLineEdit::textChanged, this, &SearchFilter::slotTextChanged);
    auto* close = new QAction(tr("Close"), this);
    close->setShortcut(Qt::Key_Escape);
    // The shortcut works only once the action belongs to a widget. Its default context is the
    // window, so Escape clears the field even while another widget there has the focus.
    addAction(close);
    connect(close, &QAction::triggered, this, &SearchFilter::slotClearClicked);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(clearButton);
}

void SearchFilter::slotTextChanged(const QString& text)
{
    clearButton->setVisible(!text.isEmpty());
}

void SearchFilter::slotClearClicked()
{
    clear();
    clearButton->hide();
}

void SearchFilter::paintEvent(QPaintEvent* event)
{
    // The base paints first; the hint and picture would otherwise be covered by its background.
    QLineEdit::paintEvent(event);
    if (!text().isEmpty())
        return;
    QPainter painter(this);
    const int h = height();
    // Focus removes only the hint text; the picture stays until something is typed.
    if (QApplication::focusWidget() != this) {
        painter.setPen(Qt::white);
        painter.drawText(QRect(5, 0, width(), h), Qt::AlignLeft | Qt::AlignVCenter, tr("Search:"));
    }
    const QPixmap picture(":/pix/search.png");
    // Scaled to a square as high as the field, at the right edge: a field of 200 x 24 gets 24 x 24
    // pixels at x = 176.
    if (!picture.isNull())
        painter.drawPixmap(width() - h, 0, picture.scaled(h, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace QMWidgets
