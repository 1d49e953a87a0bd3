#include "../GalleryEntry.h"

#include <QMViewer/EditorPicture.h>
#include <QMWidgets/FileDialog.h>
#include <QMWidgets/MMessageBox.h>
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
        const QImage picture
            = QMViewer::EditorPicture::read(file, &problem, [abandon] { return abandon->load(); });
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
