/*
 * Shows a list of names and closes with the user's verdict, deleting nothing itself. The owner
 * fills the list before showing it, and after an accepted close reads the chosen name from the
 * list's current item. Each showing puts the choice back to the top row.
 */
#include "FavoritesDeleteDlg.h"

#include <QMWidgets/DialogLayout.h>
#include <QMWidgets/WindowFit.h>

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace QMMusic {

FavoritesDeleteDlg::FavoritesDeleteDlg(QWidget* parent)
    : QDialog(parent)
{
    QMWidgets::WindowFit::keepOnScreen(this);
    setWindowTitle(tr("Delete the chords"));
    setObjectName("Dialog");
    setMinimumWidth(400);
    setMinimumHeight(300);

    nameList = new QListWidget;
    nameList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cancelButton = new QPushButton(tr("&Cancel"));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* deleteButton = new QPushButton(tr("&Delete"));
    connect(deleteButton, &QPushButton::clicked, this, &QDialog::accept);

    for (QPushButton* button : {cancelButton, deleteButton}) {
        button->setFlat(true);
        button->setFixedHeight(32);
    }
    cancelButton->setObjectName("PushButton");
    deleteButton->setObjectName("DeleteButton");

    QBoxLayout* buttons = QMWidgets::newButtonBox();
    buttons->addWidget(deleteButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout;
    layout->addWidget(nameList);
    layout->addLayout(buttons);
    // The widgets were made without a parent; installing the layout hands them to the dialog,
    // which then deletes them.
    setLayout(layout);
}

QString FavoritesDeleteDlg::selectedName() const
{
    const QListWidgetItem* item = nameList->currentItem();
    return item ? item->text() : QString();
}

void FavoritesDeleteDlg::addName(const QString& name) { nameList->insertItem(0, name); }

void FavoritesDeleteDlg::clearNames() { nameList->clear(); }

void FavoritesDeleteDlg::setNames(const QStringList& names)
{
    nameList->clear();
    QStringList reversed;
    reversed.reserve(names.size());
    // Names given as a, b, c are listed c, b, a, the same order as three addName calls.
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        reversed << *it;
    nameList->addItems(reversed);
}

void FavoritesDeleteDlg::showEvent(QShowEvent* event)
{
    // An earlier choice is not kept across showings. With an empty list no row becomes current, so
    // selectedName stays empty.
    if (nameList->count() > 0)
        nameList->setCurrentRow(0);
    // Enter or Space must not delete by accident.
    cancelButton->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

} // namespace QMMusic
