/*
 * Provides the shared building blocks for dialog layouts and one complete arrangement made from
 * them. The boxes are created without a parent and belong to the caller until they are added to
 * another layout or set on a widget.
 */
#include "DialogLayout.h"

#include "App.h"
#include "Styling.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace QMWidgets {

QBoxLayout* newButtonBox()
{
    if (App::isSmallScreen())
        return new QVBoxLayout;
    return new QHBoxLayout;
}

void addCentred(QBoxLayout* box, QWidget* widget)
{
    // In a column the stretches lie above and below, so the widget is centred vertically instead.
    box->addStretch(1);
    box->addWidget(widget);
    box->addStretch(1);
}

QHBoxLayout* centredRow(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    addCentred(row, widget);
    return row;
}

void layOutPanelDialog(QDialog* dialog, QWidget* heading, QWidget* panel, const QString& closeText)
{
    auto* closeButton = new QPushButton(closeText);
    stylePushButton(closeButton);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::accept);

    QHBoxLayout* panelRow = centredRow(panel);
    panelRow->setSpacing(7);
    panelRow->setContentsMargins(15, 15, 15, 15);

    QBoxLayout* buttonRow = newButtonBox();
    buttonRow->setContentsMargins(10, 10, 10, 10);
    buttonRow->setSpacing(7);
    addCentred(buttonRow, closeButton);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(7);
    layout->setContentsMargins(10, 10, 10, 10);
    if (heading)
        layout->addWidget(heading);
    layout->addLayout(panelRow);
    layout->addLayout(buttonRow);
    // This gives the dialog ownership of the nested layouts and their widgets. The dialog must not
    // have a layout yet, since Qt refuses a second one.
    dialog->setLayout(layout);
}

} // namespace QMWidgets
