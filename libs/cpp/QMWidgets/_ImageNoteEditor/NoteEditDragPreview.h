#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace QMWidgets {

// The annotation editor's drag source: a thumbnail of the annotated picture
// under a "Drag" band. Dragging it writes the picture as a PNG file into the
// user's files folder and drags that file, so any program that takes files
// (a mail, a chat, a file manager) receives the picture.
class NoteEditDragPreview : public QWidget
{
    Q_OBJECT
public:
    explicit NoteEditDragPreview(QWidget* parent = nullptr);

    QPixmap pixmap() const { return m_pixmap; }

    // The file the n-th attempt of a drag writes (n = 0 has no number).
    static QString dragFileName(int attempt);
    // Writes the picture and runs the drag; nothing happens when there is no
    // picture or no file could be written.
    void startDrag();

public slots:
    void slotSetPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_pixmap;
    QPoint m_dragStart;
};

} // namespace QMWidgets
