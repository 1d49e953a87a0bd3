#include "../GalleryEntry.h"

#include <QMWidgets/_ImageNoteEditor/ColorWidget.h>
#include <QMWidgets/_ImageNoteEditor/ScreenCropper.h>
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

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

QWidget* capture()
{
    auto* cropper = new QMWidgets::ScreenCropper;
    cropper->setShowMode(0);
    // Every cut is kept as a file, as a capture host chains it.
    QObject::connect(cropper, SIGNAL(done()), cropper, SLOT(slotSave()));
    QObject::connect(cropper, &QMWidgets::ScreenCropper::saved, cropper,
                     [] { Gallery::status(QObject::tr("Screenshot saved.")); });
    QObject::connect(cropper, QOverload<>::of(&QMWidgets::ScreenCropper::done), cropper, [cropper] {
        returnToGallery();
        cropper->deleteLater();
    });
    QObject::connect(cropper, &QMWidgets::ScreenCropper::escaped, cropper, [cropper] {
        returnToGallery();
        cropper->deleteLater();
    });
    if (QWidget* chooser = galleryChooser())
        chooser->hide();
    QApplication::processEvents();
    cropper->grabScreen();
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
GALLERY_ENTRY("measure", "Measure", measure, false);
GALLERY_ENTRY("colour-picker", "Colour picker", colourPicker);
