#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace QMRequest {

class FtpClient;

// A small window to try the FTP client: host and login, a path to go to,
// and the listing of the current folder.
class FtpGuiClient : public QWidget
{
    Q_OBJECT

public:
    explicit FtpGuiClient(QWidget* parent = nullptr);

private slots:
    void slotLogin();
    void slotGo();
    void slotCd(QString dir);
    void slotRefresh();
    void slotItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slotTest();

private:
    QLineEdit* hostEdit;
    QLineEdit* userEdit;
    QLineEdit* passwordEdit;
    QPushButton* loginButton;
    QLineEdit* pathEdit;
    QPushButton* goButton;
    QTreeWidget* tree;
    FtpClient* client;
};

} // namespace QMRequest
