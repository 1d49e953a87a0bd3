#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace QMWidgets {

// The about box: the application picture, name, version, build date, rights
// notice and web address, and the legal notices behind a button.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private slots:
    void slotLegalNoticesClicked();
    void slotOkClicked();

private:
    void showNormalView(bool restore);

    QLabel* m_logoLabel = nullptr;
    QTextBrowser* m_legalBrowser = nullptr;
    QLabel* m_infoLabel = nullptr;
    QPushButton* m_legalButton = nullptr;
};

} // namespace QMWidgets
