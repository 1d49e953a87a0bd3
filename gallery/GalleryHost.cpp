/*
 * Turns a registered entry into a window on screen and gives the application its look. An id is
 * looked up in the registry, its factory builds the widget, and the widget is then titled, fitted
 * to the screen and shown. The chooser lists the same registry and sends each activated row down
 * the same path, while status lines reach its bar through the sink it sets.
 */
#include "GalleryHost.h"

#include "GalleryEntry.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/App.h>
#include <QMWidgets/WindowFit.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

namespace Gallery {

QString hostStyleSheet()
{
    // Host rules come compiled in from gallery/host/*.qss, one file per
    // component family, joined in name order.
    QString text;
    const QDir dir(":/gallery/host");
    // Name order matters: between rules of equal weight the later one wins, so a file's name
    // decides which it can override.
    for (const QString& name : dir.entryList({"*.qss"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll()) + '\n';
    }
    return text;
}

void applyStyleSheets()
{
    // This goes first because the next line appends to whatever sheet the application holds by
    // then, which puts the host rules last.
    QMMusic::applyAppStyleSheet();
    qApp->setStyleSheet(qApp->styleSheet() + '\n' + hostStyleSheet());
}

// True means the id exists, not that a window is open: an entry that returns no window still
// counts as known.
bool open(const QString& id)
{
    bool known = false;
    openWindow(id, &known);
    return known;
}

QWidget* openWindow(const QString& id, bool* known)
{
    const Entry* entry = findEntry(id);
    if (known)
        *known = entry != nullptr;
    if (!entry)
        return nullptr;
    QWidget* window = entry->create();
    if (!window)
        return nullptr;
    // The window frees itself on closing, so a caller that holds on to the pointer needs a
    // QPointer, as measureMemory has.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(entry->title);
    // The size the entry chose, as far as the screen holds it.
    QMWidgets::WindowFit::fit(window, window->size());
    window->show();
    // Dialogs the component opens dim and centre over the window on show.
    if (auto* app = QMWidgets::App::instance(); app && !app->mainWidget())
        app->setMainWidget(window);
    return window;
}

QWidget* createChooser()
{
    auto* chooser = new QWidget;
    chooser->setObjectName("GalleryChooser");
    chooser->setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(chooser);
    layout->addWidget(new QLabel(QObject::tr("Open a component with Enter or a double click:"), chooser));
    auto* list = new QListWidget(chooser);
    for (const Entry& entry : entries()) {
        auto* item = new QListWidgetItem(entry.id + QStringLiteral("  —  ") + entry.title, list);
        // The visible text joins id and title, so the bare id travels with the row for the
        // activation handler to read.
        item->setData(Qt::UserRole, entry.id);
    }
    layout->addWidget(list);
    auto* bar = new QStatusBar(chooser);
    layout->addWidget(bar);
    setStatusSink([bar](const QString& text) { bar->showMessage(text); });
    QObject::connect(list, &QListWidget::itemActivated, chooser,
                     [](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
    QMWidgets::WindowFit::fit(chooser, QSize(520, 640));
    return chooser;
}

} // namespace Gallery
