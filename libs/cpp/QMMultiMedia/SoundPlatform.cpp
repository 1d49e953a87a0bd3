#include "SoundPlatform.h"

#include "SoundNotice.h"

#include <QMWidgets/LateModule.h>

#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <QTimer>

#include <memory>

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
// The loader still at work, if any: later waiters join it instead of
// starting loaders of their own.
QThread* g_loading = nullptr;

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
    if (!g_platform) {
        SoundNotice::instance()->report(
            SoundNotice::tr("the sound module %1 could not be loaded: %2")
                .arg(QStringLiteral("libStrumvaleSound.so"), error.isEmpty() ? SoundNotice::tr("not found") : error));
    } else if (!isLinked()) {
        g_platform->forwardNotices([](Notice notice, const QString& text) {
            switch (notice) {
            case Notice::Unavailable:
                SoundNotice::instance()->report(text);
                break;
            case Notice::Available:
                SoundNotice::instance()->withdraw();
                break;
            case Notice::Missing:
                SoundNotice::instance()->reportMissing(text);
                break;
            }
        });
    }
    return g_platform;
}

bool SoundPlatform::isLoading()
{
    return !g_platformTried && g_loading && !g_loading->isFinished();
}

void SoundPlatform::whenReady(QObject* context, std::function<void(SoundPlatform*)> job)
{
    if (!context || !job)
        return;
    if (g_platformTried || isLinked() || (g_loading && g_loading->isFinished())) {
        QTimer::singleShot(0, context, [job] { job(instance()); });
        return;
    }
    if (!g_loading) {
        const QStringList candidates = moduleCandidates();
        g_loading = QThread::create([candidates] { QMWidgets::LateModule::resolve(candidates, kModuleEntry); });
        if (g_loaders.isEmpty())
            qAddPostRoutine(waitForLoaders);
        g_loaders << g_loading;
        g_loading->start(QThread::LowPriority);
    }
    // Queued to context's thread, where the module is then found loaded;
    // dropped if context has gone meanwhile. The loader may finish between
    // the check above and the connection, so the job is also offered once
    // more after it, and runs only the first time.
    auto pending = std::make_shared<std::function<void(SoundPlatform*)>>(std::move(job));
    const auto runOnce = [pending] {
        if (!*pending)
            return;
        const auto run = std::move(*pending);
        *pending = nullptr;
        run(instance());
    };
    QObject::connect(g_loading, &QThread::finished, context, runOnce);
    if (g_loading->isFinished())
        QTimer::singleShot(0, context, runOnce);
}

} // namespace QMMultiMedia
