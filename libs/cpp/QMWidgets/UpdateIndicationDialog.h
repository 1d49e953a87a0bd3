#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QTimer;

namespace QMWidgets {

// A small frameless notice with a running animation that closes itself,
// accepted, ten seconds after it was shown.
class UpdateIndicationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateIndicationDialog(QWidget* parent = nullptr);

    void setText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    void slotTimeOut();

private:
    QLabel* movieLabel = nullptr;
    QLabel* textLabel = nullptr;
    QMovie* movie = nullptr;
    QTimer* timer = nullptr;
};

} // namespace QMWidgets
