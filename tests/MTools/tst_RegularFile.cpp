/*
 * Checks that MTools::RegularFile reads ordinary files up to a byte limit and refuses other kinds
 * of path without waiting on them. The set-up builds one folder with a text file, a subfolder, a
 * named pipe and a link to that pipe, and the rows of the single data-driven test point into it.
 * Each row goes through read and then problem, which have to agree on the text of a refusal.
 */
#include <MTools/RegularFile.h>

#include <QtTest>

#include <sys/stat.h>

class tst_RegularFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QFile file(m_folder.filePath("notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A4 B4 C5");
        file.close();
        QDir(m_folder.path()).mkdir("folder");
        QCOMPARE(mkfifo(QFile::encodeName(m_folder.filePath("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(m_folder.filePath("pipe"), m_folder.filePath("link-to-pipe")));
    }

    void readsOnlyRegularFilesWithoutWaiting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("refused");
        const auto in = [this](const char* name) { return m_folder.filePath(name); };
        QTest::newRow("a file") << in("notes.txt") << qint64(1024) << QByteArray("A4 B4 C5") << false;
        QTest::newRow("a file, no limit") << in("notes.txt") << qint64(-1) << QByteArray("A4 B4 C5") << false;
        QTest::newRow("a file exactly at the limit") << in("notes.txt") << qint64(8) << QByteArray("A4 B4 C5") << false;
        // The file holds 8 bytes, so a limit of 8 accepts it and 7 refuses it whole: the result is
        // empty, not the first 7 bytes.
        QTest::newRow("a file over the limit") << in("notes.txt") << qint64(7) << QByteArray() << true;
        QTest::newRow("a named pipe") << in("pipe") << qint64(1024) << QByteArray() << true;
        QTest::newRow("a link to a named pipe") << in("link-to-pipe") << qint64(1024) << QByteArray() << true;
        QTest::newRow("a folder") << in("folder") << qint64(1024) << QByteArray() << true;
        QTest::newRow("a missing file") << in("missing.txt") << qint64(1024) << QByteArray() << true;
        // With no limit and no end of data, only the kind of file can give a reason to refuse.
        QTest::newRow("an endless device") << "/dev/zero" << qint64(-1) << QByteArray() << true;
    }
    void readsOnlyRegularFilesWithoutWaiting()
    {
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        QFETCH(QByteArray, expected);
        QFETCH(bool, refused);
        QElapsedTimer clock;
        clock.start();
        QString problem;
        QCOMPARE(MTools::RegularFile::read(path, limit, &problem), expected);
        // The bytes alone could not tell a refusal from an empty file, so the problem text must be
        // set for a refusal and stay empty otherwise.
        QCOMPARE(!problem.isEmpty(), refused);
        QCOMPARE(MTools::RegularFile::problem(path, limit), problem);
        QVERIFY2(clock.elapsed() < 2000, "a pipe without a writer must not be waited for");
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_RegularFile.moc"
