#pragma once

#include <QDialog>
#include <QLineEdit>

class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace QMWidgets {

// The program's own prompt for one line of text or one integer, styled like
// its other dialogs. Use the static getText and getInt.
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { IntMode = 0, TextMode = 1 };

    InputDialog(const QString& label, QWidget* parent, int mode);

    void setMode(int mode);
    int mode() const;
    QSpinBox* spinBox() const;
    QLineEdit* lineEdit() const;

    // The text is returned after Cancel too; *ok tells the two apart.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode echo = QLineEdit::Normal, const QString& text = QString(),
                           bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // The step is accepted for the toolkit's call shape; the spin box steps by 1.
    static int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0,
                      int minValue = -2147483647, int maxValue = 2147483647, int step = 1,
                      bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected slots:
    void accept() override;
    void reject() override;

private:
    QSpinBox* m_spinBox = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_mode = TextMode;
};

} // namespace QMWidgets
