#include "UpdaterDialog.h"

#include "App.h"
#include "MakerAddresses.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace QMWidgets {

UpdaterDialog::UpdaterDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setWindowTitle(QCoreApplication::applicationName() + tr(" Updates Notification"));

    pictureLabel = new QLabel;
    textLabel = new QLabel;
    checkBox = new QCheckBox;
    connect(checkBox, SIGNAL(toggled(bool)), this, SLOT(slotSetChecked(bool)));

    auto* yesButton = new QPushButton(tr("Yes"));
    auto* noButton = new QPushButton(tr("No"));
    stylePushButton(yesButton);
    stylePushButton(noButton);
    connect(yesButton, SIGNAL(clicked()), this, SLOT(slotUpdate()));
    connect(noButton, SIGNAL(clicked()), this, SLOT(slotCancel()));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(3);
    buttons->addWidget(yesButton);
    buttons->addWidget(noButton);

    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(2, 2, 2, 2);
    boxRow->setSpacing(1);
    boxRow->addWidget(checkBox);
    // The label beside the box names it, for a screen reader too.
    auto* boxLabel = new QLabel(tr("Check for updates on start"));
    boxLabel->setBuddy(checkBox);
    boxRow->addWidget(boxLabel);
    boxRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(pictureLabel);
    layout->addWidget(textLabel);
    layout->addLayout(buttons);
    layout->addLayout(boxRow);

    // Connected already: a stored true is written back as true here.
    checkBox->setChecked(App::instance()->value("checkupdates", true).toBool());

    // Wide enough for the window system to show the whole title: it is
    // drawn bold, beside an icon and three buttons, with room around them
    // (six places of a button's size in all).
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    setMinimumWidth(title.horizontalAdvance(windowTitle()) + 6 * qMax(24, title.height()));
}

void UpdaterDialog::setText(const QString& text) { textLabel->setText(text); }

void UpdaterDialog::setPixmap(const QPixmap& pixmap) { pictureLabel->setPixmap(pixmap); }

void UpdaterDialog::slotUpdate()
{
    QDesktopServices::openUrl(QUrl(MakerAddresses::updatesPage));
    reject();
}

void UpdaterDialog::slotCancel() { reject(); }

void UpdaterDialog::slotSetChecked(bool checked) { App::instance()->setValue("checkupdates", checked); }

} // namespace QMWidgets
