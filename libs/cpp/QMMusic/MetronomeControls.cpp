/*
 * Keeps the tempo as the text of a label and lets three inputs change it: the step buttons, the
 * list of named ranges and outside callers. Each path ends in setTempo(), which writes the label
 * and emits intervalChanged(). The list and the label influence each other: a step moves the list
 * to the matching row, and a row becoming current puts its lowest tempo in the label. That second
 * effect is why stepping down silences the list. The beats per bar take a separate path from menu
 * entry to field to signal.
 */
#include "MetronomeControls.h"

#include <QMWidgets/App.h>
#include <QMWidgets/MenuPlacement.h>
#include <QMWidgets/Styling.h>

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace QMMusic {

// The rows run upwards without gap or overlap from kSlowest to kFastest, so every tempo the step
// buttons reach has exactly one row. The range text is separate from the two numbers and must be
// changed along with them. The macros only mark the strings; tr() in the constructor translates
// them.
const MetronomeControls::TempoRange MetronomeControls::kTempoRanges[6] = {
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Largo"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "38-56"), 38, 56},
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Adagio"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "57-70"), 57, 70},
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Andante"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "71-96"), 71, 96},
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Moderato"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "97-108"), 97, 108},
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Allegro"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "109-168"), 109, 168},
    {QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "Presto"), QT_TRANSLATE_NOOP("QMMusic::MetronomeControls", "169-208"), 169, 208},
};

MetronomeControls::MetronomeControls(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MetronomeControls"));

    // The widgets start without a parent; the layouts at the end hand them to this frame, which
    // then owns them.
    m_visibleTickButton = new QPushButton;
    m_audibleTickButton = new QPushButton;
    m_tempoList = new QTreeWidget;
    m_beatsButton = new QPushButton(QString::number(m_beatsCount));
    m_beatButton = new QPushButton;
    m_tempoLabel = new QLabel;
    m_tempoIncButton = new QPushButton;
    m_tempoDecButton = new QPushButton;

    m_tempoLabel->setText(QStringLiteral("38"));
    m_tempoLabel->setAlignment(Qt::AlignCenter);

    connect(m_tempoIncButton, SIGNAL(clicked()), this, SLOT(slotTempoInc()));
    connect(m_tempoDecButton, SIGNAL(clicked()), this, SLOT(slotTempoDec()));

    auto* menu = new QMenu(m_beatsButton);
    // slotBeatsCountChanged() reads the number back from the entry's text, so the texts must stay
    // plain integers.
    for (const char* text : {"0", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})
        menu->addAction(QString::fromLatin1(text), this, SLOT(slotBeatsCountChanged()), QKeySequence());
    m_beatsButton->setMenu(menu);
    QMWidgets::MenuPlacement::besideOpener(menu);

    m_visibleTickButton->setObjectName(QStringLiteral("VisibleTickButton"));
    m_audibleTickButton->setObjectName(QStringLiteral("AudiableTickButton"));
    m_beatsButton->setObjectName(QStringLiteral("BeatCombo"));
    m_beatButton->setObjectName(QStringLiteral("BeatButton"));
    m_tempoLabel->setObjectName(QStringLiteral("TempoLabel"));
    m_tempoIncButton->setObjectName(QStringLiteral("TempoIncButton"));
    m_tempoDecButton->setObjectName(QStringLiteral("TempoDecButton"));

    m_visibleTickButton->setToolTip(tr("Visible Tick"));
    m_audibleTickButton->setToolTip(tr("Audible Tick"));
    m_visibleTickButton->setCheckable(true);
    m_audibleTickButton->setCheckable(true);
    // The buttons are pictures from the style sheet: a screen reader names
    // them by their tips, or by what they do.
    m_visibleTickButton->setAccessibleName(m_visibleTickButton->toolTip());
    m_audibleTickButton->setAccessibleName(m_audibleTickButton->toolTip());
    QMWidgets::setToolTipAndAccessibleName(m_tempoIncButton, tr("Faster"));
    QMWidgets::setToolTipAndAccessibleName(m_tempoDecButton, tr("Slower"));
    m_beatButton->setAccessibleName(tr("Beats per bar"));
    m_beatsButton->setAccessibleName(tr("Beats per bar"));

    for (QPushButton* b : {m_tempoIncButton, m_tempoDecButton, m_visibleTickButton, m_audibleTickButton,
                           m_beatButton, m_beatsButton})
        b->setFlat(true);

    // Signal tied to signal: the checked state goes out unchanged, and this class keeps no copy of
    // it.
    connect(m_visibleTickButton, SIGNAL(toggled(bool)), this, SIGNAL(visibleTickChanged(bool)));
    connect(m_audibleTickButton, SIGNAL(toggled(bool)), this, SIGNAL(audibleTickChanged(bool)));

    m_tempoList->header()->hide();
    m_tempoList->setColumnCount(2);
    m_tempoList->setColumnWidth(0, QMWidgets::App::isSmallScreen() ? 65 : 115);
    m_tempoList->setColumnWidth(1, 30);
    m_tempoList->setSortingEnabled(false);
    m_tempoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tempoList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tempoList->setRootIsDecorated(false);
    connect(m_tempoList, SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), this,
            SLOT(slotCurrentItemChanged()));
    m_tempoList->setHeaderLabels({tr("Name"), tr("Range")});

    for (int i = 0; i < 6; ++i) {
        // Built with the list as parent, each item is appended to it and owned by it; m_rows only
        // borrows the pointers, to tell by address which row is current.
        m_rows[i] = new QTreeWidgetItem(m_tempoList);
        m_rows[i]->setText(0, tr(kTempoRanges[i].name));
        m_rows[i]->setText(1, tr(kTempoRanges[i].range));
    }
    // Runs slotCurrentItemChanged(), connected above, so the label and m_rows must be ready by
    // now. It sets the tempo to 38, and nobody outside can be connected yet to hear that
    // announcement.
    m_tempoList->setCurrentItem(m_rows[0]);

    auto* tempoRow = new QHBoxLayout;
    tempoRow->setContentsMargins(0, 0, 0, 0);
    tempoRow->setSpacing(0);
    tempoRow->addStretch(1);
    tempoRow->addWidget(m_tempoDecButton);
    tempoRow->addWidget(m_tempoLabel);
    tempoRow->addWidget(m_tempoIncButton);
    tempoRow->addStretch(1);

    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    listRow->addStretch(1);
    listRow->addWidget(m_tempoList);
    listRow->addStretch(1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addStretch(0);
    buttonRow->addSpacing(5);
    buttonRow->addWidget(m_visibleTickButton);
    buttonRow->addSpacing(5);
    buttonRow->addWidget(m_audibleTickButton);
    buttonRow->addSpacing(5);
    buttonRow->addWidget(m_beatButton);
    buttonRow->addWidget(m_beatsButton);
    buttonRow->addStretch(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(tempoRow);
    layout->addLayout(listRow);
    layout->addLayout(buttonRow);
}

int MetronomeControls::tempo() const
{
    bool ok = false;
    const int bpm = m_tempoLabel->text().toInt(&ok);
    return ok ? bpm : 1000;
}

// The value is taken as given; the step slots limit it before they call. The label is written
// before the signal, so a listener that asks tempo() gets the new value.
void MetronomeControls::setTempo(int bpm)
{
    m_tempoLabel->setText(QString::number(bpm));
    emit intervalChanged(bpm);
}

// Both ends belong to a row: 96 finds the third, 97 the fourth. Unless the list's signals are
// blocked, a change of row also sets the tempo to that row's lowest: coming from another row, 120
// leaves the label at 109. A caller that wants 120 kept has to call setTempo() afterwards.
void MetronomeControls::selectTempoRange(int bpm)
{
    for (int i = 0; i < 6; ++i) {
        if (bpm >= kTempoRanges[i].lowest && bpm <= kTempoRanges[i].highest) {
            if (m_tempoList->currentItem() != m_rows[i])
                m_tempoList->setCurrentItem(m_rows[i]);
            return;
        }
    }
}

void MetronomeControls::slotBeatsCountChanged()
{
    // sender() is null when the slot is called directly instead of by a signal; nothing changes
    // then.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    bool ok = false;
    const int beats = action->text().toInt(&ok);
    if (!ok)
        return;
    // Button and field are updated before the signal, so a listener calling beatsCount() sees the
    // new count. Choosing the same count again announces it again.
    m_beatsButton->setText(action->text());
    m_beatsCount = beats;
    emit beatsCountChanged(beats);
}

void MetronomeControls::slotTempoInc()
{
    bool ok = false;
    const int bpm = m_tempoLabel->text().toInt(&ok);
    if (!ok)
        return;
    // At 208 the tempo stays and is announced once more.
    const int next = std::min(bpm + 1, kFastest);
    setTempo(next);
    // The list's signals may stay on here: a step up out of the current row lands on the next
    // row's lowest, so 56 becomes 57 and the row sets 57 again. The new tempo is then announced
    // twice.
    selectTempoRange(next);
}

void MetronomeControls::slotTempoDec()
{
    bool ok = false;
    const int bpm = m_tempoLabel->text().toInt(&ok);
    if (!ok)
        return;
    const int next = std::max(bpm - 1, kSlowest);
    setTempo(next);
    // Going down into the previous row keeps the tempo reached, not that
    // row's lowest.
    const bool blocked = m_tempoList->blockSignals(true);
    // From 57 the step gives 56 and the first row becomes current; with signals on, that row would
    // pull the tempo down to 38. The highlight still moves, as the view follows its selection
    // model, whose signals are not blocked.
    selectTempoRange(next);
    // Puts back the earlier state rather than plain false, so a block set by a caller outlasts
    // this slot.
    m_tempoList->blockSignals(blocked);
}

// Answers a change made by the user and one made by code alike. With no current item the tempo
// stays as it is.
void MetronomeControls::slotCurrentItemChanged()
{
    QTreeWidgetItem* current = m_tempoList->currentItem();
    for (int i = 0; i < 6; ++i) {
        if (current && current == m_rows[i]) {
            setTempo(kTempoRanges[i].lowest);
            return;
        }
    }
}

} // namespace QMMusic
