#include "LateModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <mutex>

namespace QMWidgets {

namespace {

std::mutex g_mutex;
// Per candidate list: the library that loaded, or none after a failed try.
QHash<QString, QLibrary*> g_loaded;
QHash<QString, QString> g_errors;

} // namespace

QStringList LateModule::candidates(const QString& fileName)
{
    QStringList list;
    const QString folder = QCoreApplication::applicationDirPath();
    list << folder + QLatin1Char('/') + fileName;
    // The build puts the modules beside the application in its app folder;
    // the build's other programs (benchmarks, the gallery, tests) sit in
    // folders beside that one.
    list << QDir::cleanPath(folder + QStringLiteral("/../app/") + fileName);
    list.removeDuplicates();
    return list;
}

LateModule::Entry LateModule::resolve(const QStringList& candidates, const char* symbol, QString* error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const QString key = candidates.join(QLatin1Char('\n'));
    if (!g_loaded.contains(key)) {
        QLibrary* found = nullptr;
        QStringList errors;
        for (const QString& path : candidates) {
            if (!QFileInfo(path).isFile())
                continue;
            auto* library = new QLibrary(path);
            if (library->load()) {
                found = library;
                break;
            }
            errors << library->errorString();
            delete library;
        }
        g_loaded.insert(key, found);
        if (!found)
            g_errors.insert(key, errors.isEmpty() ? QStringLiteral("not found in ") + candidates.join(QStringLiteral(", "))
                                                  : errors.join(QStringLiteral("; ")));
    }
    QLibrary* library = g_loaded.value(key);
    if (!library) {
        if (error)
            *error = g_errors.value(key);
        return nullptr;
    }
    const auto entry = reinterpret_cast<Entry>(library->resolve(symbol));
    if (!entry && error)
        *error = library->errorString();
    return entry;
}

} // namespace QMWidgets
