#include <QMWidgets/_ImageNoteEditor/ImageNoteWorkArea.h>

#include <MTools/FileSaver.h>
#include <QMWidgets/App.h>
#include <QMWidgets/FileDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>
#include <graphics/ImageHelpers.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace QMWidgets {

namespace {

// How long the accepted or cancelled note stays in its own mode before the
// text tool is back.
constexpr int kNoteSettleMs = 100;

// A click places a note of this size; a drag longer than kNoteDragDistance
// (|dx| + |dy|) places it in the dragged box.
constexpr int kNoteWidth = 220;
constexpr int kNoteHeight = 90;
constexpr int kNoteDragDistance = 100;

// The note's text keeps this distance from the box's top and left edges.
constexpr int kNoteTextInset = 3;

void setAppCursor(const QCursor& cursor)
{
    // The cursor applies to the whole application; replacing the top of the
    // override stack keeps it from growing with every enter and leave.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

// Relative luminance of an opaque colour, as contrast ratios use it.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& ground)
{
    const double alpha = top.alphaF();
    return QColor::fromRgbF(top.redF() * alpha + ground.redF() * (1 - alpha),
                            top.greenF() * alpha + ground.greenF() * (1 - alpha),
                            top.blueF() * alpha + ground.blueF() * (1 - alpha));
}

// The note's box lets the picture show through, but dark enough behind a
// light text colour (the yellow it starts with) and light enough behind a
// dark one that the text reads on any picture: of a dark and a light veil
// the one whose worse case, over black or over white, contrasts more.
QColor noteBackground(const QColor& text)
{
    const QColor opaqueText(text.red(), text.green(), text.blue());
    const auto worstContrast = [&opaqueText](const QColor& veil) {
        return std::min(contrast(opaqueText, over(veil, Qt::black)), contrast(opaqueText, over(veil, Qt::white)));
    };
    const QColor dark(0, 0, 0, 180);
    const QColor light(255, 255, 255, 200);
    return worstContrast(dark) >= worstContrast(light) ? dark : light;
}

// The formats a picture is saved in, by the suffix of its file name; the
// first is the one a name without a known suffix gets.
struct PictureFormat
{
    const char* suffixes;
    QByteArray format;
};
const QVector<PictureFormat> pictureFormats = {
    {"png", "PNG"},
    {"jpg jpeg", "JPEG"},
    {"bmp", "BMP"},
};

ImageNoteWorkArea::Mode paintedMode(ImageNoteWorkArea::Mode mode)
{
    return (mode < ImageNoteWorkArea::Pen || mode > ImageNoteWorkArea::TextAccepted) ? ImageNoteWorkArea::Pen
                                                                                    : mode;
}

} // namespace

ImageNoteWorkArea::ImageNoteWorkArea(QWidget* parent)
    : QWidget(parent)
{
    m_noteEditor = new NoteEditWidget(this);
    m_noteEditor->setAutoFillBackground(true);
    m_noteEditor->hide();
    connect(m_noteEditor, &NoteEditWidget::cancelClicked, this, &ImageNoteWorkArea::slotEditCanceled);
    connect(m_noteEditor, &NoteEditWidget::okClicked, this, &ImageNoteWorkArea::slotEditAccepted);
    updateTextEditStyle();
}

QPixmap ImageNoteWorkArea::compositePixmap()
{
    if (m_base.isNull())
        return m_composite;
    m_composite = QPixmap(m_base.size());
    m_composite.setDevicePixelRatio(m_base.devicePixelRatio());
    m_composite.fill(Qt::transparent);
    {
        QPainter painter(&m_composite);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(0, 0, m_base);
        painter.drawPixmap(0, 0, m_overlay);
    }
    return m_composite;
}

bool ImageNoteWorkArea::isModified() const { return m_modified; }

void ImageNoteWorkArea::drawArrow(QPainter* painter)
{
    painter->drawLine(m_startPoint, m_currentPoint);
    const float dx = m_startPoint.x() - m_currentPoint.x();
    const float dy = m_startPoint.y() - m_currentPoint.y();
    const float length = std::sqrt(dx * dx + dy * dy);
    // A click has no direction to point the head in: the shaft alone shows.
    if (length == 0.0f)
        return;

    painter->save();
    QPen pen = painter->pen();
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->translate(m_currentPoint);
    if (dy > 0) {
        painter->rotate(std::acos(dx / length) * 180.0 / 3.14159);
        painter->drawLine(0, 0, 30, 12);
        painter->drawLine(0, 0, 30, -12);
    } else {
        painter->rotate(std::asin(dx / length) * 180.0 / 3.14159);
        painter->drawLine(0, 0, -12, -30);
        painter->drawLine(0, 0, 12, -30);
    }
    painter->restore();
}

void ImageNoteWorkArea::updateTextEditStyle()
{
    m_noteEditor->textEdit()->setStyleSheet(
        QString("QTextEdit{color: %1; background: rgba(10, 10, 10, 5);}").arg(m_colour.name()));
    QPalette palette = m_noteEditor->palette();
    palette.setColor(QPalette::Window, noteBackground(m_colour));
    m_noteEditor->setPalette(palette);
}

void ImageNoteWorkArea::slotSetPixmap(QPixmap picture)
{
    // A new picture has no file until a host names the one it came from.
    m_fileName.clear();
    // A picture as it arrived holds nothing of the user's yet: closing or
    // replacing it loses nothing.
    m_modified = false;
    m_noteEditor->hideEditor();
    m_noteEditor->textEdit()->clear();
    m_base = picture;
    m_baseImage = QImage();
    m_composite = picture;
    // A capture at 200 % keeps every pixel of the screen and its ratio: the
    // area shows it at its logical size, draws over it at full resolution
    // and saves all of its pixels.
    setFixedSize(logicalSize(picture.size()));
    m_overlay = QPixmap(picture.size());
    m_overlay.setDevicePixelRatio(picture.devicePixelRatio());
    m_overlay.fill(QColor(0, 0, 0, 0));
    m_undo.clear();
    m_redo.clear();
    m_segments.clear();
    m_unpainted.clear();
    m_highlightLayer = QImage();
    emit redoAvailable(false);
    emit undoAvailable(false);
    update();
}

void ImageNoteWorkArea::slotSetMode(QMWidgets::ImageNoteWorkArea::Mode mode)
{
    // Another tool ends the note as typed; left open, its box would take
    // the next drag meant for the picture.
    if (mode != Text)
        commitNote();
    m_mode = mode;
}

void ImageNoteWorkArea::slotSetColor(QColor colour)
{
    m_colour = colour;
    updateTextEditStyle();
}

void ImageNoteWorkArea::slotSetFont(QFont font)
{
    m_font = font;
    // Notes are painted in the text field's own font, so the chosen font
    // goes there.
    m_noteEditor->textEdit()->setFont(font);
    m_noteEditor->textEdit()->setCurrentFont(font);
    updateTextEditStyle();
}

void ImageNoteWorkArea::slotSetThikness(int thickness) { m_thickness = thickness; }

void ImageNoteWorkArea::slotSetDashLine(bool dash) { m_dash = dash; }

void ImageNoteWorkArea::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}

QString ImageNoteWorkArea::fileName() const
{
    return m_fileName;
}

QString ImageNoteWorkArea::proposedFileName() const
{
    if (!m_fileName.isEmpty())
        return m_fileName;
    QString folder;
    if (App* app = App::instance())
        folder = app->lastSaveFolder();
    return QDir::cleanPath(folder + "/EditedScreenShot_"
                           + QDateTime::currentDateTime().toString("yyyy-MM-dd_hh-mm-ss") + ".png");
}

QString ImageNoteWorkArea::saveFilter()
{
    QStringList patterns;
    for (const PictureFormat& format : pictureFormats)
        for (const QString& suffix : QString::fromLatin1(format.suffixes).split(' '))
            patterns << "*." + suffix;
    return tr("Pictures") + " (" + patterns.join(' ') + ")";
}

QString ImageNoteWorkArea::fileNameWithFormat(const QString& chosen, QByteArray* format)
{
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    for (const PictureFormat& entry : pictureFormats) {
        if (QString::fromLatin1(entry.suffixes).split(' ').contains(suffix)) {
            *format = entry.format;
            return chosen;
        }
    }
    // Without a suffix of a format the editor writes, the name gets ".png":
    // a file named ".txt" would otherwise hold a picture its name hides.
    const PictureFormat& png = pictureFormats.first();
    *format = png.format;
    QString name = chosen;
    if (name.endsWith('.'))
        name.chop(1);
    return name + '.' + QString::fromLatin1(png.suffixes);
}

void ImageNoteWorkArea::slotSave()
{
    const QString chosen = FileDialog::getSaveFileName(this, tr("Save Picture"), proposedFileName(), saveFilter());
    if (chosen.isEmpty())
        return;
    QByteArray format;
    const QString fileName = fileNameWithFormat(chosen, &format);
    // The dialog asked about replacing the name the user gave, not about the
    // one with the suffix added.
    if (fileName != chosen && QFileInfo::exists(fileName)) {
        const int answer = MMessageBox::question(
            this, tr("Save Picture"),
            tr("\"%1\" already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(fileName)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }

    // The file holds the picture and the drawings only, never the note
    // editor's box and buttons: a note still open goes in as typed.
    commitNote();
    QImage picture = compositePixmap().toImage();
    // Formats without transparency would turn transparent parts black.
    if (format != "PNG" && picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
        painter.end();
        picture = flat;
    }
    const QString problem = MTools::FileSaver::save(
        fileName, [&picture, &format](QIODevice& file) { return picture.save(&file, format.constData()); },
        picture.isNull() ? tr("there is no picture")
                         : tr("the picture could not be encoded as %1").arg(QString::fromLatin1(format)));
    if (App* app = App::instance())
        app->setLastSaveFolderFromFile(fileName);
    if (!problem.isEmpty()) {
        MMessageBox::warning(this, QString(), tr("The screenshot could not be saved: %1.").arg(problem));
        return;
    }
    m_fileName = fileName;
    m_modified = false;
}

void ImageNoteWorkArea::commitNote()
{
    if (m_noteEditor->isHidden())
        return;
    QTextEdit* field = m_noteEditor->textEdit();
    m_noteEditor->hideEditor();
    const QString text = field->toPlainText();
    if (!text.trimmed().isEmpty() && !m_overlay.isNull()) {
        QPainter painter;
        if (beginOverlay(painter)) {
            painter.setFont(field->currentFont());
            painter.setPen(linePen(Qt::SquareCap, m_dash));
            // The box the editor had, whichever way it was dragged.
            painter.drawText(m_noteRect.adjusted(kNoteTextInset, kNoteTextInset, 0, 0), Qt::TextWordWrap, text);
        }
        m_modified = true;
    }
    field->clear();
    update();
    emit changed();
}

void ImageNoteWorkArea::slotUndo()
{
    if (!m_undo.isEmpty()) {
        // Taking back a drawing changes the picture as much as drawing it;
        // an entry that still shares the overlay's pixels changes nothing.
        if (m_undo.last().cacheKey() != m_overlay.cacheKey())
            m_modified = true;
        m_redo.append(m_overlay);
        m_overlay = m_undo.takeLast();
        repaint();
        emit changed();
    }
    emit undoAvailable(!m_undo.isEmpty());
    emit redoAvailable(!m_redo.isEmpty());
}

void ImageNoteWorkArea::slotRedo()
{
    if (!m_redo.isEmpty()) {
        if (m_redo.last().cacheKey() != m_overlay.cacheKey())
            m_modified = true;
        m_undo.append(m_overlay);
        m_overlay = m_redo.takeLast();
        repaint();
        emit changed();
    }
    emit redoAvailable(!m_redo.isEmpty());
    emit undoAvailable(!m_undo.isEmpty());
}

void ImageNoteWorkArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_startPoint = event->pos();
        m_previousPoint = event->pos();
        m_currentPoint = event->pos();
        m_strokeEnd = event->pos();
        m_unpainted = {event->pos()};
        m_highlightLayer = QImage();
        m_buttonDown = true;
        m_pending = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void ImageNoteWorkArea::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonDown && (event->buttons() & Qt::LeftButton)) {
        m_previousPoint = m_currentPoint;
        m_currentPoint = event->pos();
        m_unpainted.append(event->pos());
        m_pending = true;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ImageNoteWorkArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the end of a left-button gesture commits: another button's
    // release would otherwise draw a shape from a stale press.
    if (m_buttonDown && event->button() == Qt::LeftButton) {
        m_buttonDown = false;
        m_previousPoint = m_currentPoint;
        m_currentPoint = event->pos();
        m_pending = true;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void ImageNoteWorkArea::enterEvent(QEvent* event)
{
    const char* picture = nullptr;
    bool recolour = true;
    switch (m_mode) {
    case Pen: picture = ":/Pen_cur.png"; break;
    case Eraser: picture = ":/Eraser_cur.png"; recolour = false; break;
    case Highlighter: picture = ":/Highlighter_cur.png"; break;
    case Rectangle: picture = ":/Rect_cur.png"; break;
    case FilledRectangle: picture = ":/FilledRect_cur.png"; break;
    case BlurRectangle: picture = ":/Blur_cur.png"; recolour = false; break;
    case Oval: picture = ":/Oval_cur.png"; break;
    case Line: picture = ":/Line_cur.png"; break;
    case Arrow: picture = ":/Arrow_cur.png"; break;
    case Text: picture = ":/Text_cur.png"; break;
    default: break;
    }
    if (picture) {
        QImage image(QString::fromLatin1(picture));
        if (recolour && !image.isNull())
            image = MGraphX::recolorImage(image, QColor(0, 0, 255, 255), m_colour);
        setAppCursor(QCursor(QPixmap::fromImage(image), -1, -1));
    } else {
        qDebug() << "Default";
        setAppCursor(QCursor(Qt::ArrowCursor));
    }
    QWidget::enterEvent(event);
}

void ImageNoteWorkArea::leaveEvent(QEvent* event)
{
    setAppCursor(QCursor(Qt::ArrowCursor));
    QWidget::leaveEvent(event);
}

void ImageNoteWorkArea::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_base.isNull()) {
        m_pending = false;
        return;
    }

    // The state before the gesture this paint completes. The copy shares the
    // overlay's pixels until the commit below draws into it.
    if (m_pending && !m_buttonDown && !m_noteEditor->isVisible()) {
        m_undo.append(m_overlay);
        emit undoAvailable(true);
    }

    QPainter widgetPainter(this);
    widgetPainter.setRenderHint(QPainter::Antialiasing);
    widgetPainter.drawPixmap(0, 0, m_base);

    const Mode mode = paintedMode(m_mode);
    if (mode != Text && mode != TextCanceled && mode != TextAccepted)
        m_noteEditor->hideEditor();

    switch (mode) {
    case Pen:
    case Eraser:
    case Highlighter:
        paintStroke(widgetPainter, mode);
        break;
    case BlurRectangle:
        paintBlur(widgetPainter);
        break;
    case Rectangle:
    case FilledRectangle:
    case Oval:
    case FilledOval:
    case Line:
    case Arrow:
        paintShape(widgetPainter, mode);
        break;
    case Text:
    case TextCanceled:
    case TextAccepted:
        paintText(widgetPainter, mode);
        break;
    }
    widgetPainter.end();

    if (m_pending) {
        emit changed();
        // Placing or moving a note's box draws nothing yet; its text counts
        // once it is committed.
        if (mode != Text && mode != TextCanceled && mode != TextAccepted)
            m_modified = true;
    }
    m_pending = false;
}

QPen ImageNoteWorkArea::linePen(Qt::PenCapStyle cap, bool dashed) const
{
    return QPen(QBrush(m_colour), m_thickness, dashed ? Qt::DashLine : Qt::SolidLine, cap, Qt::BevelJoin);
}

bool ImageNoteWorkArea::beginOverlay(QPainter& painter)
{
    if (!painter.begin(&m_overlay))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    return true;
}

void ImageNoteWorkArea::takeUnpaintedPoints()
{
    // With one paint per mouse event this is the segment from the previous
    // point to the current one. Moves that came faster than the paints are
    // joined too, so a quick stroke shows no gaps.
    for (const QPoint& point : qAsConst(m_unpainted)) {
        m_segments.append(QLine(m_strokeEnd, point));
        m_strokeEnd = point;
    }
    m_unpainted.clear();
}

void ImageNoteWorkArea::paintStroke(QPainter& widgetPainter, Mode mode)
{
    if (mode == Highlighter) {
        paintHighlighter(widgetPainter);
        return;
    }
    const QPen pen = mode == Eraser
        ? QPen(QBrush(QColor(0, 0, 0, 0)), 10 * m_thickness, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin)
        : linePen(Qt::RoundCap, m_dash);
    auto drawSegments = [this, &pen](QPainter& painter) {
        painter.setPen(pen);
        for (const QLine& segment : qAsConst(m_segments))
            painter.drawLine(segment);
    };

    if (m_buttonDown) {
        if (!m_pending) {
            widgetPainter.drawPixmap(0, 0, m_overlay);
            return;
        }
        takeUnpaintedPoints();
        if (mode == Eraser) {
            QPixmap erased = m_overlay.copy();
            QPainter painter(&erased);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            drawSegments(painter);
            painter.end();
            widgetPainter.drawPixmap(0, 0, erased);
        } else {
            widgetPainter.drawPixmap(0, 0, m_overlay);
            drawSegments(widgetPainter);
        }
        return;
    }

    if (m_pending) {
        takeUnpaintedPoints();
        QPainter painter;
        if (beginOverlay(painter)) {
            if (mode == Eraser)
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            drawSegments(painter);
        }
        m_segments.clear();
    }
    widgetPainter.drawPixmap(0, 0, m_overlay);
}

// The stroke's segments go opaque into a layer of their own, each only once,
// and the layer is laid over the picture at a tenth of the colour: one
// translucent shape, even where the segments overlap or cross, and a paint
// costs the same however long the stroke has grown.
void ImageNoteWorkArea::paintHighlighter(QPainter& widgetPainter)
{
    widgetPainter.drawPixmap(0, 0, m_overlay);
    if (!m_pending)
        return;
    takeUnpaintedPoints();
    if (m_highlightLayer.isNull()) {
        m_highlightLayer = QImage(m_base.size(), QImage::Format_ARGB32_Premultiplied);
        m_highlightLayer.setDevicePixelRatio(m_base.devicePixelRatio());
        m_highlightLayer.fill(Qt::transparent);
        m_highlightedSegments = 0;
        m_highlightRect = QRect();
    }
    {
        QPen pen;
        pen.setColor(QColor(m_colour.red(), m_colour.green(), m_colour.blue()));
        pen.setWidth(8 * m_thickness);
        QPainter layer(&m_highlightLayer);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setPen(pen);
        const int reach = pen.width();
        for (int i = m_highlightedSegments; i < m_segments.size(); ++i) {
            const QLine& segment = m_segments.at(i);
            layer.drawLine(segment);
            m_highlightRect |= QRect(segment.p1(), segment.p2()).normalized().adjusted(-reach, -reach, reach, reach);
        }
        m_highlightedSegments = m_segments.size();
        m_highlightRect &= rect();
    }
    const qreal opacity = 0.1 * m_colour.alphaF();
    const QRectF layerPart = inPicture(m_highlightRect);
    if (m_buttonDown) {
        widgetPainter.setOpacity(opacity);
        widgetPainter.drawImage(QRectF(m_highlightRect), m_highlightLayer, layerPart);
        widgetPainter.setOpacity(1.0);
        return;
    }

    QPainter painter;
    if (beginOverlay(painter)) {
        painter.setOpacity(opacity);
        painter.drawImage(QRectF(m_highlightRect), m_highlightLayer, layerPart);
        painter.end();
    }
    m_segments.clear();
    m_highlightLayer = QImage();
    widgetPainter.drawPixmap(0, 0, m_overlay);
}

void ImageNoteWorkArea::drawShape(QPainter& painter, Mode mode)
{
    const QRect corners(m_startPoint, m_currentPoint);
    const QRect box = corners.normalized();
    painter.setBrush(Qt::NoBrush);
    switch (mode) {
    case Rectangle:
    case FilledRectangle:
        painter.setPen(linePen(Qt::SquareCap, m_dash));
        if (mode == FilledRectangle) {
            QColor fill = m_colour;
            fill.setAlpha(200);
            painter.setBrush(fill);
        }
        painter.drawRect(corners);
        break;
    case Oval:
    case FilledOval: {
        // Dashes on a tiny oval would leave only a dot or two of it.
        const bool roomForDashes = box.right() - box.left() > 4 && box.bottom() - box.top() > 4;
        painter.setPen(linePen(Qt::SquareCap, m_dash && roomForDashes));
        if (mode == FilledOval) {
            QColor fill = m_colour;
            fill.setAlpha(200);
            painter.setBrush(fill);
        }
        painter.drawEllipse(box);
        break;
    }
    case Line:
        painter.setPen(linePen(Qt::SquareCap, m_dash));
        painter.drawLine(m_startPoint, m_currentPoint);
        break;
    case Arrow:
        painter.setPen(linePen(Qt::SquareCap, m_dash));
        drawArrow(&painter);
        break;
    default:
        break;
    }
}

void ImageNoteWorkArea::paintShape(QPainter& widgetPainter, Mode mode)
{
    if (m_buttonDown) {
        widgetPainter.drawPixmap(0, 0, m_overlay);
        if (m_pending)
            drawShape(widgetPainter, mode);
        return;
    }
    if (m_pending) {
        QPainter painter;
        if (beginOverlay(painter))
            drawShape(painter, mode);
    }
    widgetPainter.drawPixmap(0, 0, m_overlay);
}

QImage ImageNoteWorkArea::blurredRegion(const QRect& pixels)
{
    if (m_baseImage.isNull())
        m_baseImage = m_base.toImage();
    return MGraphX::blurImage(m_baseImage, pixels, 10, false);
}

QSize ImageNoteWorkArea::logicalSize(const QSize& pixels) const
{
    const qreal ratio = m_base.devicePixelRatio();
    return QSize(qRound(pixels.width() / ratio), qRound(pixels.height() / ratio));
}

QRectF ImageNoteWorkArea::inPicture(const QRect& area) const
{
    const qreal ratio = m_base.devicePixelRatio();
    return QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
}

void ImageNoteWorkArea::paintBlur(QPainter& widgetPainter)
{
    const QRect region = QRect(m_startPoint, m_currentPoint).normalized() & rect();
    const QRect pixels = inPicture(region).toAlignedRect() & QRect(QPoint(0, 0), m_base.size());
    if (m_buttonDown) {
        widgetPainter.drawPixmap(0, 0, m_overlay);
        if (m_pending && !region.isEmpty())
            widgetPainter.drawImage(QRectF(region), blurredRegion(pixels), QRectF(pixels));
        return;
    }
    if (m_pending && !region.isEmpty()) {
        QPainter painter;
        if (beginOverlay(painter))
            painter.drawImage(QRectF(region), blurredRegion(pixels), QRectF(pixels));
    }
    widgetPainter.drawPixmap(0, 0, m_overlay);
}

void ImageNoteWorkArea::paintText(QPainter& widgetPainter, Mode mode)
{
    // An accepted note is already in the overlay (commitNote).
    widgetPainter.drawPixmap(0, 0, m_overlay);
    if (mode != Text || !m_pending)
        return;

    if (m_buttonDown) {
        widgetPainter.drawRect(QRect(m_startPoint, m_currentPoint));
        return;
    }

    m_noteEditor->showEditor();
    const QPoint drag = m_startPoint - m_currentPoint;
    if (drag.manhattanLength() > kNoteDragDistance) {
        m_noteRect = QRect(m_startPoint, m_currentPoint).normalized();
    } else {
        m_noteRect = QRect(m_startPoint, m_startPoint + QPoint(kNoteWidth - 1, kNoteHeight - 1)).normalized();
        m_startPoint = m_noteRect.topLeft();
        m_currentPoint = m_noteRect.bottomRight();
    }
    m_noteEditor->setGeometry(m_noteRect);
    widgetPainter.setPen(QPen(QBrush(Qt::white), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    widgetPainter.drawRect(QRect(m_startPoint, m_currentPoint));
}

void ImageNoteWorkArea::slotEditAccepted()
{
    if (!qobject_cast<QWidget*>(sender()))
        return;
    commitNote();
    m_mode = TextAccepted;
    repaint();
    QTimer::singleShot(kNoteSettleMs, this, SLOT(slotSwitchToEdit()));
}

void ImageNoteWorkArea::slotEditCanceled()
{
    if (!qobject_cast<QWidget*>(sender()))
        return;
    m_noteEditor->hideEditor();
    m_noteEditor->textEdit()->clear();
    m_mode = TextCanceled;
    repaint();
    QTimer::singleShot(kNoteSettleMs, this, SLOT(slotSwitchToEdit()));
}

void ImageNoteWorkArea::slotSwitchToEdit()
{
    // A tool the user picked meanwhile stays picked.
    if (m_mode == TextAccepted || m_mode == TextCanceled)
        m_mode = Text;
}

} // namespace QMWidgets
