#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace QMMusic {

// Asks which favourite progression to delete; accepted through "&Delete".
class FavoritesDeleteDlg : public QDialog
{
    Q_OBJECT
public:
    explicit FavoritesDeleteDlg(QWidget* parent = nullptr);

    // The current item's text; empty when there is none.
    QString selectedName() const;
    // Inserts the name at the top of the list.
    void addName(const QString& name);
    void clearNames();
    // The list becomes `names` the other way round, the last at the top,
    // as adding each at the top would make it; in one pass.
    void setNames(const QStringList& names);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* nameList;
    QPushButton* cancelButton;
};

} // namespace QMMusic
