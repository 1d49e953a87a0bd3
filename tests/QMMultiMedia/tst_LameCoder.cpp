/*
 * Runs LameCoder with a small shell script in place of the lame program and compares the arguments
 * the script received with the expected list. PATH and HOME are changed before the coder is made
 * and put back right after start(), while the script reports through a file that the test waits
 * for.
 */
#include "AppTestMain.h"

#include <QMMultiMedia/_Coders/LameCoder.h>

using QMMultiMedia::LameCoder;

class tst_LameCoder : public QObject
{
    Q_OBJECT
private slots:
    void pathsReachTheEncoderUnchanged();
};

void tst_LameCoder::pathsReachTheEncoderUnchanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A stand-in encoder, found first on PATH, that writes down its arguments.
    QDir(dir.path()).mkdir("bin");
    const QString fake = dir.filePath("bin/lame");
    const QString record = dir.filePath("arguments");
    {
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each argument is written with a NUL after it, since a path may hold any other byte. The
        // mv comes last, so the record appears under its final name only when it is complete.
        script.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$FAKE_LAME_RECORD.part\"\n"
                     "mv \"$FAKE_LAME_RECORD.part\" \"$FAKE_LAME_RECORD\"\n");
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A home folder whose name a shell would act on.
    const QString home = dir.filePath("it's \"odd\" $HOME `touch tick`; touch semi & $(touch dollar) |x");
    QVERIFY(QDir().mkpath(home));

    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + oldPath);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("FAKE_LAME_RECORD", QFile::encodeName(record));

    LameCoder coder;
    coder.start();

    qputenv("PATH", oldPath);
    qputenv("HOME", oldHome);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> parts = file.readAll().split('\0');
    // The NUL after the last argument leaves one empty part at the end of the split: "a\0b\0"
    // gives "a", "b" and "". It is removed before the comparison.
    QCOMPARE(parts.takeLast(), QByteArray());
    QStringList arguments;
    for (const QByteArray& part : parts)
        arguments << QFile::decodeName(part);

    const QString folder = home + "/Strumvale/";
    // The test made only the home folder, so this subfolder must have come from the code under
    // test.
    QVERIFY(QDir(folder).exists());
    QCOMPARE(arguments, (QStringList{ "--ti", folder + "test.png", "-b", "8", "--cbr", folder + "test.wav",
                                      folder + "test.mp3" }));

    // Nothing in the name was run.
    for (const QString& base : { QDir::currentPath(), dir.path(), home, folder }) {
        for (const char* name : { "tick", "semi", "dollar" })
            QVERIFY2(!QFile::exists(base + "/" + name), qPrintable(base + "/" + name));
    }
}

STRUMVALE_APP_TEST_MAIN(tst_LameCoder)
#include "tst_LameCoder.moc"
