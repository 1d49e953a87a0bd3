/*
 * Turns widget presses into hit-table coordinates, sets up the mode buttons, paints a board with
 * its note overlay, and locates and preloads its samples. Presses are scaled into the fixed frame
 * before the hit tests, so the tables do not depend on the widget's size. In painting, the overlay
 * goes over the picture, after an optional hint has replaced the span of its marks; the training
 * crop keeps the picture's size because the overlay refuses any other. The functions keep no state
 * between calls: whatever must last lies in the board, its overlay map or the application object.
 */
#include "BoardParts.h"

#include "BoardOverlay.h"

#include "NoteNames.h"

#include <QMMultiMedia/SampleWarmUp.h>
#include <QMWidgets/App.h>

#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace QMMusic {

// In a widget 1600 wide, x = 401 gives 200.5 and so column 200. Truncation goes towards zero, so x
// = -1 gives -0.5 and lands in column 0 rather than outside the frame.
QPoint boardFramePoint(int x, int y, const QSize& widgetSize)
{
    if (widgetSize.width() <= 0 || widgetSize.height() <= 0)
        return QPoint(-BoardFrameWidth, -BoardFrameHeight);
    // Floating point, then truncation: the integer quotient for every press
    // inside the widget, and no overflow for large coordinates.
    return QPoint(int(double(x) * BoardFrameWidth / widgetSize.width()),
                  int(double(y) * BoardFrameHeight / widgetSize.height()));
}

QPointF boardFramePointF(int x, int y, const QSize& widgetSize)
{
    if (widgetSize.width() <= 0 || widgetSize.height() <= 0)
        return QPointF(-BoardFrameWidth, -BoardFrameHeight);
    return QPointF(double(x) * BoardFrameWidth / widgetSize.width(),
                   double(y) * BoardFrameHeight / widgetSize.height());
}

// The box is 32 x 10 frame points and not symmetric: a reference point at (100, 50) takes x from
// 84 to 115 and y from 45 to 54.
bool boardBoxHit(int refX, int refY, const QPoint& point)
{
    return point.x() >= refX - 16 && point.x() <= refX + 15 && point.y() >= refY - 5
        && point.y() <= refY + 4;
}

int boardRandomPick(int count, int millisecond)
{
    // Keeps the modulo below from dividing by zero. The 0 is no valid index into an empty list, so
    // callers check for emptiness first.
    if (count <= 0)
        return 0;
    QRandomGenerator generator(static_cast<quint32>(millisecond));
    // The mask and the modulo both shape the result: changing either changes which pick a given
    // millisecond yields.
    return int((generator.generate() & 0x7fffffff) % quint32(count));
}

int boardRandomPick(int count)
{
    // The seed runs from 0 to 999, so one count has at most 1000 different outcomes, and calls
    // within the same millisecond agree.
    return boardRandomPick(count, QTime::currentTime().msec());
}

QImage boardTrainingCrop(const QImage& overlay, int startColumn, qreal dpr)
{
    if (overlay.isNull() || overlay.width() <= 0 || overlay.height() <= 0)
        return overlay;
    // This format is not premultiplied, so the colour test sees a pixel's own colour however faint
    // its alpha, and each row can be read as an array of QRgb.
    QImage image = overlay.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int x0 = qBound(0, startColumn, width - 1);
    auto marked = [](QRgb pixel) { return qRed(pixel) > 50 || qGreen(pixel) > 50 || qBlue(pixel) > 50; };

    int column = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The break ends only this row's scan; a later row with a mark overwrites column, which is
        // how the last marked row comes to decide.
        for (int x = x0; x >= 0; --x) {
            if (marked(line[x])) {
                column = x;
                break;
            }
        }
    }
    // A mark found in column 0 also leads here; it stands unless some row has a mark at or to the
    // right of the start column.
    if (column <= 0) {
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = x0; x < width; ++x) {
                if (marked(line[x])) {
                    column = x;
                    break;
                }
            }
        }
    }

    const int left = int(column - 40 * dpr);
    const int right = int(column + 40 * dpr);
    // Clamping keeps both fills inside the row. With column 300 and dpr 2 the band is columns 220
    // to 379; with column 10 and dpr 1 the left edge of -30 becomes 0 and columns 0 to 49 stay.
    const int keepFrom = qBound(0, left, width);
    const int keepTo = qBound(0, right, width);
    for (int y = 0; y < height; ++y) {
        // The writing scanLine detaches shared pixel data, so the caller's overlay stays whole
        // even when the conversion above had nothing to convert.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + keepFrom, QRgb(0));
        std::fill(line + std::max(keepTo, keepFrom), line + width, QRgb(0));
    }
    return image;
}

QPixmap boardTrainingCrop(const QPixmap& overlay, qreal dpr)
{
    // The random column needs a width to be taken modulo; without one there
    // is nothing to cut and nothing will be drawn.
    if (overlay.isNull() || overlay.width() <= 0)
        return overlay;
    const int start = boardRandomPick(overlay.width());
    QPixmap result = QPixmap::fromImage(boardTrainingCrop(overlay.toImage(), start, dpr));
    // Alters only the logical size; the pixel width and height remain those of the overlay. The
    // division needs a dpr other than zero.
    result.setDevicePixelRatio(1.0 / dpr);
    return result;
}

BoardModeButtons createBoardModeButtons(QFrame* board, const QString& findNoteText,
                                        const QString& trainingText)
{
    auto* findNote = new QPushButton(findNoteText, board);
    findNote->setObjectName("DualButtonLeft");
    auto* training = new QPushButton(trainingText, board);
    training->setObjectName("DualButtonRight");
    for (QPushButton* button : {findNote, training}) {
        button->setFlat(true);
        button->setMinimumHeight(32);
        button->setMinimumWidth(96);
        button->setCheckable(true);
    }
    // Set before the caller gets the buttons and can connect to them, so the initial choice
    // reaches no slot of the caller.
    findNote->setChecked(true);

    auto* group = new QButtonGroup(board);
    group->addButton(training);
    group->addButton(findNote);
    group->setExclusive(true);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(findNote);
    row->addWidget(training);
    row->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    column->addLayout(row);
    column->addStretch(1);
    board->setLayout(column);
    return {findNote, training};
}

// The hint runs at every paint, so one that picks at random can show a different band after each
// repaint. The map is taken by reference because looking up a missing name inserts it.
void paintBoard(QWidget* board, const QPixmap& picture, QMap<QString, QString>& overlayPaths,
                const QString& lookupName, const std::function<QPixmap(QPixmap)>& hint)
{
    QPainter painter(board);
    const QRect rect(0, 0, board->width(), board->height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(rect, picture);
    if (lookupName.isEmpty())
        return;
    // Loaded at every paint: the overlay of the moment is what is drawn.
    BoardOverlay overlay(overlayPaths[lookupName]);
    // The hint's band is cut out of the span of the marks: outside it the
    // overlay has none, so the band keeps the same pixels, without a picture
    // of the whole board made, converted and thrown away at every paint in
    // training.
    if (hint)
        overlay = overlay.withSpanPicture(hint(overlay.spanPicture()));
    overlay.draw(painter, rect, QMWidgets::App::devicePixelRatio());
}

float boardAspectRatio(const QPixmap& picture)
{
    // The 0 returned here is a ratio that keepBoardProportions rejects, so a missing picture leads
    // to no division.
    if (picture.isNull() || picture.height() <= 0)
        return 0.0f;
    return float(picture.width()) / float(picture.height());
}

void keepBoardProportions(QWidget* board, const QPixmap& picture, float aspectRatio)
{
    // The finite test is needed for NaN, which would pass the comparison with zero. For a 1600 x
    // 388 picture the ratio is about 4.12, and a board 1000 wide becomes 242 high.
    if (picture.isNull() || !std::isfinite(aspectRatio) || aspectRatio <= 0.0f)
        return;
    board->setFixedHeight(int(board->width() / aspectRatio));
}

void warmUpBoardSamples(QWidget* board, const QString& prefix)
{
    const QMWidgets::App* app = QMWidgets::App::instance();
    const QString folder = app ? app->resourcesPath() : QString();
    // The lambda holds copies of both strings because it may run after this function has returned;
    // it uses neither the board nor the application object.
    QMMultiMedia::SampleWarmUp::afterFirstPaint(board, [folder, prefix] {
        const QDir resources(folder.isEmpty() ? QStringLiteral(".") : folder);
        QStringList samples;
        for (const QString& name : resources.entryList({prefix + QStringLiteral("*.mp3")}, QDir::Files))
            samples << resources.filePath(name);
        return samples;
    });
}

QString boardSamplePath(const QString& prefix, const QString& boardNote)
{
    const QMWidgets::App* app = QMWidgets::App::instance();
    const QString folder = app ? app->resourcesPath() : QString();
    // No separator is put between folder and prefix, so a folder that is not empty has to end in
    // one. Without an application object the path is relative to the working directory.
    return folder + prefix + boardNoteToFileName(boardNote) + QStringLiteral(".mp3");
}

} // namespace QMMusic
