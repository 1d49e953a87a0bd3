#pragma once

#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>

class QPainter;

namespace QMWidgets {

// Cuts a rectangle out of a picture of the desktop: grabScreen() shows the
// picture over everything, the user drags a rectangle, and the release cuts
// it out and announces it. A click without a drag selects nothing and the
// capture goes on; Escape cancels. A host that wants every cut kept as a
// file connects done() to slotSave(), which tells the user when the file
// could not be written. The cut-out holds the screen's own pixels: at 200 %
// a rectangle dragged over 100 x 50 logical pixels is 200 x 100 pixels of
// the grab, with its device pixel ratio kept.
class ScreenCropper : public QFrame
{
    Q_OBJECT
public:
    explicit ScreenCropper(QWidget* parent = nullptr);

    QString hintText() const;
    QString shortHintText() const;
    void setHintText(const QString& text);
    // 0 full screen, 1 maximized, anything else a normal window.
    void setShowMode(int mode);
    QPixmap croppedPixmap() const;
    void resetDisplay();

    // "ScreenShot_yyyy-MM-dd_hh-mm-ss.png" in the given folder.
    static QString screenshotFileName(const QString& folder, const QDateTime& when);

    // Where the hint box lies in the frame and the font its text is drawn
    // in: the box grows around text that would not fit it, and the font
    // shrinks only where the frame itself is too small.
    struct HintLayout
    {
        QRectF box;
        QRect textArea;
        QFont font;
    };
    virtual HintLayout hintLayout() const;

public slots:
    virtual void grabScreen();

signals:
    void done();
    void done(const QPixmap& cutOut);
    void saved();
    void closed();
    void escaped();

protected slots:
    virtual void slotClose();
    void slotSave();

protected:
    virtual void updateSaveLocation();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showByMode();
    // The box of the given width share and font size, fitted to the text.
    HintLayout hintLayout(double widthDivisor, int pixelSize) const;
    void paintHint(QPainter& painter, const HintLayout& layout) const;
    // The picture's place in the frame, in logical pixels: a grab holds
    // device pixels, more of them than the frame has at a scale above 100 %.
    static QSizeF logicalSize(const QPixmap& picture);
    // The pointer's position in the frame, between logical pixels where
    // the screen is scaled.
    QPointF pointerPosition(const QMouseEvent* event) const;
    // The device pixel of the grab under a pointer position of the frame.
    QPoint grabPixelAt(const QPointF& position) const;
    // The application-wide cursor stays set (other windows show it too), but
    // each change replaces the top of the override stack instead of growing it.
    static void setAppCursor(Qt::CursorShape shape);
    QString shownHint() const;

    QPixmap m_grab;
    bool m_selecting = false;
    QRect m_selection = QRect(0, 0, 0, 0);
    // The selection's corners as the pointer gave them, between logical
    // pixels where the screen is scaled: the grab's device pixels under them
    // are what the user pointed at.
    QPointF m_pressPosition;
    QPointF m_currentPosition;
    QString m_saveFolder;
    QString m_locationText;
    QString m_hintText;
    QPixmap m_cutOut;
    bool m_revealRequest = false;
    int m_showMode = 0;
    QPixmap m_displayCopy;
    double m_measureScale = 1.0;
};

} // namespace QMWidgets
