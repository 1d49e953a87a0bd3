#include "TellDialog.h"

#include "App.h"
#include "TellWidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace QMWidgets {

TellDialog::TellDialog(QWidget* parent)
    : QDialog(parent)
{
    const QString name = QCoreApplication::applicationName();
    setWindowTitle("Share " + name);
    setObjectName("Dialog");

    const bool small = App::isSmallScreen();
    const QString tag = small ? "H4" : "H1";
    const QString message = "<CENTER><" + tag + ">" + tr("If you like<br>\"") + name + "\","
                            + tr("<br>please share it with your friends.<br>Thanks!") + "</" + tag
                            + "></CENTER>";
    auto* messageLabel = new QLabel(message);

    auto* closeButton = new QPushButton(tr("&Close"));
    closeButton->setMinimumHeight(32);
    closeButton->setFlat(true);
    closeButton->setObjectName("PushButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* panel = new TellWidget;

    auto* panelRow = new QHBoxLayout;
    panelRow->setSpacing(7);
    panelRow->setContentsMargins(15, 15, 15, 15);
    panelRow->addStretch(1);
    panelRow->addWidget(panel);
    panelRow->addStretch(1);

    QBoxLayout* buttonRow = small ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                  : static_cast<QBoxLayout*>(new QHBoxLayout);
    buttonRow->setContentsMargins(10, 10, 10, 10);
    buttonRow->setSpacing(7);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    buttonRow->addStretch(1);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(7);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(messageLabel);
    layout->addLayout(panelRow);
    layout->addLayout(buttonRow);
    setLayout(layout);
}

} // namespace QMWidgets
