/*
 * Wraps a slide area in a dialog with two buttons and ties the slide show to the dialog's
 * visibility: showing starts it, hiding stops it. The "never show" choice is kept as an
 * application setting, which isShownAtStart reads back. The dialog does not consult it before
 * opening, so that check belongs to the caller.
 */
#include "HelpDialog.h"

#include "App.h"
#include "DialogLayout.h"
#include "HelpViewArea.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QBoxLayout>
#include <QPushButton>

namespace QMWidgets {

HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setWindowTitle(QCoreApplication::applicationName() + tr(" Introduction"));
    setObjectName("Dialog");

    auto* closeButton = new QPushButton(tr("&Close"));
    m_neverShowButton = new QPushButton(tr("&Never show on start"));
    stylePushButton(closeButton);
    stylePushButton(m_neverShowButton);
    connect(closeButton, &QPushButton::clicked, this, &HelpDialog::slotReject);
    connect(m_neverShowButton, &QPushButton::clicked, this, &HelpDialog::slotNeverShowItAgain);

    m_viewArea = new HelpViewArea;

    QBoxLayout* buttons = newButtonBox();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    buttons->addStretch(1);
    buttons->addWidget(m_neverShowButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_viewArea);
    layout->addLayout(buttons);
    setLayout(layout);

    closeButton->setFocus(Qt::OtherFocusReason);
}

void HelpDialog::addSlide(const QString& filePath)
{
    m_viewArea->addSlide(filePath);
}

bool HelpDialog::isShownAtStart()
{
    return !App::instance()->value("NeverShowItAgain", false).toBool();
}

QStringList HelpDialog::slideFileNames(const QString& resourcesPath, const QString& language)
{
    // The match is exact, so "fr" and also "de_DE" get the English slides.
    const bool known = language == "en" || language == "de" || language == "ru";
    const QString slideLanguage = known ? language : QString("en");
    QStringList names;
    // The path is joined as it is and must end with a separator. With "res/" and "de" the first
    // name is "res/BanjoSlide1_de.jpg".
    for (int n = 1; n <= 9; ++n)
        names << resourcesPath + QString("BanjoSlide%1_%2.jpg").arg(n).arg(slideLanguage);
    return names;
}

void HelpDialog::showEvent(QShowEvent* event)
{
    // Read again on each show, so the button is gone the next time the dialog opens after the user
    // has declined.
    m_neverShowButton->setVisible(isShownAtStart());
    m_viewArea->slotStartSlideShow();
    QDialog::showEvent(event);
}

void HelpDialog::hideEvent(QHideEvent* event)
{
    m_viewArea->slotStopSlideShow();
    QDialog::hideEvent(event);
}

void HelpDialog::slotReject()
{
    reject();
}

void HelpDialog::slotNeverShowItAgain()
{
    App::instance()->setValue("NeverShowItAgain", true);
    accept();
}

} // namespace QMWidgets
