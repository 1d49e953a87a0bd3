/*
 * Builds the row of Repeat, Pitch and App buttons with their menus, and keeps the concert pitch
 * and repeat mode in the application's settings. A pitch entry is tied by name to a slot that
 * calls setPitch(), which updates the label and the stored value together; storedPitch() reads
 * that value back for whoever needs a tone. A click on Repeat is announced by signal and then
 * stored. Without an App the defaults are used and nothing is stored.
 */
#include "TunersCommonPanel.h"

#include <QMWidgets/AboutDialog.h>
#include <QMWidgets/App.h>
#include <QMWidgets/LazyIconEngine.h>
#include <QMWidgets/MenuPlacement.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>

namespace QMMusic {

using QMWidgets::App;

namespace {

struct PitchEntry
{
    int hz;
    const char* text;
};

// The concert pitches in menu order, from TunerPitches.csv.
const PitchEntry kPitches[] = {
#include <QMMusic/TunerPitchTable.inc>
};

// Without the program's App there is no distribution marker to look at;
// such a host is treated as a store build.
bool storeBuild() { return App::instance() ? App::isStoreBuild() : true; }

// Some pictures double as wide button pictures with their motif in the
// middle; a menu shows their centre square, undistorted. Read when the menu
// first opens: every tuner page has this menu.
QIcon menuIcon(const char* resource)
{
    return QMWidgets::LazyIconEngine::icon(QString::fromLatin1(resource), QMWidgets::LazyIconEngine::CentreSquare);
}

} // namespace

void TunersCommonPanel::keepInWindow(QMenu* menu) { QMWidgets::MenuPlacement::besideOpener(menu); }

TunersCommonPanel::TunersCommonPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("TunersCommonPanel");
    m_pitchButton = new QPushButton(tr("Pitch"));
    m_repeatButton = new QPushButton(tr("Repeat"));
    m_appButton = new QPushButton(tr("App"));
    m_repeatButton->setCheckable(true);
    m_repeatButton->setChecked(false);
    for (QPushButton* button : {m_pitchButton, m_appButton, m_repeatButton}) {
        button->setFlat(true);
        button->setObjectName("PanelButton");
    }
    m_pitchButton->setMinimumHeight(32);
    m_appButton->setMinimumHeight(32);
    // clicked() is not emitted by setChecked(), so restoring the mode in code neither stores it
    // nor emits repeatModeChangedTo().
    connect(m_repeatButton, SIGNAL(clicked(bool)), this, SLOT(slotRepeatModeChanged(bool)));

    // The button is made the parent because setMenu() does not take ownership.
    auto* pitchMenu = new QMenu(m_pitchButton);
    for (const PitchEntry& entry : kPitches) {
        // Each pitch has its slot, "slotSetPitch<hz>()".
        const QByteArray slot = "1slotSetPitch" + QByteArray::number(entry.hz) + "()";
        // The leading 1 is what SLOT() puts before a name: 415 gives "1slotSetPitch415()". A pitch
        // added to the table needs a slot of that name, or its entry does nothing.
        pitchMenu->addAction(tr(entry.text), this, slot.constData());
    }
    m_pitchButton->setMenu(pitchMenu);
    keepInWindow(pitchMenu);

    // Connected by signature to whatever application object runs: when it is
    // not the App, Qt reports the failed connections and the entries do nothing.
    QObject* app = QCoreApplication::instance();
    auto* appMenu = new QMenu(m_appButton);
    if (storeBuild())
        appMenu->addAction(menuIcon(":/star.png"), tr("Rate this App"), app, SLOT(slotRateApp()));
    appMenu->addAction(menuIcon(":/recommend.png"), tr("Share"), app, SLOT(slotShareApp()));
    appMenu->addAction(menuIcon(":/join.png"), tr("Join"), app, SLOT(slotJoin()));
    appMenu->addAction(menuIcon(":/moreappsicon.png"), tr("More Apps"), app, SLOT(slotShowMoreApps()));
    appMenu->addAction(menuIcon(":/feedback.png"), tr("Contact Us"), app, SLOT(slotContactUs()));
    appMenu->addAction(menuIcon(":/webpage.png"), tr("Support Page"), app, SLOT(slotSupportPage()));
    appMenu->addAction(menuIcon(":/appicon.png"), tr("About"), this, SLOT(slotAbout()));
    appMenu->addSeparator();
    // quit() belongs to QCoreApplication, so this entry works without the App as well.
    appMenu->addAction(tr("Quit"), app, SLOT(quit()));
    m_appButton->setMenu(appMenu);
    keepInWindow(appMenu);

    m_layout = new QHBoxLayout;
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(5);
    m_layout->addWidget(m_repeatButton);
    m_layout->addStretch(1);
    m_layout->addWidget(m_pitchButton);
    m_layout->addStretch(1);
    m_layout->addWidget(m_appButton);
    m_layout->addStretch(1);
    setLayout(m_layout);

    App* theApp = App::instance();
    // Writes back what it read, so a stored pitch that is not offered is replaced in the settings
    // by 440.
    setPitch(storedPitch());
    m_repeatButton->setChecked(theApp ? theApp->value("Repeat", false).toBool() : false);
}

int TunersCommonPanel::offeredPitch(int hz)
{
    for (const PitchEntry& entry : kPitches) {
        if (entry.hz == hz)
            return hz;
    }
    // There is no rounding to the nearest pitch: 444 gives 440, not 443.
    return 440;
}

int TunersCommonPanel::storedPitch()
{
    const App* app = App::instance();
    // A stored value that is no number reads as 0, which is not offered and so gives 440 too.
    return offeredPitch(app ? app->value("Pitch", 440).toInt() : 440);
}

void TunersCommonPanel::setPitch(int hz)
{
    // Bounded first, so that the label and the setting hold the same pitch.
    hz = offeredPitch(hz);
    m_pitchButton->setText("A4:" + QString::number(hz) + "Hz");
    if (App* app = App::instance())
        app->setValue("Pitch", hz);
}

void TunersCommonPanel::showAsReadBefore(int hz, bool repeat)
{
    m_pitchButton->setText("A4:" + QString::number(offeredPitch(hz)) + "Hz");
    m_repeatButton->setChecked(repeat);
}

void TunersCommonPanel::hideButtons()
{
    m_pitchButton->hide();
    m_repeatButton->hide();
    m_appButton->hide();
}

// The menu reaches these slots by names put together in the constructor, so a renamed one still
// compiles but its entry no longer connects.
void TunersCommonPanel::slotSetPitch415() { setPitch(415); }
void TunersCommonPanel::slotSetPitch430() { setPitch(430); }
void TunersCommonPanel::slotSetPitch435() { setPitch(435); }
void TunersCommonPanel::slotSetPitch439() { setPitch(439); }
void TunersCommonPanel::slotSetPitch440() { setPitch(440); }
void TunersCommonPanel::slotSetPitch442() { setPitch(442); }
void TunersCommonPanel::slotSetPitch443() { setPitch(443); }
void TunersCommonPanel::slotSetPitch445() { setPitch(445); }
void TunersCommonPanel::slotSetPitch452() { setPitch(452); }
void TunersCommonPanel::slotSetPitch460() { setPitch(460); }

void TunersCommonPanel::slotAbout()
{
    // exec() returns when the dialog is closed; without the delete, each dialog opened would stay
    // a child of the panel until the panel goes.
    auto* dialog = new QMWidgets::AboutDialog(this);
    dialog->exec();
    delete dialog;
}

void TunersCommonPanel::slotRepeatModeChanged(bool on)
{
    // Emitted before storing, so a directly connected slot must take the mode from the argument;
    // the setting still holds the earlier one.
    emit repeatModeChangedTo(on);
    if (App* app = App::instance())
        app->setValue("Repeat", on);
}

} // namespace QMMusic
