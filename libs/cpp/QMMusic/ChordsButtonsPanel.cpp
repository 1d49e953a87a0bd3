/*
 * Builds the root and type buttons, lays them out in two grids, and turns the checked pair into a
 * chord name and number. A click reaches slotButtonClicked(), which reads both groups back through
 * chordName(); selectChord() goes the other way, splitting a name to find the buttons to check.
 * Both paths end in chordChanged(). The captions double as data: they are searched for and joined
 * into names, so they must stay exactly as chordRootTexts() and kTypeButtonTexts give them.
 */
#include "ChordsButtonsPanel.h"

#include "ChordNaming.h"

#include <QMWidgets/App.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace QMMusic {

using QMWidgets::App;

namespace {

// The panel lists "m7" before "maj7", unlike the type slots of the chord index.
const char* const kTypeButtonTexts[] = {"", "m", "aug", "dim", "6", "m6", "7", "m7", "maj7", "9", "sus4"};

} // namespace

// The order matters: the buttons must be checkable before a group checks its first one, and
// typeButtons must be filled before typeButton() is used for the grid. The buttons start without a
// parent and get one when their grid is set on its frame.
ChordsButtonsPanel::ChordsButtonsPanel(QWidget* parent)
    : QFrame(parent)
{
    rootTexts = chordRootTexts();
    setObjectName("ChordsButtonsPanel");

    for (const QString& text : qAsConst(rootTexts))
        rootButtons << new QPushButton(text);
    for (const char* text : kTypeButtonTexts)
        typeButtons << new QPushButton(QString::fromLatin1(text));
    for (QPushButton* button : qAsConst(rootButtons))
        setupButton(button);
    for (QPushButton* button : qAsConst(typeButtons))
        setupButton(button);

    // Roots and types are each chosen one at a time, starting on the first.
    auto exclusiveGroup = [this](const QVector<QPushButton*>& buttons) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (QPushButton* button : buttons)
            group->addButton(button);
        // Checking from code does not emit buttonClicked, so building the panel announces no
        // chord.
        buttons.first()->setChecked(true);
        connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked),
                this, &ChordsButtonsPanel::slotButtonClicked);
        return group;
    };
    rootGroup = exclusiveGroup(rootButtons);
    typeGroup = exclusiveGroup(typeButtons);

    const bool small = App::isSmallScreen();
    const int gridMargin = small ? 1 : 3;

    auto* typeFrame = new QFrame;
    typeFrame->setObjectName("ChordOptionsFrame");
    auto* typeGrid = new QGridLayout;
    typeGrid->setContentsMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    typeGrid->setSpacing(3);
    // A null cell stays empty, while "" is the major button. Cells are found by caption, so this
    // layout is independent of the order in typeButtons, but each caption has to occur in both
    // tables.
    const char* const typeCells[2][6] = {
        {"", "m", "m6", "m7", "maj7", "aug"},
        {nullptr, "6", "7", "9", "dim", "sus4"},
    };
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column) {
            if (typeCells[row][column])
                typeGrid->addWidget(typeButton(QString::fromLatin1(typeCells[row][column])), row, column);
        }
    }
    typeFrame->setLayout(typeGrid);
    // The major chord's button shows no text (the chord's name has none
    // after the root); a screen reader still has to say which it is.
    if (QPushButton* major = typeButton(QString()))
        major->setAccessibleName(tr("major"));

    auto* rootFrame = new QFrame;
    rootFrame->setObjectName("ChordButtonsFrame");
    // For example, index 9 is "C b": 9 / 7 gives row 1 and 9 % 7 gives column 2, under "C".
    auto* rootGrid = new QGridLayout;
    rootGrid->setContentsMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    rootGrid->setSpacing(3);
    // Rows naturals, flats, sharps; each accidental stands under its natural.
    for (int i = 0; i < rootButtons.size(); ++i)
        rootGrid->addWidget(rootButtons.at(i), i / 7, i % 7);
    rootFrame->setLayout(rootGrid);

    auto* layout = new QVBoxLayout;
    if (small) {
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(3);
    }
    layout->addWidget(rootFrame);
    layout->addWidget(typeFrame);
    setLayout(layout);
}

ChordsButtonsPanel::~ChordsButtonsPanel() = default;

void ChordsButtonsPanel::setupButton(QPushButton* button)
{
    button->setFlat(true);
    button->setObjectName("PanelButton");
    button->setCheckable(true);
}

// Finds a button by its exact caption, hidden ones included; null when none matches.
QPushButton* ChordsButtonsPanel::typeButton(const QString& text) const
{
    for (QPushButton* button : typeButtons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// An unrecognised root leaves the previous root checked. The number comes from the whole name, not
// from the buttons: "Cxm" checks "C" and "m" but reports 131.
void ChordsButtonsPanel::selectChord(const QString& name)
{
    const QString root = recognizeChordRoot(name);
    if (!root.isEmpty()) {
        for (QPushButton* button : qAsConst(rootButtons)) {
            if (button->text() == root) {
                button->setChecked(true);
                break;
            }
        }
    }
    // An unrecognised type falls back to major, whose caption is empty.
    if (QPushButton* button = typeButton(recognizeChordType(name)))
        button->setChecked(true);
    emit chordChanged(chordIndex(name), name);
}

QString ChordsButtonsPanel::rootText() const
{
    const QAbstractButton* checked = rootGroup->checkedButton();
    return checked ? checked->text() : QString();
}

QString ChordsButtonsPanel::typeText() const
{
    const QAbstractButton* checked = typeGroup->checkedButton();
    return checked ? checked->text() : QString();
}

// Joined without a separator: "A b" and "m7" give "A bm7".
QString ChordsButtonsPanel::chordName() const
{
    return rootText() + typeText();
}

// 131 is also the number of a real chord, root slot 11 with "sus4" (11 × 11 + 10), so it alone
// does not prove a name unknown.
int ChordsButtonsPanel::chordIndex(const QString& name) const
{
    return chordIndexOfName(name);
}

void ChordsButtonsPanel::slotButtonClicked()
{
    const QString name = chordName();
    emit chordChanged(chordIndex(name), name);
}

// These positions follow kTypeButtonTexts, not the type slots: "m7" is 7 here but slot 8. Hiding
// does not uncheck, so a hidden type can still be part of chordName().
void ChordsButtonsPanel::hideMajor() { typeButtons.at(0)->hide(); }
void ChordsButtonsPanel::hideMinor() { typeButtons.at(1)->hide(); }
void ChordsButtonsPanel::hideAug() { typeButtons.at(2)->hide(); }
void ChordsButtonsPanel::hideDim() { typeButtons.at(3)->hide(); }
void ChordsButtonsPanel::hideSixth() { typeButtons.at(4)->hide(); }
void ChordsButtonsPanel::hideMinorSixth() { typeButtons.at(5)->hide(); }
void ChordsButtonsPanel::hideSeventh() { typeButtons.at(6)->hide(); }
void ChordsButtonsPanel::hideMinorSeventh() { typeButtons.at(7)->hide(); }
void ChordsButtonsPanel::hideMajorSeventh() { typeButtons.at(8)->hide(); }
void ChordsButtonsPanel::hideNinth() { typeButtons.at(9)->hide(); }
void ChordsButtonsPanel::hideSus4() { typeButtons.at(10)->hide(); }

// The quotient is cut to a whole number: a side of 1080 with n = 7 gives 154.
int screenPart(int n)
{
    // No caller may pass 0, but a division by zero must not take the program down.
    return n == 0 ? 0 : App::minScreenSide() / n;
}

} // namespace QMMusic
