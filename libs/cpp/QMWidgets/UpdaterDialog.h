#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace QMWidgets {

// The updater's notification: a picture, a message, "Yes" to open the
// updates web page, "No", and the box that turns the check at start on or
// off. Both buttons end the dialog rejected.
class UpdaterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdaterDialog(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setPixmap(const QPixmap& pixmap);

private slots:
    void slotUpdate();
    void slotCancel();
    void slotSetChecked(bool checked);

private:
    QCheckBox* checkBox = nullptr;
    QLabel* textLabel = nullptr;
    QLabel* pictureLabel = nullptr;
};

} // namespace QMWidgets
