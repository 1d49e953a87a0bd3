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
#include <QMViewer/PictureMemoryRelease.h>
#include <QMWidgets/WindowFit.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>

namespace QMMusic {

using QMWidgets::App;

namespace {
const int kPageCount = 11;
}

TunersMainPage::TunersMainPage(QWidget* parent, bool hideChooser)
    : QFrame(parent)
{
    setObjectName("MainPage");
    qApp->setStyleSheet(tunersStyleSheet());
    // The style sheet's engine reads the chooser's buttons in all their
    // states, some 6 MB of pictures, into Qt's picture cache, and the pages
    // decode pictures of megabytes.
    QMViewer::PictureMemoryRelease::attach(this);

    auto* chooser = new TunersExplorer;
    if (hideChooser)
        chooser->hide();
    m_stack = new QStackedWidget;
    // Each page is built when it first comes to the front; an empty stand-in
    // holds its place on the stack until then. Building all eleven with
    // their pictures made the window take most of a second to appear.
    for (int index = 0; index < kPageCount; ++index)
        m_stack->addWidget(new QWidget);
    pageAt(0);
    connect(m_stack, SIGNAL(currentChanged(int)), this, SLOT(slotStackChanged(int)));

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

    // The stored size is fitted to the screen, title bar and all: millions
    // of pixels would give a black window, or none, and be written back as
    // the next size.
    const App* app = App::instance();
    QMWidgets::WindowFit::fit(this, QSize(app ? app->value("Width", 736).toInt() : 736,
                                          app ? app->value("Height", 636).toInt() : 636));
    m_stack->setCurrentWidget(m_guitar);
}

QList<TunerBasePage*> TunersMainPage::pages() const
{
    QList<TunerBasePage*> built;
    for (TunerBasePage* page : std::initializer_list<TunerBasePage*>{m_violin, m_viola, m_cello, m_doubleBass,
                                                                     m_guitar, m_bassGuitar, m_ukulele, m_banjo,
                                                                     m_balalaika, m_mandolin, m_dombra})
        if (page)
            built << page;
    return built;
}

template <class Page>
Page* TunersMainPage::built(Page*& member, int index)
{
    if (!member) {
        member = new Page;
        if (m_repeatModeSet)
            member->slotSetRepeatMode(m_repeatMode);
        if (m_pagesPanelButtonsHidden)
            member->hidePanelButtons();
        place(member, index);
    }
    return member;
}

// The stack's order: the plucked instruments the chooser lists first, then
// the bowed ones, then the rest.
TunerBasePage* TunersMainPage::pageAt(int index)
{
    switch (index) {
    case 0: return built(m_guitar, index);
    case 1: return built(m_bassGuitar, index);
    case 2: return built(m_ukulele, index);
    case 3: return built(m_banjo, index);
    case 4: return built(m_violin, index);
    case 5: return built(m_viola, index);
    case 6: return built(m_cello, index);
    case 7: return built(m_doubleBass, index);
    case 8: return built(m_balalaika, index);
    case 9: return built(m_mandolin, index);
    case 10: return built(m_dombra, index);
    default: return nullptr;
    }
}

void TunersMainPage::place(TunerBasePage* page, int index)
{
    QWidget* standIn = m_stack->widget(index);
    const bool current = m_stack->currentWidget() == standIn;
    m_stack->insertWidget(index, page);
    if (current)
        m_stack->setCurrentWidget(page);
    m_stack->removeWidget(standIn);
    delete standIn;
}

void TunersMainPage::slotStackChanged(int index)
{
    // Whoever brings a stand-in to the front gets the page in its place.
    if (index >= 0 && !qobject_cast<TunerBasePage*>(m_stack->widget(index)))
        pageAt(index);
}

void TunersMainPage::showPage(int index) { m_stack->setCurrentWidget(pageAt(index)); }

void TunersMainPage::hidePagesPanelButtons()
{
    m_pagesPanelButtonsHidden = true;
    for (TunerBasePage* page : pages())
        page->hidePanelButtons();
}

void TunersMainPage::slotShowViolin() { showPage(4); }
void TunersMainPage::slotShowViola() { showPage(5); }
void TunersMainPage::slotShowCello() { showPage(6); }
void TunersMainPage::slotShowDoubleBass() { showPage(7); }
void TunersMainPage::slotShowGuitar() { showPage(0); }
void TunersMainPage::slotShowBassGuitar() { showPage(1); }
void TunersMainPage::slotShowUkulele() { showPage(2); }
void TunersMainPage::slotShowBanjo() { showPage(3); }
void TunersMainPage::slotShowBalalaika() { showPage(8); }
void TunersMainPage::slotShowMandolin() { showPage(9); }
void TunersMainPage::slotShowDombra() { showPage(10); }

void TunersMainPage::slotSetRepeatMode(bool on)
{
    m_repeatModeSet = true;
    m_repeatMode = on;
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
