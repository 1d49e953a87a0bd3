// The picture file the annotation editor opens: what was checked is what is
// decoded, however the path changes under the read, and a read nobody waits
// for any more stops.

#include "HostilePictures.h"

#include <QMViewer/EditorPicture.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using QMViewer::EditorPicture;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_EditorPicture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void swappedLinkIsNotFollowed_data()
    {
        QTest::addColumn<QString>("swappedTo");
        QTest::newRow("another picture") << "larger.png";
        QTest::newRow("a picture past the editor's limits") << "giant.png";
        QTest::newRow("a named pipe") << "pipe.png";
    }
    // The chosen file is a link; once the picture was read and checked, and
    // before it is decoded, the link is pointed elsewhere (as a watcher of
    // the file's opening could). The editor decodes the picture it checked,
    // not what the link names by then.
    void swappedLinkIsNotFollowed()
    {
        QFETCH(QString, swappedTo);
        const QDir dir(m_dir.path());
        QVERIFY(write(dir.filePath("checked.png"), png(QSize(10, 10), QColor(40, 120, 200))));
        QVERIFY(write(dir.filePath("larger.png"), png(QSize(20, 20), QColor(200, 40, 40))));
        QVERIFY(write(dir.filePath("giant.png"), HostilePictures::zeroPng(16000, 16000, 8, 6)));
        if (!QFileInfo::exists(dir.filePath("pipe.png")))
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
        const QString link = dir.filePath("chosen.png");
        QFile::remove(link);
        QVERIFY(QFile::link(dir.filePath("checked.png"), link));

        bool swapped = false;
        QString problem;
        const QImage image = EditorPicture::read(link, &problem, [&] {
            if (!swapped) {
                swapped = true;
                QFile::remove(link);
                QFile::link(dir.filePath(swappedTo), link);
            }
            return false;
        });
        QVERIFY(swapped);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(image.size(), QSize(10, 10));
        QCOMPARE(image.pixelColor(5, 5), QColor(40, 120, 200));
    }

    void fileIsOpenedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("picture") << png(QSize(30, 20), Qt::white) << "once.png";
        QTest::newRow("drawing") << HostilePictures::svgCarryingMany(2, 16) << "once.svg";
        QTest::newRow("picture past the editor's limits") << HostilePictures::zeroPng(16000, 16000, 8, 0) << "big.png";
    }
    // However the read ends, the file was opened once: every check and the
    // decode saw the same bytes.
    void fileIsOpenedOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(write(path, bytes));
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Closes watched too: identical events in a row would be told as one.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) >= 0);
        QString problem;
        EditorPicture::read(path, &problem);
        int opened = 0;
        char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opened += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        ::close(watch);
        QCOMPARE(opened, 1);
    }

    void abandonedReadGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("photograph") << png(QSize(600, 400), Qt::white) << "photo.png";
        QTest::newRow("drawing carrying pictures")
            << HostilePictures::svgCarryingMany(3, 64) << "drawing.svg";
    }
    // A read given up (its window closed) half way, once past the checks,
    // ends without a picture and without a message to show.
    void abandonedReadGivesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(write(path, bytes));
        QString problem = "unset";
        QVERIFY(!EditorPicture::read(path, &problem).isNull());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = "unset";
        int asked = 0;
        QVERIFY(EditorPicture::read(path, &problem, [&asked] { return ++asked > 1; }).isNull());
        QVERIFY(asked > 1);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    tst_EditorPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorPicture.moc"
