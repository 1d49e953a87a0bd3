#pragma once

#include <QFrame>

class QPushButton;

namespace QMWidgets {

// Buttons that share the application on three social networks or by mail.
class TellWidget : public QFrame
{
    Q_OBJECT
public:
    explicit TellWidget(QWidget* parent = nullptr);

private slots:
    void slotFaceBookClicked();
    void slotTwitterClicked();
    void slotVKontakteClicked();
    void slotEmailClicked();
};

// A flat, checkable, picture-only button of the share and join panels.
QPushButton* makeShareButton(const QString& objectName, bool shown);

} // namespace QMWidgets
