#include "ChordView.h"

#include "ChordPhotoView.h"
#include "ChordStandardView.h"
#include "ChordTabView.h"

#include <QMWidgets/App.h>
#include <QMWidgets/Styling.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace QMMusic {

using QMWidgets::App;

ChordView::ChordView(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("ChordView");

    standardView = new ChordStandardView;
    tabView = new ChordTabView;
    photoView = new ChordPhotoView;
    instrumentLabel = new QFrame;
    instrumentLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Its picture is the style sheet's border image, which a plain frame
    // draws only as a styled background; every (re)polish by a style sheet
    // clears that again (see eventFilter). Without it the instrument never
    // showed under the play button.
    instrumentLabel->setAttribute(Qt::WA_StyledBackground, true);
    instrumentLabel->installEventFilter(this);

    auto* playButton = new QPushButton;
    playButton->setObjectName("PlayButton");
    // The button is a picture from the style sheet; the tip names it.
    QMWidgets::setToolTipAndAccessibleName(playButton, tr("Play"));
    connect(playButton, &QPushButton::clicked, this, &ChordView::play);

    const bool small = App::isSmallScreen();
    auto* optionsFrame = new QFrame;
    optionsFrame->setObjectName("ViewOptionsFrame");
    optionsFrame->setMaximumWidth(small ? 56 : 64);

    auto* optionsLayout = new QVBoxLayout;
    if (small) {
        optionsLayout->setContentsMargins(2, 2, 2, 2);
        optionsLayout->setSpacing(2);
    }
    optionsLayout->addWidget(playButton);
    optionsLayout->setAlignment(Qt::AlignCenter);
    optionsLayout->addWidget(instrumentLabel);
    optionsLayout->addStretch(1);
    optionsFrame->setLayout(optionsLayout);

    auto* drawingsLayout = new QVBoxLayout;
    drawingsLayout->addWidget(standardView);
    drawingsLayout->addWidget(tabView);

    auto* layout = new QHBoxLayout;
    if (small) {
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(1);
    }
    layout->addWidget(optionsFrame);
    layout->addLayout(drawingsLayout);
    layout->addWidget(photoView);
    setLayout(layout);
}

ChordView::~ChordView() = default;

bool ChordView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == instrumentLabel && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange))
        instrumentLabel->setAttribute(Qt::WA_StyledBackground, true);
    return QFrame::eventFilter(watched, event);
}

QSize ChordView::minimumSizeHint() const
{
    // At least 150 x 150, and never less than the play button and the
    // instrument's picture need: a fixed minimum let a short window squeeze
    // the view and cut the picture under the button.
    return QFrame::minimumSizeHint().expandedTo(QSize(150, 150));
}

void ChordView::setChord(int index, const QVector<int>& fingering, const QString& name)
{
    standardView->setChord(index, fingering, name);
    tabView->setChord(index, fingering, name);
    photoView->setChord(index, fingering, name);
}

void ChordView::setInstrument(const QString& id)
{
    instrumentId = id;
    standardView->setInstrument(id);
    tabView->setInstrument(id);
    photoView->setInstrument(id);
    instrumentLabel->setObjectName("InstrumentLabel_" + id);
    // The style sheet picks the picture by that name; a style worked out
    // before the name was given (a scroll area asks the page's sizes as it
    // takes it) is worked out again.
    instrumentLabel->style()->unpolish(instrumentLabel);
    instrumentLabel->style()->polish(instrumentLabel);
    instrumentLabel->setAttribute(Qt::WA_StyledBackground, true);
    instrumentLabel->update();
    instrumentLabel->setFixedSize(40, 105);
}

} // namespace QMMusic
