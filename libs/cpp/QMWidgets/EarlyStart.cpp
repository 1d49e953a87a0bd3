#include "EarlyStart.h"

#include <QByteArray>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace QMWidgets {

namespace {

// Joined at exit: the configuration must not be torn down under a thread
// still reading it.
struct FontConfigurationLoader
{
    std::thread thread;

    ~FontConfigurationLoader()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

void EarlyStart::declineOpenGl()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void EarlyStart::loadFontConfigurationAhead()
{
    static FontConfigurationLoader loader;
    static std::once_flag started;
    std::call_once(started, [] {
        // fontconfig publishes its loaded configuration atomically: should Qt
        // ask before this thread is done, it loads its own copy and one of
        // the two is dropped, never half of either used.
        loader.thread = std::thread([] { FcInit(); });
    });
}

} // namespace QMWidgets
