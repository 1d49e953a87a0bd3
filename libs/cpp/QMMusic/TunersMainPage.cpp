#include "TunersMainPage.h"

#include "BalalaikaTuner.h"
#include "BanjoTuner.h"
#include "BassGuitarTuner.h"
#include "CelloTuner.h"
#include "DombraTuner.h"
#include "DoubleBassTuner.h"
#include "GuitarTuner.h"
#include "MandolinTuner.h"
#include "TunersExplorer.h"
#include "TunersStyleSheet.h"
#include "UkuleleTuner.h"
#include "ViolaTuner.h"
#include "ViolinTuner.h"

#include <QMWidgets/App.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>

namespace QMMusic {

using QMWidgets::App;

TunersMainPage::TunersMainPage(QWidget* parent, bool hideChooser)
    : QFrame(parent)
{
    setObjectName("MainPage");
    qApp->setStyleSheet(tunersStyleSheet());

    auto* chooser = new TunersExplorer;
    if (hideChooser)
        chooser->hide();
    m_stack = new QStackedWidget;

    m_violin = new ViolinTuner;
    m_viola = new ViolaTuner;
    m_cello = new CelloTuner;
    m_doubleBass = new DoubleBassTuner;
    m_guitar = new GuitarTuner;
    m_bassGuitar = new BassGuitarTuner;
    m_ukulele = new UkuleleTuner;
    m_banjo = new BanjoTuner;
    m_balalaika = new BalalaikaTuner;
    m_mandolin = new MandolinTuner;
    m_dombra = new DombraTuner;

    // Stack order: the plucked instruments the chooser lists first, then the
    // bowed ones, then the rest.
    for (QWidget* page : std::initializer_list<QWidget*>{m_guitar, m_bassGuitar, m_ukulele, m_banjo, m_violin, m_viola,
                                                         m_cello, m_doubleBass, m_balalaika, m_mandolin, m_dombra})
        m_stack->addWidget(page);

    connect(chooser, SIGNAL(showViolin()), this, SLOT(slotShowViolin()));
    connect(chooser, SIGNAL(showViola()), this, SLOT(slotShowViola()));
    connect(chooser, SIGNAL(showCello()), this, SLOT(slotShowCello()));
    connect(chooser, SIGNAL(showDoubleBass()), this, SLOT(slotShowDoubleBass()));
    connect(chooser, SIGNAL(showGuitar()), this, SLOT(slotShowGuitar()));
    connect(chooser, SIGNAL(showBassGuitar()), this, SLOT(slotShowBassGuitar()));
    connect(chooser, SIGNAL(showUkulele()), this, SLOT(slotShowUkulele()));
    connect(chooser, SIGNAL(showBanjo()), this, SLOT(slotShowBanjo()));
    connect(chooser, SIGNAL(showBalalaika()), this, SLOT(slotShowBalalaika()));
    connect(chooser, SIGNAL(showMandolin()), this, SLOT(slotShowMandolin()));
    connect(chooser, SIGNAL(showDombra()), this, SLOT(slotShowDombra()));
    connect(chooser, SIGNAL(repeatModeChangedTo(bool)), this, SLOT(slotSetRepeatMode(bool)));

    auto* separator = new QFrame;
    separator->setFrameStyle(QFrame::VLine | QFrame::Raised);
    separator->setLineWidth(2);
    separator->setObjectName("MainSeparator");

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(chooser);
    layout->addWidget(separator);
    layout->addWidget(m_stack);
    setLayout(layout);

    // The stored size is fitted to the screen: millions of pixels would give
    // a black window, or none, and be written back as the next size.
    const App* app = App::instance();
    resize(App::fitToScreen(QSize(app ? app->value("Width", 736).toInt() : 736,
                                  app ? app->value("Height", 636).toInt() : 636)));
    m_stack->setCurrentWidget(m_guitar);
}

QList<TunerBasePage*> TunersMainPage::pages() const
{
    return {m_violin, m_viola, m_cello, m_doubleBass, m_guitar, m_bassGuitar,
            m_ukulele, m_banjo, m_balalaika, m_mandolin, m_dombra};
}

void TunersMainPage::hidePagesPanelButtons()
{
    for (TunerBasePage* page : pages())
        page->hidePanelButtons();
}

void TunersMainPage::slotShowViolin() { m_stack->setCurrentWidget(m_violin); }
void TunersMainPage::slotShowViola() { m_stack->setCurrentWidget(m_viola); }
void TunersMainPage::slotShowCello() { m_stack->setCurrentWidget(m_cello); }
void TunersMainPage::slotShowDoubleBass() { m_stack->setCurrentWidget(m_doubleBass); }
void TunersMainPage::slotShowGuitar() { m_stack->setCurrentWidget(m_guitar); }
void TunersMainPage::slotShowBassGuitar() { m_stack->setCurrentWidget(m_bassGuitar); }
void TunersMainPage::slotShowUkulele() { m_stack->setCurrentWidget(m_ukulele); }
void TunersMainPage::slotShowBanjo() { m_stack->setCurrentWidget(m_banjo); }
void TunersMainPage::slotShowBalalaika() { m_stack->setCurrentWidget(m_balalaika); }
void TunersMainPage::slotShowMandolin() { m_stack->setCurrentWidget(m_mandolin); }
void TunersMainPage::slotShowDombra() { m_stack->setCurrentWidget(m_dombra); }

void TunersMainPage::slotSetRepeatMode(bool on)
{
    for (TunerBasePage* page : pages())
        page->slotSetRepeatMode(on);
}

void TunersMainPage::resizeEvent(QResizeEvent* event)
{
    if (App* app = App::instance()) {
        // Never more than the screen holds, unless the page itself cannot be
        // smaller.
        const QSize size = App::fitToScreen(event->size()).expandedTo(minimumSizeHint()).boundedTo(event->size());
        app->setValue("Width", size.width());
        app->setValue("Height", size.height());
    }
    QWidget::resizeEvent(event);
}

} // namespace QMMusic
