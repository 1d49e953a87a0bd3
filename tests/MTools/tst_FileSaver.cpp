#include <MTools/FileSaver.h>

#include "FullDevice.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeDirectly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    // Every row starts in a folder of its own, so a leftover would show.
    void init()
    {
        m_folderOwner.reset(new QTemporaryDir);
        QVERIFY(m_folderOwner->isValid());
        m_path = m_folder().filePath("picture.png");
    }

    void savesNewAndReplacesEarlierFile_data()
    {
        QTest::addColumn<bool>("earlierExists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << false << QByteArray("fresh");
        QTest::newRow("over an earlier file") << true << QByteArray("replacement, longer than before");
        QTest::newRow("empty contents") << true << QByteArray();
        QTest::newRow("larger than any buffer") << true << QByteArray(3 * 1024 * 1024 + 17, 'x');
    }
    void savesNewAndReplacesEarlierFile()
    {
        QFETCH(bool, earlierExists);
        QFETCH(QByteArray, bytes);
        if (earlierExists)
            writeDirectly(m_path, "earlier contents of 65 bytes..................................!");
        QCOMPARE(MTools::FileSaver::save(m_path, bytes), QString());
        QCOMPARE(contentOf(m_path), bytes);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList {"picture.png"});
    }

    // The case Qt's own save file reports as success with an empty file:
    // the device refuses the last bytes of a small file.
    void fullDeviceKeepsEarlierFileAndSaysWhy_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing fits") << 0 << 100;
        QTest::newRow("the last bytes do not fit") << 64 << 100;
        QTest::newRow("a large file stops midway") << 200000 << 1000000;
    }
    void fullDeviceKeepsEarlierFileAndSaysWhy()
    {
        QFETCH(int, room);
        QFETCH(int, size);
        const QByteArray earlier = "earlier contents of 65 bytes..................................!";
        writeDirectly(m_path, earlier);
        QString reason;
        {
            FullDevice full(rlim_t(room + 0));
            reason = MTools::FileSaver::save(m_path, QByteArray(size, 'n'));
        }
        QVERIFY(!reason.isEmpty());
        QCOMPARE(contentOf(m_path), earlier);
        QCOMPARE(QDir(m_folder().path()).entryList(QDir::Files | QDir::Hidden), QStringList {"picture.png"});
    }

    void reasonNamesTheFullDisk()
    {
        QCOMPARE(MTools::FileSaver::reasonForError(ENOSPC), QString("no space left on the device"));
    }

    void failedPreparationKeepsEarlierFile()
    {
        writeDirectly(m_path, "earlier");
        const QString reason = MTools::FileSaver::save(
            m_path,
            [](QIODevice& device) {
                device.write("half a picture");
                return false;
            },
            "the picture could not be encoded");
        QCOMPARE(reason, QString("the picture could not be encoded"));
        QCOMPARE(contentOf(m_path), QByteArray("earlier"));
    }

    void writerFillsTheFile()
    {
        QCOMPARE(MTools::FileSaver::save(m_path,
                                         [](QIODevice& device) { return device.write("drawn") == 5; }),
                 QString());
        QCOMPARE(contentOf(m_path), QByteArray("drawn"));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a missing folder") << "missing/picture.png";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("no name") << "";
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, name);
        QDir(m_folder().path()).mkdir("folder");
        QCOMPARE(mkfifo(QFile::encodeName(m_folder().filePath("pipe")).constData(), 0600), 0);
        const QString path = name.isEmpty() ? QString() : m_folder().filePath(name);
        QVERIFY(!MTools::FileSaver::save(path, "bytes").isEmpty());
        QVERIFY(QFileInfo(m_folder().filePath("folder")).isDir());
    }

    void keepsAccessRightsOfEarlierFileAndLinks()
    {
        writeDirectly(m_path, "earlier");
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
        const QString link = m_folder().filePath("link.png");
        QVERIFY(QFile::link(m_path, link));
        QCOMPARE(MTools::FileSaver::save(link, "through the link"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(m_path), QByteArray("through the link"));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(m_path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

private:
    QTemporaryDir& m_folder() { return *m_folderOwner; }
    std::unique_ptr<QTemporaryDir> m_folderOwner;
    QString m_path;
};

QTEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
