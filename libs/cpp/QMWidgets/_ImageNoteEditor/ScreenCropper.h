#pragma once

#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace QMWidgets {

// Cuts a rectangle out of a picture of the desktop: grabScreen() shows the
// picture over everything, the user drags a rectangle, and the release cuts
// it out and announces it. A click without a drag selects nothing and the
// capture goes on; Escape cancels. A host that wants every cut kept as a
// file connects done() to slotSave(), which tells the user when the file
// could not be written.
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
    // The application-wide cursor stays set (other windows show it too), but
    // each change replaces the top of the override stack instead of growing it.
    static void setAppCursor(Qt::CursorShape shape);
    QString shownHint() const;

    QPixmap m_grab;
    bool m_selecting = false;
    QRect m_selection = QRect(0, 0, 0, 0);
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
