#include "JoinDialog.h"

#include "App.h"
#include "JoinWidget.h"

#include <QBoxLayout>
#include <QPushButton>

namespace QMWidgets {

JoinDialog::JoinDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Join us"));
    setObjectName("Dialog");

    auto* closeButton = new QPushButton(tr("&Close"));
    closeButton->setMinimumHeight(32);
    closeButton->setFlat(true);
    closeButton->setObjectName("PushButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // The panel carries its own heading.
    auto* panel = new JoinWidget;

    auto* panelRow = new QHBoxLayout;
    panelRow->setSpacing(7);
    panelRow->setContentsMargins(15, 15, 15, 15);
    panelRow->addStretch(1);
    panelRow->addWidget(panel);
    panelRow->addStretch(1);

    QBoxLayout* buttonRow = App::isSmallScreen() ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                 : static_cast<QBoxLayout*>(new QHBoxLayout);
    buttonRow->setContentsMargins(10, 10, 10, 10);
    buttonRow->setSpacing(7);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(7);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(panelRow);
    layout->addLayout(buttonRow);
    setLayout(layout);
}

} // namespace QMWidgets
