// The one HTTP GET of the application's own start-up services (the start
// counter), as a plain function: programs that link this library call it
// directly; the application, which starts without Qt Network, finds the same
// function in its network module (module/NetworkModule.cpp) when it first
// needs it.
#include "Downloader.h"

extern "C" QByteArray strumvaleLinkedHttpGet(const QString& url, int timeoutMs)
{
    QMRequest::Downloader downloader;
    downloader.setTimeout(timeoutMs);
    return downloader.download(url);
}
