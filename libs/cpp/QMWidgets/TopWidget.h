#pragma once

#include <QFrame>
#include <QPoint>

class QAction;
class QBoxLayout;
class QEventLoop;
class QMovie;
class QPushButton;
class QVBoxLayout;

namespace QMWidgets {

class IconLabel;
class TitleLabel;

// A top-level window without the window system's frame: it draws its own
// title bar with close, maximize and minimize buttons and an optional icon,
// moves when its title is dragged, and can run modally in its own event
// loop like a dialog. Subclasses fill contentLayout(); the looks come from
// style sheets that select the parts' object names.
class TopWidget : public QFrame
{
    Q_OBJECT
public:
    explicit TopWidget(bool useOverWidget = false, QWidget* parent = nullptr);
    ~TopWidget() override;

    // Shows the window modally until accept() (1) or reject() (0); closing
    // the window by any other means, or destroying it, counts as reject.
    // Shown the first time without a place of its own, the window opens
    // centred over its host: its parent's window or, without a parent, the
    // active window; with neither, centred on the screen.
    int exec();
    QBoxLayout* contentLayout();

    void setTitle(const QString& title);
    void setTitleHeight(int height);
    void hideCloseButton();
    void hideMaximizeButton();
    void hideMinimizeButton();
    void showCloseButton();
    void showMaximizeButton();
    void showMinimizeButton();
    void setIcon(const QPixmap& pixmap);
    void setTitleOverlay(QWidget* widget, const QPoint& offset);
    void setTitlePixmap(const QPixmap& pixmap, const QPoint& offset);
    // The movie stays the caller's.
    void setTitleMovie(QMovie* movie, const QPoint& offset);

public slots:
    void accept();
    void reject();

private:
    friend class TopWidgetCloseWatcher;
    // A window hidden while exec() runs (closed through the window system,
    // close(), hide()) ends the run as a rejection.
    void endOnHide();
    void placeOverHost();

    QVBoxLayout* contentBox = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* maximizeButton = nullptr;
    QPushButton* minimizeButton = nullptr;
    TitleLabel* titleLabel = nullptr;
    IconLabel* iconLabel = nullptr;
    // Held by pointer: a window destroyed while exec() runs leaves the loop
    // alive until exec() has returned from it.
    QEventLoop* eventLoop = nullptr;
    QAction* escapeAction = nullptr;
    // Set while exec() runs: the destructor tells the running exec() that
    // the window is gone, and exec() then deletes the loop itself.
    bool* destroyedDuringExec = nullptr;
    QObject* closeWatcher = nullptr;
    bool loopEnding = false;
};

} // namespace QMWidgets
