#pragma once

#include "Thumbnail.h"

#include <QFrame>
#include <QString>

class QMenu;

namespace QMViewer {

// A framed area showing one picture file fitted to its size. Its right-click
// menu performs nothing itself: edit and image-operation requests leave it as
// signals carrying the file's path, for the host to act on.
class PreviewArea : public QFrame
{
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent = nullptr);

    // Reads the shown file again.
    virtual void redisplay();
    // The picture as last fitted to the area.
    QPixmap displayedPixmap() const;

signals:
    void showItem(QString);
    void editItem(QString);
    // Declared for hosts and relays; the area itself never emits them.
    void rotateItem(QString);
    void negateItem(QString);
    void operateItem(QString strItem, QString operation);

public slots:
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

    QString currentItem;
    Thumbnail sourcePicture;
    QPixmap framePicture;
    QMenu* contextMenu;

private:
    void fitFramePicture();
};

} // namespace QMViewer
