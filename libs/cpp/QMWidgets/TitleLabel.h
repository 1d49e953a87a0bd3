#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>

namespace QMWidgets {

// The title bar of a frameless window: dragging it moves the window, and it
// can carry a floating overlay (a picture, an animation, any widget) that
// stays glued to it wherever the window goes. The buttons and the icon of
// the window lie on top of it; its text is drawn in the room they leave,
// centred where that is free, beside them where not, and shortened with an
// ellipsis when even that room is too small.
class TitleLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TitleLabel(QWidget* parent = nullptr);
    ~TitleLabel() override;

    // Replaces (and deletes) the current overlay; the label owns the new one
    // and shows it `offset` from its own top-left corner.
    void setOverlayWidget(QWidget* widget, const QPoint& offset);
    QWidget* overlayWidget() const;
    // Where the plain title text goes, in the label's coordinates, and the
    // text as it fits there.
    QRect titleTextRect(QString* shownText = nullptr) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeOverlay();

    QPoint pressPos;
    QPoint overlayOffset;
    // Guarded: a caller may delete the overlay it handed over.
    QPointer<QWidget> overlay;
};

} // namespace QMWidgets
