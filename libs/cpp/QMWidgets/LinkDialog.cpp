/*
 * Asks whether the user wants to see the video introduction, opens the tutorial page on Yes and
 * simply closes on No. The page address depends on the program's language. The check box works
 * apart from both buttons: it is filled from a stored setting and writes back each time it is
 * toggled.
 */
#include "LinkDialog.h"

#include "App.h"
#include "MakerAddresses.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace QMWidgets {

namespace {

// The key keeps its historical spelling: stored settings use it.
const char* const showTutorialKey = "ShowTutoralDialog";

// English pages sit at the site's root, the others below their language code.
QString tutorialLink(const QString& language)
{
    // The test is for "en" anywhere in the code, so en_US also gets the root page, while de gives
    // the path /de/tutorial/tutorial.htm.
    const QString languagePart = language.contains("en") ? QString() : language + "/";
    return QString(MakerAddresses::site) + "/" + languagePart + "tutorial/tutorial.htm";
}

} // namespace

LinkDialog::LinkDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setWindowTitle(QCoreApplication::applicationName() + " Information");

    m_rememberBox = new QCheckBox;
    // The setting says "show" and the box says "do not show", hence the negation here and in
    // slotRememberToggled. With nothing stored the default true leaves the box clear. This runs
    // before the toggled signal is connected, so filling the box writes nothing back.
    m_rememberBox->setChecked(!App::instance()->value(showTutorialKey, true).toBool());

    auto* yesButton = new QPushButton(tr("&Yes"));
    auto* noButton = new QPushButton(tr("&No"));
    stylePushButton(yesButton);
    stylePushButton(noButton);
    connect(yesButton, SIGNAL(clicked()), this, SLOT(slotGoToLink()));
    connect(noButton, SIGNAL(clicked()), this, SLOT(slotReject()));
    connect(m_rememberBox, SIGNAL(toggled(bool)), this, SLOT(slotRememberToggled(bool)));

    auto* picture = new QLabel;
    picture->setStyleSheet("QLabel{background-image: url(:/pix/nemo2.jpg);}");
    // The closing tags are part of the second translated string, so a translation has to keep them
    // to match the tags opened here.
    picture->setText("<CENTER><H3>" + tr("Do you want to know what you can achieve<BR>with Orvessa?")
                     + tr("<BR>(Watch the Video Introduction)</H3></CENTER>"));
    picture->setFixedSize(360, 177);

    auto* rememberRow = new QHBoxLayout;
    rememberRow->setContentsMargins(0, 0, 0, 0);
    rememberRow->setSpacing(1);
    rememberRow->addWidget(m_rememberBox);
    // The label beside the box names it, for a screen reader too.
    auto* rememberLabel = new QLabel(tr("Do not show this dialog again"));
    rememberLabel->setBuddy(m_rememberBox);
    rememberRow->addWidget(rememberLabel);
    rememberRow->addStretch(1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(5);
    buttonRow->addWidget(yesButton);
    buttonRow->addWidget(noButton);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->setSpacing(6);
    main->addWidget(picture);
    main->addLayout(buttonRow);
    main->addLayout(rememberRow);
}

void LinkDialog::slotGoToLink()
{
    // The address is worked out before the dialog closes, and nothing after accept() uses the
    // dialog.
    const QString link = tutorialLink(App::instance()->language());
    accept();
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void LinkDialog::slotReject() { reject(); }

void LinkDialog::slotRememberToggled(bool checked)
{
    // Stored at once, so the choice holds however the dialog is then closed, No included.
    App::instance()->setValue(showTutorialKey, !checked);
}

} // namespace QMWidgets
