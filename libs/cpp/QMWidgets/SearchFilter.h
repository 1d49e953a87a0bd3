#pragma once

#include <QLineEdit>

class QPushButton;

namespace QMWidgets {

// A search field with a clear button at its right end (also Escape) and,
// while empty, a "Search:" placeholder and a magnifier.
class SearchFilter : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchFilter(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotTextChanged(const QString& text);
    void slotClearClicked();

private:
    QPushButton* clearButton;
};

} // namespace QMWidgets
