#include "GalleryEntry.h"

#include <QMap>
#include <QScrollArea>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace Gallery {

namespace {
// Function-local so that registrars in other files, constructed before main
// in any order, always find it built.
QMap<QString, Entry>& registry()
{
    static QMap<QString, Entry> map;
    return map;
}

std::function<void(const QString&)>& statusSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

QWidget* scrollingWindow(QWidget* content)
{
    auto* window = new QWidget;
    window->setWindowTitle(content->windowTitle());
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // As large as the content wants, where the screen has the room.
    window->resize(content->sizeHint() + QSize(2, 2));
    return window;
}

void registerEntry(const Entry& entry)
{
    // Two entries with one id would make one of them unreachable: fail loudly
    // while the gallery is being written, not silently for its user.
    Q_ASSERT_X(!registry().contains(entry.id), "Gallery::registerEntry", qPrintable(entry.id));
    registry().insert(entry.id, entry);
}

QList<Entry> entries()
{
    return registry().values();
}

const Entry* findEntry(const QString& id)
{
    auto it = registry().constFind(id);
    return it == registry().constEnd() ? nullptr : &it.value();
}

void status(const QString& text)
{
    QTextStream(stderr) << text << '\n';
    if (statusSink())
        statusSink()(text);
}

void setStatusSink(std::function<void(const QString&)> sink)
{
    statusSink() = std::move(sink);
}

QString writtenNote(const QString& note, int accidental)
{
    const QString sign = accidental > 0 ? QStringLiteral("\u266F") : accidental < 0 ? QStringLiteral("\u266D") : QString();
    return note.left(1) + sign + note.mid(1);
}

} // namespace Gallery
