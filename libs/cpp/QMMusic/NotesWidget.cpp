#include "NotesWidget.h"

#include "NoteNames.h"
#include "StaffPositionTable.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>
#include <QMViewer/PictureMemoryRelease.h>
#include <QMWidgets/Styling.h>

#include <QHBoxLayout>
#include <QHash>
#include <QImage>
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

// Where a picture's ink (anything not transparent) lies, as parts of its
// width and height, measured once per picture on a small copy: a clef
// scaled to a tall staff is large, and scanning it at every resize would
// cost more than all the rest of the resize.
QHash<QString, QRectF>& knownInk()
{
    static QHash<QString, QRectF> known;
    return known;
}

QRectF measureInk(const QImage& picture)
{
    if (picture.isNull())
        return QRectF();
    const QImage small = picture.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    int left = small.width(), right = -1, top = small.height(), bottom = -1;
    for (int y = 0; y < small.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QRectF();
    return QRectF(qreal(left) / small.width(), qreal(top) / small.height(), qreal(right + 1 - left) / small.width(),
                  qreal(bottom + 1 - top) / small.height());
}

QRectF inkOf(const QString& path)
{
    const auto found = knownInk().constFind(path);
    if (found != knownInk().constEnd())
        return found.value();
    const QRectF ink = measureInk(QImage(path));
    knownInk().insert(path, ink);
    return ink;
}

// Read as an image, not through QPixmap's file constructor, which would
// keep the whole clef (4 MB) in Qt's picture cache after the staff has gone;
// the staff keeps only the copy scaled to its size. A clef's ink is measured
// on the same reading, so that a first showing decodes each clef once.
QPixmap scaledPicture(const QString& path, int width, int height, bool measureItsInk = false)
{
    const QImage picture(path);
    if (measureItsInk && !knownInk().contains(path))
        knownInk().insert(path, measureInk(picture));
    if (picture.isNull() || width <= 0 || height <= 0)
        return QPixmap();
    return QPixmap::fromImage(picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
    // The clefs are decoded whole, 4 MB each, before they are scaled.
    QMViewer::PictureMemoryRelease::attach(this);

    flatButton = signButton("FlatSignButton");
    sharpButton = signButton("SharpSignButton");
    naturalButton = signButton("NaturalSignButton");
    // Pictures from the style sheet; the tips name the signs.
    QMWidgets::setToolTipAndAccessibleName(flatButton, tr("Flat"));
    QMWidgets::setToolTipAndAccessibleName(sharpButton, tr("Sharp"));
    QMWidgets::setToolTipAndAccessibleName(naturalButton, tr("Natural"));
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
    lowestNoteStep = kNoStep;
    for (const StaffPositionRow& row : staffPositionTable())
        if (name.toLower() == QLatin1String(row.instrument))
            for (const StaffPosition& entry : row.entries)
                lowestNoteStep = qMax(lowestNoteStep, stepOfNote(QLatin1String(entry.note)));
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
    const float height = float(rect().height());
    const float d = height * scale / float(linesCount);
    if (lowestNoteStep == kNoStep || !usableSpacing(d))
        return d;
    // Some pages' geometry puts the lowest note's head a few pixels below
    // the bottom edge; the staff closes up just enough to show it whole. A
    // geometry that leaves much more of the range out (a large scale) means
    // to, and stays as it is; so does a quarter pixel over, which the head's
    // truncated rectangle keeps inside.
    const float reach = float(lowestNoteStep + 1) / 2.0f - float(linesOffset);
    const float over = d * reach - height;
    return reach > 0.0f && over > 0.25f && over <= 0.05f * height ? height / reach : d;
}

QRect NotesWidget::noteHeadRect() const
{
    if (pointerPos.isNull())
        return QRect();
    return headRectOnStep(staffStep(float(pointerPos.y())));
}

QRect NotesWidget::trebleClefRect() const
{
    return clefInk(true);
}

QRect NotesWidget::bassClefRect() const
{
    return clefInk(false);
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
            prepareClefs();
            const float ledger = d * 1.2f;
            const float middle = headColumn();
            for (int i = firstLine; i < linesCount; ++i) {
                const float y = float(i) * d - float(linesOffset) * d;
                const bool full = (i >= 10 && i <= 14 && !hideTrebleStaff) || (i >= 16 && i <= 20 && !hideBassStaff);
                if (full)
                    painter.drawLine(QLineF(0.0, y, width(), y));
                else
                    painter.drawLine(QLineF(middle + ledger, y, middle - ledger, y));
            }

            if (!hideTrebleStaff)
                painter.drawPixmap(clefSquare(true), trebleClefPixmap);
            if (!hideBassStaff)
                painter.drawPixmap(clefSquare(false), bassClefPixmap);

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
    const int step = staffStep(float(pointerPos.y()));
    const QRect head = headRectOnStep(step);
    if (head.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const float d = lineSpacing();
    const float top = float(head.top());
    const float w = d / 1.2f;
    const int cx = int(headColumn());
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
    return int(std::floor(steps + 0.5f));
}

QRect NotesWidget::headRectOnStep(int step) const
{
    const float d = lineSpacing();
    if (step == kNoStep || !usableSpacing(d))
        return QRect();
    const float h = d / 2.0f;
    const float top = float(step) * h - float(linesOffset) * d - h;
    // No higher than the space above the first line drawn, and never cut
    // by the staff's edges.
    if (top < float(firstLine - linesOffset) * d - 1.2f * float(int(d)))
        return QRect();
    const float w = d / 1.2f;
    const QRect head(int(headColumn() - w), int(top), int(2.2f * w), int(d));
    if (head.top() < 0 || head.bottom() >= height())
        return QRect();
    return head;
}

float NotesWidget::headColumn() const
{
    const float middle = 0.5f * float(width());
    const float d = lineSpacing();
    if (!usableSpacing(d))
        return middle;
    int clefs = 0;
    if (!hideTrebleStaff)
        clefs = qMax(clefs, clefInk(true).right() + 1);
    if (!hideBassStaff)
        clefs = qMax(clefs, clefInk(false).right() + 1);
    if (clefs <= 0)
        return middle;
    // The sign stands one and a half head widths left of the head, the head
    // reaches 1.2 of its half width right of the column.
    const float w = d / 1.2f;
    const float gap = qMax(2.0f, 0.25f * d);
    const float clear = float(clefs) + gap + 2.5f * w;
    const float rightmost = float(width()) - 1.0f - 1.2f * w;
    return qMax(middle, qMin(clear, rightmost));
}

void NotesWidget::prepareClefs()
{
    if (!clefsStale)
        return;
    const qreal r = QMWidgets::App::devicePixelRatio();
    if (!hideTrebleStaff) {
        const int side = int(clefSquare(true).width() * r);
        trebleClefPixmap = scaledPicture(QStringLiteral(":/violinkey.png"), side, side, true);
    }
    if (!hideBassStaff) {
        const int side = int(clefSquare(false).width() * r);
        bassClefPixmap = scaledPicture(QStringLiteral(":/basskey.png"), side, side, true);
    }
    clefsStale = false;
}

QRect NotesWidget::clefSquare(bool treble) const
{
    const float d = lineSpacing();
    if (!usableSpacing(d))
        return QRect();
    // The treble clef's square spans positions 8 to 16, the bass clef's the
    // bass staff, 16 to 20.
    const float from = treble ? 8.0f : 16.0f;
    const int side = int((treble ? 8.0f : 4.0f) * d);
    return QRect(0, int(from * d - float(linesOffset) * d), side, side);
}

QRect NotesWidget::clefInk(bool treble) const
{
    if (treble ? hideTrebleStaff : hideBassStaff)
        return QRect();
    const QRectF ink = inkOf(treble ? QStringLiteral(":/violinkey.png") : QStringLiteral(":/basskey.png"));
    if (ink.isEmpty())
        return QRect();
    const QRect square = clefSquare(treble);
    const int left = square.left() + int(std::floor(ink.left() * square.width()));
    const int top = square.top() + int(std::floor(ink.top() * square.height()));
    const int right = square.left() + int(std::ceil(ink.right() * square.width()));
    const int bottom = square.top() + int(std::ceil(ink.bottom() * square.height()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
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
