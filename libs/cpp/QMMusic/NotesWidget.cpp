#include "NotesWidget.h"

#include "NoteNames.h"
#include "StaffPositionTable.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace QMMusic {

namespace {

const QString kLetters = QStringLiteral("CDEFGAB");
constexpr int kNoStep = std::numeric_limits<int>::min();
// Step 58 is C0; each step up is the next natural note, up to B8 on step -4.
constexpr int kLowestStep = 58;

// A spacing the staff can draw and measure with. A staff of no height, or
// one given no line positions, has none and shows nothing but its buttons.
bool usableSpacing(float d)
{
    return std::isfinite(d) && d > 0.0f && d < 1.0e6f;
}

// The natural note on a staff step: letter index 0 (C) to 6 (B) and octave,
// or false outside the named steps.
bool noteOnStep(int step, int* letter, int* octave)
{
    for (int n = 0; n <= 8; ++n) {
        const int c = kLowestStep - 7 * n;
        if (c - 7 < step && step <= c) {
            *letter = c - step;
            *octave = n;
            return true;
        }
    }
    return false;
}

// The step of a natural note name ("F5" is 20), or kNoStep.
int stepOfNote(const QString& note)
{
    if (note.size() != 2 || !note.at(1).isDigit())
        return kNoStep;
    const int letter = kLetters.indexOf(note.at(0));
    const int octave = note.at(1).digitValue();
    if (letter < 0 || octave > 8)
        return kNoStep;
    return kLowestStep - 7 * octave - letter;
}

QPixmap scaledPicture(const QString& path, int width, int height)
{
    const QPixmap picture(path);
    if (picture.isNull() || width <= 0 || height <= 0)
        return QPixmap();
    return picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPushButton* signButton(const char* name)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setFixedSize(37, 37);
    button->setCheckable(true);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

NotesWidget::NotesWidget(QWidget* parent)
    : QFrame(parent)
{
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);

    flatButton = signButton("FlatSignButton");
    sharpButton = signButton("SharpSignButton");
    naturalButton = signButton("NaturalSignButton");
    naturalButton->setChecked(true);
    connect(flatButton, &QPushButton::clicked, this, &NotesWidget::slotSetFlat);
    connect(sharpButton, &QPushButton::clicked, this, &NotesWidget::slotSetSharp);
    connect(naturalButton, &QPushButton::clicked, this, &NotesWidget::slotSetNatural);

    setMouseTracking(true);

    solfegeNames = {tr("do"), tr("re"), tr("mi"), tr("fa"), tr("sol"), tr("la"), tr("si")};

    noteLabel = new QLabel;
    noteLabel->setObjectName(QStringLiteral("NoteLabel"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(1, 1, 1, 1);
    buttonRow->setSpacing(2);
    buttonRow->addWidget(naturalButton);
    buttonRow->addWidget(sharpButton);
    buttonRow->addWidget(flatButton);

    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addLayout(buttonRow);
    topRow->addStretch(1);
    topRow->addWidget(noteLabel);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addLayout(topRow);
    layout->addStretch(1);
    setLayout(layout);
}

NotesWidget::~NotesWidget() = default;

void NotesWidget::setInstrument(const QString& name)
{
    instrument = name;
}

void NotesWidget::setScale(const float& value)
{
    scale = value;
}

void NotesWidget::setFirstLine(const int& value)
{
    firstLine = value;
}

void NotesWidget::setLinesCount(const int& value)
{
    linesCount = value;
}

void NotesWidget::setLinesOffset(const int& value)
{
    linesOffset = value;
}

void NotesWidget::setHideBassStaff(bool hide)
{
    hideBassStaff = hide;
}

void NotesWidget::setHideTrebleStaff(bool hide)
{
    hideTrebleStaff = hide;
}

float NotesWidget::lineSpacing() const
{
    if (linesCount == 0)
        return 0.0f;
    return float(rect().height()) * scale / float(linesCount);
}

QPoint NotesWidget::notePosition(const QString& note) const
{
    return QPoint(10, notePositions.value(note, 0));
}

void NotesWidget::initNotePositions()
{
    const float s = float(rect().height()) / float(StaffReferenceHeight);
    const QString name = instrument.toLower();
    for (const StaffPositionRow& row : staffPositionTable()) {
        if (name != QLatin1String(row.instrument))
            continue;
        for (const StaffPosition& entry : row.entries)
            notePositions[QLatin1String(entry.note)] = int(s * float(entry.reference));
        return;
    }
}

void NotesWidget::selectNote(const QString& note, const QString& syllable)
{
    const int accidental = checkedAccidental();
    setNoteLabel(note, syllable, accidental);
    emit noteChanged(note, accidental);
}

void NotesWidget::setNoteLabel(const QString& note, const QString& syllable, int accidental)
{
    // Negative and positive values count as the buttons count them, so the
    // label never contradicts the checked sign.
    QString sign;
    if (accidental < 0)
        sign = QStringLiteral("<b>\u266D</b>");
    else if (accidental > 0)
        sign = QStringLiteral("#");
    noteLabel->setText(QStringLiteral("<CENTER><FONT SIZE=\"10\">") + sign + note
                       + QStringLiteral("</FONT><br><FONT SIZE=\"5\">(") + sign + syllable
                       + QStringLiteral(")</FONT></CENTER>"));
}

void NotesWidget::slotShowNote(const QString& note, int accidental)
{
    // An empty note has no first letter and falls to the last syllable, like
    // any character that is not a note letter.
    const int letter = note.isEmpty() ? -1 : kLetters.indexOf(note.at(0));
    const QString syllable = solfegeNames.at(letter >= 0 ? letter : 6);
    setNoteLabel(note, syllable, accidental);

    if (accidental == 0)
        slotSetNatural();
    else if (accidental < 0)
        slotSetFlat();
    else
        slotSetSharp();

    const auto stored = notePositions.constFind(note);
    if (stored == notePositions.constEnd())
        return;
    pointerPos = QPoint(10, shownHeadY(note, stored.value()));
    // The repaint names the note under the head; a note that came from
    // outside must not be sent back out.
    const QSignalBlocker blocker(this);
    repaint();
}

void NotesWidget::slotSetFlat()
{
    flatButton->setChecked(true);
    sharpButton->setChecked(false);
    naturalButton->setChecked(false);
}

void NotesWidget::slotSetSharp()
{
    flatButton->setChecked(false);
    sharpButton->setChecked(true);
    naturalButton->setChecked(false);
}

void NotesWidget::slotSetNatural()
{
    flatButton->setChecked(false);
    sharpButton->setChecked(false);
    naturalButton->setChecked(true);
}

void NotesWidget::mousePressEvent(QMouseEvent* event)
{
    // Cleared so that the repaint selects (and announces) the note under the
    // pointer even when it is the one already shown: every click counts.
    currentNote.clear();
    pointerPos = event->pos();
    repaint();
    if (currentNote.isEmpty())
        return;
    const QMWidgets::App* app = QMWidgets::App::instance();
    const QString folder = app ? app->resourcesPath() : QString();
    QMMultiMedia::AudioPoolPlayer::instance()->play(folder + instrument.toLower() + QStringLiteral("_440_")
                                                    + enharmonicFolding(currentNote, checkedAccidental())
                                                    + QStringLiteral(".mp3"));
}

void NotesWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void NotesWidget::mouseMoveEvent(QMouseEvent* event)
{
    pointerPos = event->pos();
    QFrame::mouseMoveEvent(event);
    update();
}

void NotesWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void NotesWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void NotesWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        const float d = lineSpacing();
        if (usableSpacing(d)) {
            const float ledger = d * 1.2f;
            const float middle = 0.5f * float(width());
            for (int i = firstLine; i < linesCount; ++i) {
                const float y = float(i) * d - float(linesOffset) * d;
                const bool full = (i >= 10 && i <= 14 && !hideTrebleStaff) || (i >= 16 && i <= 20 && !hideBassStaff);
                if (full)
                    painter.drawLine(QLineF(0.0, y, width(), y));
                else
                    painter.drawLine(QLineF(middle + ledger, y, middle - ledger, y));
            }

            const int trebleSide = int(8.0f * d);
            const int trebleTop = int(8.0f * d - float(linesOffset) * d);
            const int bassSide = int(4.0f * d);
            const int bassTop = int(16.0f * d - float(linesOffset) * d);
            if (clefsStale) {
                const qreal r = QMWidgets::App::devicePixelRatio();
                if (!hideTrebleStaff) {
                    const int side = int(trebleSide * r);
                    trebleClefPixmap = scaledPicture(QStringLiteral(":/violinkey.png"), side, side);
                }
                if (!hideBassStaff) {
                    const int side = int(bassSide * r);
                    bassClefPixmap = scaledPicture(QStringLiteral(":/basskey.png"), side, side);
                }
                clefsStale = false;
            }
            if (!hideTrebleStaff)
                painter.drawPixmap(QRect(0, trebleTop, trebleSide, trebleSide), trebleClefPixmap);
            if (!hideBassStaff)
                painter.drawPixmap(QRect(0, bassTop, bassSide, bassSide), bassClefPixmap);

            drawNote(painter);
        }
    }
    QFrame::paintEvent(event);
}

void NotesWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    initNotePositions();
    clefsStale = true;
    noteHeadStale = true;
}

void NotesWidget::drawNote(QPainter& painter)
{
    if (pointerPos.isNull())
        return;
    const float d = lineSpacing();
    const int step = staffStep(float(pointerPos.y()));
    if (step == kNoStep)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const float h = d / 2.0f;
    const float top = float(step) * h - float(linesOffset) * d - h;
    if (top < float(firstLine - linesOffset) * d - 1.2f * float(int(d)))
        return;

    const float w = d / 1.2f;
    const int cx = width() / 2;
    const QRect head(int(float(cx) - w), int(top), int(2.2f * w), int(d));
    if (noteHeadStale) {
        const qreal r = QMWidgets::App::devicePixelRatio();
        noteHeadPixmap = scaledPicture(QStringLiteral(":/note.png"), int(head.width() * r), int(head.height() * r));
        noteHeadStale = false;
    }
    painter.drawPixmap(head, noteHeadPixmap);

    QString sign;
    if (flatButton->isChecked())
        sign = QStringLiteral("\u266D");
    else if (sharpButton->isChecked())
        sign = QStringLiteral("#");
    if (!sign.isEmpty()) {
        QFont signFont = font();
        const int pixels = int(1.5f * d);
        if (pixels > 0)
            signFont.setPixelSize(pixels);
        painter.setFont(signFont);
        painter.drawText(QPoint(int(float(cx) - w - 1.5f * w), int(top + d)), sign);
    }

    int letter = 0;
    int octave = 0;
    if (!noteOnStep(step, &letter, &octave))
        return;
    const QString name = kLetters.at(letter) + QString::number(octave);
    if (name != currentNote) {
        currentNote = name;
        selectNote(name, solfegeNames.at(letter) + QString::number(octave));
    }
}

int NotesWidget::checkedAccidental() const
{
    if (flatButton->isChecked())
        return -1;
    if (sharpButton->isChecked())
        return 1;
    return 0;
}

int NotesWidget::staffStep(float y) const
{
    const float d = lineSpacing();
    if (!usableSpacing(d))
        return kNoStep;
    const float steps = (y + float(linesOffset) * d) / (d / 2.0f);
    if (!std::isfinite(steps) || std::fabs(steps) > 1.0e6f)
        return kNoStep;
    return int(steps);
}

int NotesWidget::shownHeadY(const QString& note, int stored) const
{
    const int wanted = stepOfNote(note);
    if (wanted == kNoStep || staffStep(float(stored)) == wanted)
        return stored;
    // Some stored positions sit a pixel or two past the edge of their band
    // at some heights; the head then belongs to the note the board named,
    // not to its neighbour.
    const int reach = int(lineSpacing()) + 2;
    for (int k = 1; k <= reach; ++k) {
        if (staffStep(float(stored + k)) == wanted)
            return stored + k;
        if (staffStep(float(stored - k)) == wanted)
            return stored - k;
    }
    return stored;
}

} // namespace QMMusic
