#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>

class QLabel;

namespace QMWidgets {

// The program's own modal message box, styled like the rest of the program.
// Its results are QMessageBox::StandardButton values (0 when it is closed
// without a button), and its buttons always stand in the order Ok, Cancel,
// No, Yes, Abort, Retry, Ignore, YesToAll, NoToAll.
class MMessageBox : public QDialog
{
    Q_OBJECT
public:
    // type: 1 information, 2 warning, 3 critical, 4 question, other: no icon.
    // buttons: QMessageBox::StandardButton bits; bits other than the nine
    // above make no button.
    MMessageBox(int type, const QString& title, const QString& text, int buttons,
                QWidget* parent);

    // The default button keeps QMessageBox's call shape; the box has no
    // default button.
    static int information(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

private slots:
    void slotOk();
    void slotCancel();
    void slotYes();
    void slotNo();
    void slotAbort();
    void slotRetry();
    void slotIgnore();
    void slotYesAll();
    void slotNoAll();

private:
    static int run(int type, QWidget* parent, const QString& title, const QString& text,
                   QMessageBox::StandardButtons buttons);

    QLabel* textLabel;
    QLabel* iconLabel;
};

} // namespace QMWidgets
