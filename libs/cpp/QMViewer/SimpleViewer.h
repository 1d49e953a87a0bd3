// A bare widget painting one picture file stretched over itself.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

namespace QMViewer {

class PictureQueue;
class ScaledPicture;

// A bare widget that paints one picture file stretched over itself.
//
// The file is read once, off the GUI thread, at the size painted (in device
// pixels, so a dense screen shows it sharp), and kept: painting draws what
// was read. It is read again when a path is set, or once the widget has
// settled at another size. Until the first read of a file is done the widget
// paints what it showed before for a moment, then plain grey; a file that
// cannot be read paints grey.
class SimpleViewer : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleViewer(QWidget* parent = nullptr);

    // True while a read asked for by a paint has not been handed back.
    bool isLoading() const;

public slots:
    // Takes effect at the next paint, which reads the file (again, for the
    // same path: the file may have changed).
    void slotSetItem(QString str);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    QString itemPath;

private:
    // The widget's size in device pixels.
    QSize shownSize() const;
    void requestPicture();
    void pictureRead(const QString& path, const ScaledPicture& picture);
    // Whether a read at the size shown would give more than the picture
    // held: a widget grown past the picture read smaller than its file, or
    // one that had no size when it was read.
    bool worthReadingAgain() const;

    PictureQueue* pictureQueue;
    // The picture as read, and the size (device pixels) it was read for.
    QImage picture;
    QSize readFor;
    // The file's own size when the picture held was read smaller.
    QSize readFromSize;
    // The picture as a set path reads it once read; until then the picture
    // of the path before stands in, if any.
    bool newItem = false;
    bool standIn = false;
    // The picture stretched over the widget, kept until the size changes.
    QImage stretched;
    QBasicTimer standInTimer;
    QBasicTimer settleTimer;
};

} // namespace QMViewer
