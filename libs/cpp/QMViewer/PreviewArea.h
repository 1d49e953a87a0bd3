#pragma once

#include "Thumbnail.h"

#include <QBasicTimer>
#include <QFrame>
#include <QSize>
#include <QString>

class QMenu;

namespace QMViewer {

class PictureQueue;
class ScaledPicture;

// A framed area showing one picture file fitted to its size. Its right-click
// menu performs nothing itself: edit and image-operation requests leave it as
// signals carrying the file's path, for the host to act on.
//
// Files are read off the GUI thread at the size shown, so a large photograph
// never holds up the window; a read that takes a while shows that it is
// under way, and a file that cannot be shown says why in place of a picture.
class PreviewArea : public QFrame
{
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent = nullptr);

    // Reads the shown file again.
    virtual void redisplay();
    // The picture as last fitted to the area.
    QPixmap displayedPixmap() const;
    // True while a file asked for is still being read.
    bool isLoading() const;
    // Why the file asked for last is not shown; empty while a picture is.
    QString placeholderText() const;

signals:
    void showItem(QString);
    void editItem(QString);
    // Declared for hosts and relays; the area itself never emits them.
    void rotateItem(QString);
    void negateItem(QString);
    void operateItem(QString strItem, QString operation);

public slots:
    // Shows the file once it is read; requests name it from now on.
    void displayItem(QString str);
    // Shows a picture that is not a file; requests keep naming the last file.
    void displayPixmap(QPixmap pix);
    void slotEditItem();
    // Reached from an operation entry of the menu; passes on the entry's
    // text as the menu shows it ("&Negate").
    void slotOperateItem();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    QString currentItem;
    Thumbnail sourcePicture;
    Thumbnail framePicture;
    QMenu* contextMenu;

private:
    void fitFramePicture();
    void requestPicture(bool showBusy);
    void pictureRead(const QString& path, const ScaledPicture& picture);
    void showBusy();
    void showGrey();
    // The box, in device pixels, that a picture is read to fit.
    QSize shownBox() const;
    // When the area has grown past the size the picture was read at.
    void sharpenIfGrown();

    PictureQueue* pictureQueue;
    // Basic timers: the area's only timer objects are those of its hosts
    // and subclasses.
    QBasicTimer busyTimer;
    QBasicTimer sharpenTimer;
    QString placeholder;
    bool busyShown = false;
    // What the frame was fitted from: the source's cache key, the area's
    // size and its density.
    qint64 fittedSource = 0;
    QSize fittedSize;
    qreal fittedRatio = 1;
    // The file's own size when the picture shown was read smaller.
    QSize readFromSize;
};

} // namespace QMViewer
