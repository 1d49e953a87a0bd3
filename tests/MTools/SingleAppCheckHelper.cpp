// A second program for the single-instance tests.
//
//   SingleAppCheckHelper <key> hold          prints "running=0|1", prints
//                                            "message=<text>" for every
//                                            message it receives, and quits
//                                            when its standard input closes
//   SingleAppCheckHelper <key> send <text>   prints "running=0|1", sends the
//                                            text and prints "sent=0|1"
//   SingleAppCheckHelper <key> race          prints "ready", reads a start
//                                            time (ms since the epoch) from
//                                            its standard input, waits for
//                                            it, then goes on as "hold"

#include <MTools/SingleAppCheck.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    if (args[2] == QLatin1String("race")) {
        std::printf("ready\n");
        std::fflush(stdout);
        QByteArray line;
        char c;
        while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
            line.append(c);
        // Every racer spins towards the same instant, so that their checks
        // overlap as closely as the machine allows.
        const qint64 start = line.toLongLong();
        while (QDateTime::currentMSecsSinceEpoch() < start) {
        }
    }

    MTools::SingleAppCheck check(args[1]);
    std::printf("running=%d\n", check.isRunning() ? 1 : 0);
    std::fflush(stdout);

    if (args[2] == QLatin1String("send")) {
        const bool sent = check.sendMessage(args.value(3));
        std::printf("sent=%d\n", sent ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }

    QObject::connect(&check, &MTools::SingleAppCheck::messageAvailable, [](const QString& message) {
        std::printf("message=%s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
