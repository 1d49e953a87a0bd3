#pragma once

#include <QMap>
#include <QPixmap>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace QMWidgets {

class UltraRadioBoxPopup;

// A compact chooser: the box shows a picture of the current choice's button
// with a small white arrow; a press on it drops a translucent popup below it
// listing the other choices, each button beside a flat push button with its
// label. Choosing one makes it current and closes the popup.
class UltraRadioBox : public QWidget
{
    Q_OBJECT
public:
    explicit UltraRadioBox(QWidget* parent = nullptr);

    // Takes the button into the popup and fixes the box to the button's
    // current size, so a host sizes its buttons before adding them. The new
    // choice does not become current.
    void addButton(QAbstractButton* button, const QString& label);
    // Buttons that were never added are ignored.
    void setCurrentButton(QAbstractButton* button);
    QAbstractButton* currentButton() const;
    // Buttons that were never added are ignored.
    void setButtonVisible(QAbstractButton* button, bool visible);
    void setPopupOpacity(const float& opacity);
    void hidePopup();

signals:
    // A choice was made in the popup.
    void buttonClicked();
    // The box itself was pressed, whether that opened or closed the popup.
    void actionPerformed();

private slots:
    void slotButtonClicked();
    void slotFocusChanged(QWidget* pwgtOld, QWidget* pwgtNow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* popupLayout;
    UltraRadioBoxPopup* popup;
    QPixmap shownPicture;
    QMap<QAbstractButton*, QPushButton*> labelButtons;
    QAbstractButton* currentChoice = nullptr;
    QPixmap normalPicture;
    QPixmap hoverPicture;
};

} // namespace QMWidgets
