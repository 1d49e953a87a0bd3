#include "TunersExplorer.h"

#include "TunersCommonPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace QMMusic {

namespace {

struct Instrument
{
    const char* objectName;
    const char* caption;
    const char* signal;
    int row;
    int column;
};

// The chooser's buttons: guitars and banjo in the first column, the bowed
// strings in the second, the rest in the third.
const Instrument kInstruments[] = {
    {"GuitarButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Guitar</center>"), SIGNAL(showGuitar()), 0, 0},
    {"BassGuitarButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>BassGuitar</center>"), SIGNAL(showBassGuitar()), 2, 0},
    {"UkuleleButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Ukulele</center>"), SIGNAL(showUkulele()), 4, 0},
    {"BanjoButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Banjo</center>"), SIGNAL(showBanjo()), 6, 0},
    {"ViolinButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Violin</center>"), SIGNAL(showViolin()), 0, 1},
    {"ViolaButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Viola</center>"), SIGNAL(showViola()), 2, 1},
    {"CelloButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Cello</center>"), SIGNAL(showCello()), 4, 1},
    {"DoubleBassButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>DoubleBass</center>"), SIGNAL(showDoubleBass()), 6, 1},
    {"MandolinButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Mandolin</center>"), SIGNAL(showMandolin()), 0, 2},
    {"BalalaikaButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Balalaika</center>"), SIGNAL(showBalalaika()), 2, 2},
    {"DombraButton", QT_TRANSLATE_NOOP("QMMusic::TunersExplorer", "<center>Dombra</center>"), SIGNAL(showDombra()), 4, 2},
};

} // namespace

TunersExplorer::TunersExplorer(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("TunersExplorer");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* panel = new TunersCommonPanel;
    connect(panel, SIGNAL(repeatModeChangedTo(bool)), this, SIGNAL(repeatModeChangedTo(bool)));

    // The buttons' pictures come entirely from the style sheet.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(15, 15, 15, 15);
    QPushButton* guitar = nullptr;
    for (const Instrument& instrument : kInstruments) {
        auto* button = new QPushButton;
        button->setFixedSize(92, 92);
        button->setFlat(true);
        button->setCheckable(true);
        button->setObjectName(instrument.objectName);
        // The picture is the style sheet's; the caption below it names it.
        const QString caption = tr(instrument.caption);
        button->setToolTip(caption);
        button->setAccessibleName(QString(caption).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
        group->addButton(button);
        connect(button, SIGNAL(clicked()), this, instrument.signal);
        if (!guitar)
            guitar = button;
        grid->addWidget(button, instrument.row, instrument.column);
        grid->addWidget(new QLabel(tr(instrument.caption)), instrument.row + 1, instrument.column);
    }
    guitar->setChecked(true);

    // Eleven instruments in four rows are taller than a 1366 x 768 screen at
    // 125 % leaves a window: the buttons scroll where the window is lower,
    // and sit at the foot of the column, as ever, where it is not.
    auto* buttons = new QWidget;
    buttons->setObjectName("TunersExplorerButtons");
    auto* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addStretch(1);
    buttonsLayout->addLayout(grid);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("TunersExplorerScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buttons);
    // The column's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    buttons->setAutoFillBackground(false);
    scroll->setMinimumWidth(buttons->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(scroll, 1);
    setLayout(layout);
}

} // namespace QMMusic
