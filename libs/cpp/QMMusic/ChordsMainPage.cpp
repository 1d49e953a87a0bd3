#include "ChordsMainPage.h"

#include "ChordView.h"
#include "ChordsButtonsPanel.h"
#include "Transposer.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/SampleWarmUp.h>
#include <QMWidgets/App.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace QMMusic {

namespace {
constexpr int kChordCount = 132;
}

ChordsMainPage::ChordsMainPage(QWidget* parent)
    : BaseMainPage(parent)
    , chordSamples(kChordCount)
    , chordFingerings(kChordCount)
{
    setObjectName("MainPage");
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    // Where a screen cannot hold this, the window fitter lowers it (1366 x
    // 768 at 125 %, 1920 x 1080 at 200 %), and the page below the promotion
    // bar scrolls rather than squeezing its parts.
    setMinimumSize(400, 600);
    resourcesPath = QMWidgets::App::instance()->resourcesPath();
    // The chords' samples are decoded once the page has shown its first
    // frame, so that its first chord sounds as fast as any other; the
    // table is filled by the instrument's page, so it is read only then.
    QMMultiMedia::SampleWarmUp::afterFirstPaint(this, [this] {
        QStringList samples;
        for (const QStringList& chord : qAsConst(chordSamples))
            samples += chord;
        samples.removeAll(QString());
        samples.removeDuplicates();
        return samples;
    });

    buttonsPanel = new ChordsButtonsPanel;
    chordView = new ChordView;
    transposer = new Transposer;
    transposer->setButtonsPanel(buttonsPanel);

    connect(buttonsPanel, SIGNAL(chordChanged(int, const QString&)), this, SLOT(slotSetChordAndName(int, QString)));
    connect(chordView, SIGNAL(play()), this, SLOT(slotPlay()));
    connect(transposer, SIGNAL(play()), this, SLOT(slotPlay()));

    if (QMWidgets::App::isSmallScreen()) {
        buttonsPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        chordView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The panel, the view and the transposer keep their least sizes: given
    // less, the root grid's rows lay over one another and the instrument's
    // picture was cut. A window shorter than they need scrolls them instead;
    // one that holds them shows no scroll bar and no frame.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(buttonsPanel);
    contentLayout->addWidget(chordView);
    contentLayout->addWidget(transposer);
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("ChordsArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    // The page's background shows through, as it did around the parts.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(promoMenuBar());
    layout->addWidget(area);
    setLayout(layout);
}

ChordsMainPage::~ChordsMainPage() = default;

void ChordsMainPage::setInstrument(const QString& id) { chordView->setInstrument(id); }
void ChordsMainPage::setInstrumentParameter(int value) { instrumentParameter = value; }

int ChordsMainPage::currentTabIndex() const { return transposer->currentIndex(); }
void ChordsMainPage::setCurrentTabIndex(int index) { transposer->setCurrentIndex(index); }
QStringList ChordsMainPage::transposerChords() const { return transposer->chords(); }
void ChordsMainPage::setTransposerChords(const QStringList& chords) { transposer->setChords(chords); }
void ChordsMainPage::loadTransposerSoundSetting() { transposer->loadSoundSetting(); }
void ChordsMainPage::updateFavoritesMenu() { transposer->updateFavoritesMenu(); }
void ChordsMainPage::selectChord(const QString& name) { buttonsPanel->selectChord(name); }
QString ChordsMainPage::chordName() const { return buttonsPanel->chordName(); }

void ChordsMainPage::slotSetChordAndName(int n, QString str)
{
    // The panel only ever names indices of the table; anything else would be
    // a programming error elsewhere, and must not read outside the table.
    if (n < 0 || n >= kChordCount)
        return;
    currentChord = n;
    chordView->setChord(n, chordFingerings.at(n), str);
}

void ChordsMainPage::slotPlay()
{
    slotPlayChord(chordSamples.at(currentChord));
}

void ChordsMainPage::slotPlayChord(QStringList samples)
{
    // All strings start together and ring on; a new chord does not stop the last.
    QMMultiMedia::AudioPoolPlayer* pool = QMMultiMedia::AudioPoolPlayer::instance();
    for (const QString& sample : samples) {
        if (!sample.isEmpty())
            pool->play(sample);
    }
}

} // namespace QMMusic
