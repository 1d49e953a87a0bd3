#include "Viewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace QMViewer {

namespace {
constexpr int slideInterval = 5000;
}

Viewer::Viewer(QWidget* parent)
    : PreviewArea(parent)
    , slideTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(slideTimer, &QTimer::timeout, this, &Viewer::slotTimeOut);
    contextMenu->clear();
    contextMenu->addAction(QStringLiteral("&Slide show"), this, &Viewer::slotSlideShow);
}

void Viewer::slotSetItems(QList<QString> strLst)
{
    items = strLst;
    const int found = items.indexOf(currentItem);
    currentEntry = found < 0 ? items.size() : found;
}

void Viewer::slotSlideShow()
{
    if (slideTimer->isActive())
        slideTimer->stop();
    else
        slideTimer->start(slideInterval);
}

void Viewer::slotShowNext()
{
    if (items.isEmpty())
        return;
    currentEntry = (currentEntry < 0 || currentEntry >= items.size() - 1) ? 0 : currentEntry + 1;
    displayItem(items.at(currentEntry));
}

void Viewer::slotShowPrevious()
{
    if (items.isEmpty())
        return;
    currentEntry = (currentEntry <= 0 || currentEntry > items.size()) ? items.size() - 1 : currentEntry - 1;
    displayItem(items.at(currentEntry));
}

void Viewer::slotTimeOut()
{
    slotShowPrevious();
}

void Viewer::stopSlideShow()
{
    if (slideTimer->isActive())
        slideTimer->stop();
}

void Viewer::mousePressEvent(QMouseEvent* event)
{
    stopSlideShow();
    PreviewArea::mousePressEvent(event);
}

void Viewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    stopSlideShow();
    emit hideMe();
    PreviewArea::mouseDoubleClickEvent(event);
}

void Viewer::keyPressEvent(QKeyEvent* event)
{
    stopSlideShow();
    switch (event->key()) {
    case Qt::Key_Escape:
        emit hideMe();
        break;
    case Qt::Key_PageUp:
        slotShowNext();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        slotShowPrevious();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void Viewer::showEvent(QShowEvent* event)
{
    PreviewArea::showEvent(event);
    // Swapped in for the page the user was on, the focus would stay with a
    // widget now hidden, and the keys the viewer answers would go nowhere.
    setFocus(Qt::OtherFocusReason);
    // The event that showed the viewer may not be done with the focus: a
    // double click in an item view opens the item's in-place editor after
    // the view has reported the click, and the editor, hidden with its
    // view, takes the focus. Once the event is over, a focus left on a
    // hidden widget comes here.
    QTimer::singleShot(0, this, [this] {
        QWidget* focused = QApplication::focusWidget();
        if (isVisible() && focused != this && (!focused || !focused->isVisible()) && window()->isActiveWindow())
            setFocus(Qt::OtherFocusReason);
    });
}

} // namespace QMViewer
