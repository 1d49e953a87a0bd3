#include "SoundPlatform.h"

#include <QMWidgets/LateModule.h>

#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <QTimer>

// Defined where the platform is linked into the program (see
// MultimediaSoundPlatform.cpp); absent where it is loaded as a module.
extern "C" QMMultiMedia::SoundPlatform* strumvaleLinkedSoundPlatform() __attribute__((weak));

namespace QMMultiMedia {

namespace {

using Entry = SoundPlatform* (*)();
constexpr char kModuleEntry[] = "strumvaleSoundModule";

// Used on the GUI thread only.
bool g_platformTried = false;
SoundPlatform* g_platform = nullptr;
QList<QThread*> g_loaders;

// A loader thread still running when the application ends is waited for, so
// that the process does not exit in the middle of loading libraries.
void waitForLoaders()
{
    for (QThread* thread : qAsConst(g_loaders)) {
        thread->wait();
        delete thread;
    }
    g_loaders.clear();
}

} // namespace

bool SoundPlatform::isLinked() { return strumvaleLinkedSoundPlatform != nullptr; }

QStringList SoundPlatform::moduleCandidates()
{
    return QMWidgets::LateModule::candidates(QStringLiteral("libStrumvaleSound.so"));
}

SoundPlatform* SoundPlatform::instance()
{
    if (g_platformTried)
        return g_platform;
    QString error;
    if (isLinked()) {
        g_platform = strumvaleLinkedSoundPlatform();
    } else if (const auto entry = reinterpret_cast<Entry>(
                   QMWidgets::LateModule::resolve(moduleCandidates(), kModuleEntry, &error))) {
        g_platform = entry();
    }
    g_platformTried = true;
    if (!g_platform)
        qWarning("No sound: the sound module could not be loaded (%s)", qPrintable(error));
    return g_platform;
}

void SoundPlatform::whenReady(QObject* context, std::function<void(SoundPlatform*)> job)
{
    if (!context || !job)
        return;
    if (g_platformTried || isLinked()) {
        QTimer::singleShot(0, context, [job] { job(instance()); });
        return;
    }
    const QStringList candidates = moduleCandidates();
    QThread* loader = QThread::create([candidates] { QMWidgets::LateModule::resolve(candidates, kModuleEntry); });
    // Queued to context's thread, where the module is then found loaded;
    // dropped if context has gone meanwhile.
    QObject::connect(loader, &QThread::finished, context, [job] { job(instance()); });
    if (g_loaders.isEmpty())
        qAddPostRoutine(waitForLoaders);
    g_loaders << loader;
    loader->start(QThread::LowPriority);
}

} // namespace QMMultiMedia
