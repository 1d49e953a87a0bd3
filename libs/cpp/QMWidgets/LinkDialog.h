#pragma once

#include <QDialog>

class QCheckBox;

namespace QMWidgets {

// Offers the video introduction to Orvessa on the maker's web site. The
// caller asks the setting "ShowTutoralDialog" (default true) before opening
// it; the dialog's check box keeps that setting up to date.
class LinkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LinkDialog(QWidget* parent = nullptr);

public slots:
    void slotGoToLink();
    void slotReject();
    void slotRememberToggled(bool checked);

private:
    QCheckBox* m_rememberBox = nullptr;
};

} // namespace QMWidgets
