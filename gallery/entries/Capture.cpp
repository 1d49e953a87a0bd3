#include "../GalleryEntry.h"

#include <MTools/RegularFile.h>
#include <QMWidgets/FileDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMViewer/PictureHeader.h>
#include <QMViewer/ScaledPicture.h>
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
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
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

// The picture in the chosen file, upright, decoded only once its header
// shows a size the editor can hold, the file can carry and a decode can
// afford; else null and `problem` says why (empty when the read was
// abandoned). Anything but a regular file (a named pipe would block) is
// refused before it is opened. Runs off the window's thread.
QImage readChosenPicture(const QString& path, QString* problem, const std::function<bool()>& abandoned)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString notAFile = MTools::RegularFile::problem(path);
    if (!notAFile.isEmpty()) {
        *problem = QObject::tr("\"%1\" cannot be opened: %2.").arg(shown, notAFile);
        return QImage();
    }
    // Pictures tell their size from the header; a drawing is sized by the
    // reader below once its references are checked.
    const QSize size = QMViewer::PictureHeader::announcedSize(path);
    if (size.isValid()) {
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
    }
    using QMViewer::ScaledPicture;
    const ScaledPicture picture = ScaledPicture::read(path, QSize(), Qt::KeepAspectRatio, abandoned);
    switch (picture.status()) {
    case ScaledPicture::Read:
        return picture.image();
    case ScaledPicture::Abandoned:
        return QImage();
    case ScaledPicture::TooLarge:
        if (picture.decodedBytes() > QMViewer::PictureHeader::memoryBudget) {
            *problem = QObject::tr("\"%1\" is too large to annotate: %2 × %3 pixels would take about %4 MB of "
                                   "memory to open. Pictures that take up to %5 MB can be opened.")
                           .arg(shown)
                           .arg(picture.fullSize().width())
                           .arg(picture.fullSize().height())
                           .arg(picture.decodedBytes() / (1024 * 1024))
                           .arg(QMViewer::PictureHeader::memoryBudget / (1024 * 1024));
            return QImage();
        }
        break;
    default:
        break;
    }
    *problem = QObject::tr("\"%1\" cannot be read as a picture.").arg(shown);
    if (!picture.message().isEmpty())
        *problem += '\n' + picture.message();
    return QImage();
}

// Opens the editor on a picture file, with new captures chained as above.
// The file is read off the window's thread, as the viewer reads: a large
// picture never stills the gallery, and a read still going when the
// program ends is given up.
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
    Gallery::status(QObject::tr("Reading \"%1\"\u2026").arg(QFileInfo(file).fileName()));
    // Lives in the application until the picture is handed over; its end
    // (the program quitting) abandons the read.
    auto abandon = std::make_shared<std::atomic<bool>>(false);
    auto* receiver = new QObject(qApp);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, receiver, [abandon] { *abandon = true; });
    QObject::connect(receiver, &QObject::destroyed, [abandon] { *abandon = true; });
    const QPointer<QObject> waiting(receiver);
    QCoreApplication* application = qApp;
    QThreadPool::globalInstance()->start([file, abandon, waiting, application] {
        QString problem;
        const QImage picture = readChosenPicture(file, &problem, [abandon] { return abandon->load(); });
        if (*abandon)
            return;
        // Handed to the application, which outlives every read (it waits
        // for them as it ends), and taken up only if still awaited.
        QMetaObject::invokeMethod(application, [waiting, picture, problem, file] {
            if (!waiting)
                return;
            delete waiting.data();
            Gallery::status(QString());
            if (picture.isNull()) {
                QMWidgets::MMessageBox::warning(galleryChooser(), QObject::tr("Annotate a picture"), problem);
                QTimer::singleShot(0, [] { returnToGallery(); });
                return;
            }
            auto* editor = new QMWidgets::ImageNoteEditor;
            chainCapture(editor, true);
            // Save proposes the file the picture came from.
            editor->setPicture(QPixmap::fromImage(picture), file);
            editor->show();
        }, Qt::QueuedConnection);
    });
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
