#include "../GalleryEntry.h"

#include <MTools/RegularFile.h>
#include <QMWidgets/FileDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/PictureHeader.h>
#include <QMWidgets/_ImageNoteEditor/ColorWidget.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteEditor.h>
#include <QMWidgets/_ImageNoteEditor/ScreenCropper.h>
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// The capture tools as a host runs them: the gallery steps aside while the
// desktop is grabbed and comes back when the tool is done.
namespace {

QWidget* galleryChooser()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "GalleryChooser")
            return widget;
    return nullptr;
}

// Brings the chooser back, or ends a gallery that was started on this entry.
void returnToGallery()
{
    if (QWidget* chooser = galleryChooser())
        chooser->show();
    else
        QApplication::quit();
}

// Joins a cropper and an annotation editor as a capture host does: every cut
// is kept as a file and becomes the editor's picture, and the editor's "new
// screenshot" starts the next capture. Both live until the editor closes.
QMWidgets::ScreenCropper* chainCapture(QMWidgets::ImageNoteEditor* editor, bool hasPicture)
{
    using QMWidgets::ScreenCropper;
    auto* cropper = new ScreenCropper;
    cropper->setShowMode(0);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Set once the editor holds a picture: a cancelled capture then goes
    // back to it instead of ending.
    auto annotating = std::make_shared<bool>(hasPicture);

    QObject::connect(cropper, SIGNAL(done()), cropper, SLOT(slotSave()));
    QObject::connect(cropper, &ScreenCropper::saved, cropper,
                     [] { Gallery::status(QObject::tr("Screenshot saved.")); });
    QObject::connect(cropper, QOverload<const QPixmap&>::of(&ScreenCropper::done), editor,
                     [editor, annotating](const QPixmap& cutOut) {
                         *annotating = true;
                         editor->slotSetPixmap(cutOut);
                         editor->show();
                         editor->raise();
                         editor->activateWindow();
                     });
    QObject::connect(editor, &QMWidgets::ImageNoteEditor::doNewScreenShot, cropper, [cropper] {
        if (QWidget* chooser = galleryChooser())
            chooser->hide();
        QApplication::processEvents();
        cropper->grabScreen();
    });
    QObject::connect(cropper, &ScreenCropper::escaped, editor, [editor, annotating] {
        if (*annotating)
            editor->show();
        else
            editor->close();
    });
    QObject::connect(editor, &QObject::destroyed, cropper, [cropper] {
        returnToGallery();
        cropper->deleteLater();
    });
    editor->setWindowTitle(QObject::tr("Annotate"));
    return cropper;
}

QWidget* capture()
{
    auto* editor = new QMWidgets::ImageNoteEditor;
    QMWidgets::ScreenCropper* cropper = chainCapture(editor, false);
    if (QWidget* chooser = galleryChooser())
        chooser->hide();
    QApplication::processEvents();
    cropper->grabScreen();
    return nullptr;
}

// The largest picture the editor opens. It keeps the picture, the drawings
// over it and a copy of them per step of its history, so a larger one would
// take gigabytes.
constexpr qint64 MaximumPicturePixels = 100000000;
// No picture format packs more pixels into one byte than this (a one-bit PNG
// of a single colour comes near): a file announcing more is damaged or made
// to exhaust the memory of whoever decodes it.
constexpr qint64 MaximumPixelsPerByte = 10000;

// The picture in the chosen file, decoded only once its header shows a size
// the editor can hold and the file can carry; else null and `problem` says
// why. Anything but a regular file (a named pipe would block the window) is
// refused before it is opened.
QImage readChosenPicture(const QString& path, QString* problem)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString notAFile = MTools::RegularFile::problem(path);
    if (!notAFile.isEmpty()) {
        *problem = QObject::tr("\"%1\" cannot be opened: %2.").arg(shown, notAFile);
        return QImage();
    }
    QSize size = QMWidgets::PictureHeader::announcedSize(path);
    const bool checkedFormat = size.isValid();
    // Formats beyond the common ones: their own readers tell the size from
    // the header too.
    if (!checkedFormat)
        size = QImageReader(path).size();
    if (!size.isValid() || size.isEmpty()) {
        *problem = QObject::tr("\"%1\" cannot be read as a picture.").arg(shown);
        return QImage();
    }
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > MaximumPicturePixels) {
        *problem = QObject::tr("\"%1\" is too large to annotate: %2 × %3 pixels. "
                               "Pictures of up to %4 megapixels can be opened.")
                       .arg(shown)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(MaximumPicturePixels / 1000000);
        return QImage();
    }
    const qint64 bytes = QFileInfo(path).size();
    if (pixels > bytes * MaximumPixelsPerByte) {
        *problem = QObject::tr("\"%1\" cannot be read as a picture: it announces %2 × %3 pixels in only %4 bytes.")
                       .arg(shown)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(bytes);
        return QImage();
    }
    const QImage picture = checkedFormat ? QMWidgets::PictureHeader::read(path, MaximumPicturePixels)
                                         : QImageReader(path).read();
    if (picture.isNull())
        *problem = QObject::tr("\"%1\" cannot be read as a picture.").arg(shown);
    return picture;
}

// Opens the editor on a picture file, with new captures chained as above.
QWidget* annotate()
{
    QString filter = QObject::tr("Pictures") + " (";
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filter += "*." + QString::fromLatin1(format) + ' ';
    filter = filter.trimmed() + ')';
    const QString file = QMWidgets::FileDialog::getOpenFileName(galleryChooser(), QObject::tr("Annotate a picture"),
                                                                QDir::homePath(), filter);
    if (file.isEmpty()) {
        // Started on this entry alone: nothing is left to show.
        QTimer::singleShot(0, [] { returnToGallery(); });
        return nullptr;
    }
    QString problem;
    const QImage picture = readChosenPicture(file, &problem);
    if (picture.isNull()) {
        QMWidgets::MMessageBox::warning(galleryChooser(), QObject::tr("Annotate a picture"), problem);
        QTimer::singleShot(0, [] { returnToGallery(); });
        return nullptr;
    }
    auto* editor = new QMWidgets::ImageNoteEditor;
    chainCapture(editor, true);
    // Save proposes the file the picture came from.
    editor->setPicture(QPixmap::fromImage(picture), file);
    editor->show();
    return nullptr;
}

QWidget* measure()
{
    auto* measurer = new QMWidgets::ScreenMeasurer;
    measurer->setHintText(QObject::tr("Drag a rectangle to read its size in pixels.\nPress [ESC] to finish measuring"));
    QObject::connect(measurer, &QMWidgets::ScreenMeasurer::doQuit, measurer, [measurer] {
        returnToGallery();
        measurer->deleteLater();
    });
    if (QWidget* chooser = galleryChooser())
        chooser->hide();
    QApplication::processEvents();
    QMetaObject::invokeMethod(measurer, "grabScreen");
    measurer->showFullScreen();
    measurer->raise();
    measurer->activateWindow();
    return nullptr;
}

// A sample shape tinted with the swatch's colour.
class TintSample : public QWidget
{
public:
    TintSample() { setMinimumSize(160, 100); }
    void setTint(const QColor& colour)
    {
        m_tint = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(245, 245, 245));
        painter.setPen(QPen(m_tint.darker(150), 3));
        painter.setBrush(m_tint);
        painter.drawEllipse(rect().adjusted(20, 10, -20, -10));
    }

private:
    QColor m_tint = Qt::green;
};

QWidget* colourPicker()
{
    auto* page = new QWidget;
    page->setObjectName("GalleryColourPicker");
    auto* swatch = new QMWidgets::ColorWidget(page);
    swatch->setFixedSize(22, 22);
    auto* name = new QLabel(swatch->color().name(), page);
    auto* sample = new TintSample;
    QObject::connect(swatch, &QMWidgets::ColorWidget::colorChanged, page, [name, sample](const QColor& colour) {
        name->setText(colour.name());
        sample->setTint(colour);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QObject::tr("Colour:"), page));
    row->addWidget(swatch);
    row->addWidget(name);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(sample);
    page->resize(300, 200);
    return page;
}

} // namespace

GALLERY_ENTRY("capture", "Capture", capture, false);
GALLERY_ENTRY("annotate", "Annotate a picture", annotate, false);
GALLERY_ENTRY("measure", "Measure", measure, false);
GALLERY_ENTRY("colour-picker", "Colour picker", colourPicker);
