// Time and peak memory of reading each hostile picture (tests/common/
// HostilePictures.h) the ways the program reads pictures: as an 80 x 80
// thumbnail, fitted to a 1920 x 1080 viewer, and whole as the annotation
// editor takes it. Each read runs in a process of its own, so that its peak
// is its own and a read that never ends is stopped (after 60 s) rather than
// holding up the rest.
//
//   bench_HostilePictures [folder]   (the pictures are written there, or
//                                     into a temporary folder)

#include "HostilePictures.h"

#include <QMViewer/ScaledPicture.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Way
{
    const char* name;
    QSize box;
};

const Way ways[] = { { "thumbnail", QSize(80, 80) }, { "viewer", QSize(1920, 1080) }, { "editor", QSize() } };

// One read in this process: prints the seconds it took, the status, the
// picture's size and the message.
int readOne(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QSize box(atoi(argv[3]), atoi(argv[4]));
    QElapsedTimer clock;
    clock.start();
    const QMViewer::ScaledPicture picture = QMViewer::ScaledPicture::read(path, box);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QTextStream(stdout) << QString::number(seconds, 'f', 3) << ' ' << picture.status() << ' '
                        << picture.image().width() << 'x' << picture.image().height() << ' ' << picture.message()
                        << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--one")
        return readOne(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const auto fixtures = HostilePictures::write(folder);
    QTextStream out(stdout);
    out << "picture                        way         process s  peak MB  read s, status, size, message\n";
    for (const auto& fixture : fixtures) {
        for (const Way& way : ways) {
            const QByteArray path = QFile::encodeName(fixture.path);
            const QByteArray width = QByteArray::number(way.box.width());
            const QByteArray height = QByteArray::number(way.box.height());
            int channel[2];
            if (::pipe(channel) != 0)
                return 1;
            QElapsedTimer clock;
            clock.start();
            const pid_t child = ::fork();
            if (child == 0) {
                ::dup2(channel[1], 1);
                ::close(channel[0]);
                ::execl(argv[0], argv[0], "--one", path.constData(), width.constData(), height.constData(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(channel[1]);
            int status = 0;
            rusage usage {};
            bool stopped = false;
            while (::wait4(child, &status, WNOHANG, &usage) == 0) {
                if (clock.elapsed() > 60000) {
                    ::kill(child, SIGKILL);
                    stopped = true;
                }
                ::usleep(2000);
            }
            const double seconds = clock.nsecsElapsed() / 1e9;
            char answer[512] = {};
            const ssize_t got = ::read(channel[0], answer, sizeof answer - 1);
            ::close(channel[0]);
            QString said = got > 0 ? QString::fromUtf8(answer, int(got)).trimmed() : QString();
            if (stopped)
                said = "stopped after 60 s";
            else if (WIFSIGNALED(status))
                said = QString("died of signal %1").arg(WTERMSIG(status));
            out << qSetFieldWidth(31) << left << fixture.name << qSetFieldWidth(12) << way.name
                << qSetFieldWidth(0) << QString::number(seconds, 'f', 2).rightJustified(9) << "  "
                << QString::number(usage.ru_maxrss / 1024.0, 'f', 0).rightJustified(7) << "  " << said.left(110)
                << '\n';
            out.flush();
        }
    }
    return 0;
}
