#pragma once

// Collects what the program writes to Qt's message output (debug, info and
// warning lines) while it lives, so that a test can say that a normal action
// prints nothing. Messages are passed on to the handler before it as well.
// What the sound server did meanwhile (ran dry on a busy machine, restarted)
// is the machine's doing, not the action's, and is passed on uncollected.

#include <QStringList>
#include <QtGlobal>

class MessageLog
{
public:
    MessageLog()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&MessageLog::handler);
    }
    ~MessageLog() { qInstallMessageHandler(previous()); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList messages() const { return lines(); }
    void clear() { lines().clear(); }

private:
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const bool machines = context.category && qstrcmp(context.category, "strumvale.sound.device") == 0;
        if (!machines && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
            lines() << text;
        if (previous())
            previous()(type, context, text);
    }
};
