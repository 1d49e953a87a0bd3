#include "../GalleryEntry.h"

#include <QMViewer/PreviewArea.h>
#include <QMViewer/SimpleViewer.h>
#include <QMViewer/Viewer.h>
#include <QMWidgets/DirView.h>
#include <QMWidgets/FirstPaintHook.h>
#include <QMWidgets/IconView.h>
#include <QMWidgets/ListWidgetItem.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSplitter>
#include <QStackedLayout>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeView>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QDirModel>
QT_WARNING_POP

// A picture browser as a program would assemble it: the folder tree lists a
// folder's pictures in the icon view, a click previews one, a double click
// opens the full-window viewer over the folder (Escape comes back), "Open In
// Separate View" stretches the picture over a window of its own, and the
// edit and operation requests, which the viewer leaves to its host, are
// shown in the status line. It opens on the folder given after its id on
// the command line, or on a folder of sample pictures drawn at start.
namespace {

QImage samplePicture(int index, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = (index * 47) % 360;
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 120));
    painter.fillRect(image.rect(), sky);
    // A sun, hills and a row of strings, placed differently in each picture.
    QRadialGradient sun(size.width() * (0.2 + 0.12 * (index % 6)), size.height() * 0.3, size.height() * 0.18);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 200, 80, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawRect(image.rect());
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 150, 90));
    QPainterPath hills;
    hills.moveTo(0, size.height());
    for (int x = 0; x <= size.width(); x += size.width() / 8)
        hills.lineTo(x, size.height() * (0.65 + 0.1 * ((x / (size.width() / 8) + index) % 3)));
    hills.lineTo(size.width(), size.height());
    painter.drawPath(hills);
    painter.setPen(QPen(QColor(250, 245, 230, 200), qMax(2, size.height() / 120)));
    for (int s = 0; s < 5; ++s) {
        const qreal y = size.height() * (0.12 + 0.04 * s);
        painter.drawLine(QPointF(size.width() * 0.05, y), QPointF(size.width() * 0.95, y + size.height() * 0.02 * (index % 3)));
    }
    return image;
}

// The sample folder, drawn on a worker thread so the window paints first.
// Shared with the worker, which may still be drawing when the browser closes:
// the folder goes when both are done with it.
struct SampleFolder
{
    QTemporaryDir dir;
    std::atomic<bool> wanted {true};
};

// The first argument after the entry's id that names a folder.
QString folderFromArguments()
{
    const QStringList arguments = QCoreApplication::arguments();
    const int id = arguments.indexOf(QStringLiteral("picture-browser"));
    for (int i = id + 1; id > 0 && i < arguments.size(); ++i)
        if (QFileInfo(arguments.at(i)).isDir())
            return QFileInfo(arguments.at(i)).absoluteFilePath();
    return QString();
}

class PictureBrowser : public QWidget
{
public:
    PictureBrowser()
        : m_dirView(new QMWidgets::DirView)
        , m_iconView(new QMWidgets::IconView)
        , m_preview(new QMViewer::PreviewArea)
        , m_viewer(new QMViewer::Viewer)
        , m_stack(new QStackedLayout)
    {
        setObjectName("GalleryPictureBrowser");
        setWindowTitle(tr("Picture browser"));

        auto* browser = new QWidget;
        auto* splitter = new QSplitter;
        splitter->addWidget(m_dirView);
        splitter->addWidget(m_iconView);
        splitter->addWidget(m_preview);
        splitter->setSizes({260, 360, 460});
        m_preview->setMinimumSize(240, 200);
        auto* hint = new QLabel(tr("Click a folder to list its pictures, a picture (or move to it with the arrow "
                                   "keys) to preview it; double-click or press Enter for the viewer (Page Up, "
                                   "Page Down, Space, Escape; right-click for the slide show). Right-click the "
                                   "preview for edit requests, a picture to open it in a window of its own."));
        hint->setWordWrap(true);
        auto* browserLayout = new QVBoxLayout(browser);
        browserLayout->addWidget(splitter, 1);
        browserLayout->addWidget(hint);

        m_stack->addWidget(browser);
        m_stack->addWidget(m_viewer);
        setLayout(m_stack);

        connect(m_dirView, &QMWidgets::DirView::showContent, m_iconView, &QMWidgets::IconView::addItems);
        connect(m_dirView, &QMWidgets::DirView::showItem, m_preview, &QMViewer::PreviewArea::displayItem);
        connect(m_iconView, &QMWidgets::IconView::showItem, m_preview, &QMViewer::PreviewArea::displayItem);
        connect(m_iconView, &QMWidgets::IconView::showViewerItem, this, &PictureBrowser::openViewer);
        connect(m_iconView, &QMWidgets::IconView::showInSeparateView, this, &PictureBrowser::openSeparateView);
        connect(m_preview, &QMViewer::PreviewArea::showItem, this, &PictureBrowser::openViewer);
        // Back from the viewer, the keys go on where they left off.
        connect(m_viewer, &QMViewer::Viewer::hideMe, this, [this] {
            m_stack->setCurrentIndex(0);
            m_iconView->setFocus(Qt::OtherFocusReason);
        });
        for (QMViewer::PreviewArea* area : {m_preview, static_cast<QMViewer::PreviewArea*>(m_viewer)}) {
            connect(area, &QMViewer::PreviewArea::editItem, this,
                    [](const QString& path) { Gallery::status(tr("Edit requested: %1").arg(path)); });
            connect(area, &QMViewer::PreviewArea::operateItem, this, [](const QString& path, const QString& operation) {
                Gallery::status(tr("%1 requested: %2").arg(QString(operation).remove('&'), path));
            });
        }
        // The first picture listed becomes current, and so is previewed.
        connect(m_iconView->model(), &QAbstractItemModel::rowsInserted, this, [this] {
            if (m_previewFirst && m_iconView->count() > 0) {
                m_previewFirst = false;
                m_iconView->setCurrentRow(0);
            }
        });

        // Nothing is read or drawn before the window's first frame.
        const QString given = folderFromArguments();
        QMWidgets::FirstPaintHook::after(this, [this, given] {
            if (given.isEmpty())
                writeSamples();
            else
                showFolder(given);
        });
        resize(1100, 620);
    }

    ~PictureBrowser() override
    {
        if (m_samples)
            m_samples->wanted = false;
    }

private:
    static QString tr(const char* text) { return QObject::tr(text); }

    void writeSamples()
    {
        m_samples = std::make_shared<SampleFolder>();
        if (!m_samples->dir.isValid())
            return;
        QPointer<PictureBrowser> browser(this);
        QThreadPool::globalInstance()->start([samples = m_samples, browser] {
            const char* names[] = {"dawn.jpg", "meadow.jpg", "dusk.png", "harbour.jpg", "summit.png", "orchard.jpg"};
            int index = 0;
            for (const char* name : names) {
                if (!samples->wanted)
                    return;
                samplePicture(index, QSize(960, 640)).save(samples->dir.filePath(name));
                ++index;
            }
            const QString folder = samples->dir.path();
            // Queued to the browser, which drops it if it has gone meanwhile.
            QMetaObject::invokeMethod(qApp, [browser, folder] {
                if (browser)
                    browser->showFolder(folder);
            }, Qt::QueuedConnection);
        });
    }

    void showFolder(const QString& folder)
    {
        m_iconView->addItems(folder);
        // Open the tree at the folder, as if the user had clicked it.
        if (auto* tree = m_dirView->findChild<QTreeView*>()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            if (auto* model = qobject_cast<QDirModel*>(tree->model())) {
                const QModelIndex index = model->index(folder);
                tree->setCurrentIndex(index);
                tree->scrollTo(index);
                tree->expand(index);
            }
            QT_WARNING_POP
        }
    }

    // The picture stretched over a window of its own, which the next such
    // request reuses; it closes with the browser.
    void openSeparateView(const QString& path)
    {
        if (path.isEmpty())
            return;
        if (!m_separate) {
            m_separate = new QMViewer::SimpleViewer(this);
            m_separate->setWindowFlags(Qt::Window);
            m_separate->setAttribute(Qt::WA_DeleteOnClose);
            m_separate->resize(640, 480);
        }
        m_separate->setWindowTitle(QFileInfo(path).fileName());
        m_separate->slotSetItem(path);
        m_separate->show();
        m_separate->raise();
        m_separate->activateWindow();
        m_separate->update();
    }

    void openViewer(const QString& path)
    {
        if (path.isEmpty())
            return;
        // The viewer steps through the pictures the icon view lists, in its
        // order; what the view has not read yet is not among them.
        QList<QString> pictures;
        for (int i = 0; i < m_iconView->count(); ++i)
            if (auto* item = dynamic_cast<QMWidgets::ListWidgetItem*>(m_iconView->item(i)))
                pictures << item->filePath();
        if (!pictures.contains(path))
            pictures << path;
        m_viewer->displayItem(path);
        m_viewer->slotSetItems(pictures);
        m_stack->setCurrentIndex(1);
    }

    std::shared_ptr<SampleFolder> m_samples;
    QMWidgets::DirView* m_dirView;
    QMWidgets::IconView* m_iconView;
    QMViewer::PreviewArea* m_preview;
    QMViewer::Viewer* m_viewer;
    QStackedLayout* m_stack;
    QPointer<QMViewer::SimpleViewer> m_separate;
    bool m_previewFirst = true;
};

} // namespace

GALLERY_ENTRY("picture-browser", "Picture browser", [] { return new PictureBrowser; });
