// Time and peak memory of reading each hostile picture (tests/common/
// HostilePictures.h) the ways the program reads pictures: as an 80 x 80
// thumbnail, fitted to a 1920 x 1080 viewer, and whole as the annotation
// editor takes it; and of the editor opening a link to a small picture that
// a watcher re-points, as soon as the picture is opened a second time (the
// first was the check), to a grey PNG of 16000 x 16000. Each read runs in a process of
// its own, so that its peak is its own and a read that never ends is
// stopped (after 60 s) rather than holding up the rest.
//
//   bench_HostilePictures [folder [name]]   (the pictures are written
//                                     there, or into a temporary folder;
//                                     only those whose name holds `name`)

#include "HostilePictures.h"

#include <QMViewer/EditorPicture.h>
#include <QMViewer/ScaledPicture.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <thread>
#include <cstdio>
#include <sys/inotify.h>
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

// The editor opens `link` (naming `small`) while a watcher points it at
// `giant` once `small` is opened a second time; `small` is a small picture
// followed by 64 MB that its reading has to get through meanwhile. Prints
// as readOne does.
int openSwapped(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QByteArray link = argv[2];
    const QByteArray small = argv[3];
    const QByteArray giant = argv[4];
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // Closes watched too: identical events in a row would be told as one.
    if (watch < 0 || ::inotify_add_watch(watch, small.constData(), IN_OPEN | IN_CLOSE) < 0)
        return 1;
    std::thread watcher([watch, link, giant] {
        char events[4096];
        for (int opened = 0; opened < 2;) {
            const ssize_t got = ::read(watch, events, sizeof events);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opened += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        const QByteArray fresh = link + ".new";
        ::symlink(giant.constData(), fresh.constData());
        ::rename(fresh.constData(), link.constData());
    });
    watcher.detach();
    QElapsedTimer clock;
    clock.start();
    QString problem;
    const QImage picture = QMViewer::EditorPicture::read(QFile::decodeName(link), &problem);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QTextStream(stdout) << QString::number(seconds, 'f', 3) << ' ' << picture.width() << 'x' << picture.height() << ' '
                        << problem.simplified() << '\n';
    return 0;
}

// Runs this program with `arguments` in a process of its own and prints
// its line: the process's time and peak memory, then what it said.
void runChild(const char* self, const QString& name, const char* way, const QList<QByteArray>& arguments,
              QTextStream& out)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return;
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(channel[1], 1);
        ::close(channel[0]);
        QVector<char*> argv { const_cast<char*>(self) };
        for (const QByteArray& argument : arguments)
            argv << const_cast<char*>(argument.constData());
        argv << nullptr;
        ::execv(self, argv.data());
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
    out << qSetFieldWidth(31) << left << name << qSetFieldWidth(12) << way << qSetFieldWidth(0)
        << QString::number(seconds, 'f', 2).rightJustified(9) << "  "
        << QString::number(usage.ru_maxrss / 1024.0, 'f', 0).rightJustified(7) << "  " << said.left(110) << '\n';
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--one")
        return readOne(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--swapped")
        return openSwapped(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const auto fixtures = HostilePictures::write(folder);
    QTextStream out(stdout);
    out << "picture                        way         process s  peak MB  read s, status, size, message\n";
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const auto& fixture : fixtures) {
        if (!fixture.name.contains(only))
            continue;
        for (const Way& way : ways)
            runChild(argv[0], fixture.name, way.name,
                     { "--one", QFile::encodeName(fixture.path), QByteArray::number(way.box.width()),
                       QByteArray::number(way.box.height()) },
                     out);
    }
    const QDir dir(folder);
    QFile small(dir.filePath("swap-small.png"));
    QFile giant(dir.filePath("swap-giant.png"));
    if (QString("link swapped after the check").contains(only) && small.open(QIODevice::WriteOnly)
        && giant.open(QIODevice::WriteOnly)) {
        small.write(HostilePictures::zeroPng(64, 64, 8, 0));
        small.write(QByteArray(64 * 1024 * 1024, '\0'));
        giant.write(HostilePictures::zeroPng(16000, 16000, 8, 0));
        small.close();
        giant.close();
        const QByteArray link = QFile::encodeName(dir.filePath("swap-link.png"));
        ::symlink(QFile::encodeName(small.fileName()).constData(), link.constData());
        runChild(argv[0], "link swapped after the check", "editor",
                 { "--swapped", link, QFile::encodeName(small.fileName()), QFile::encodeName(giant.fileName()) }, out);
    }
    return 0;
}
