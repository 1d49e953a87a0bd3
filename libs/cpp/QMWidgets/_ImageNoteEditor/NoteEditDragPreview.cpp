#include "NoteEditDragPreview.h"

#include <MTools/FileSaver.h>
#include <QMWidgets/App.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace QMWidgets {

namespace {
// Another program may still hold the last dragged file open; the drag then
// moves on to a numbered name.
constexpr int DragFileAttempts = 32;
} // namespace

NoteEditDragPreview::NoteEditDragPreview(QWidget* parent)
    : QWidget(parent)
{
    setMinimumWidth(60);
    setMinimumHeight(50);
}

QString NoteEditDragPreview::dragFileName(int attempt)
{
    return App::instance()->userFilesFolder(true) + "RuvuRurEzedDrag"
        + (attempt == 0 ? QString() : QString::number(attempt)) + ".png";
}

void NoteEditDragPreview::slotSetPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void NoteEditDragPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_pixmap.isNull()) {
        // Scaled to the preview's device pixels, whatever ratio the picture
        // carries (a capture at 200 % has twice its logical size).
        const qreal ratio = devicePixelRatioF();
        QPixmap shown = m_pixmap.scaled(size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown.setDevicePixelRatio(ratio);
        painter.drawPixmap(0, 0, shown);
    }
    const QRect band(0, 0, width(), 15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 127));
    painter.drawRect(band);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, tr("Drag"));
    painter.drawPixmap(rect(), QPixmap(":/steklo.png"));
}

void NoteEditDragPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->pos();
    QWidget::mousePressEvent(event);
}

void NoteEditDragPreview::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_dragStart).manhattanLength() > QApplication::startDragDistance())
        startDrag();
    QWidget::mouseMoveEvent(event);
}

void NoteEditDragPreview::startDrag()
{
    // Without a picture there is nothing a receiver could use.
    if (m_pixmap.isNull())
        return;
    // A receiver must never get a cut-off picture: a name whose save fails
    // (a full disk) counts as refused, and the file there stays as it was.
    QString fileName;
    for (int attempt = 0; attempt < DragFileAttempts && fileName.isEmpty(); ++attempt) {
        const QString candidate = dragFileName(attempt);
        if (MTools::FileSaver::save(candidate, [this](QIODevice& file) { return m_pixmap.save(&file, "PNG"); })
                .isEmpty())
            fileName = candidate;
    }
    if (fileName.isEmpty())
        return;

    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(fileName)});
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    QPixmap shown = m_pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(1.0);
    drag->setPixmap(shown);
    drag->exec(Qt::CopyAction);
}

} // namespace QMWidgets
