// The program's settings file format: the same text Qt's INI writer makes
// and the same values its reader gives, serialised values left unread, and
// a write that fails on a full disk reported as failed with the earlier
// file kept.

#include "DamagedSettings.h"
#include "FullDevice.h"

#include <QMWidgets/SettingsFileFormat.h>

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::SettingsFileFormat;
using DamagedSettings::readAll;
using DamagedSettings::writeAll;

// Two kinds of check share this class. The first writes and reads the same entries through
// SettingsFileFormat::format() and QSettings::IniFormat and compares the outcome; the other two
// feed the format a damaged file and a device without room. Each test works in its own
// QTemporaryDir, so no file carries over.
class tst_SettingsFileFormat : public QObject
{
    Q_OBJECT
private slots:
    void writesWhatQtWrites_data();
    void writesWhatQtWrites();
    void serialisedValuesAreNotRead();
    void fullDeviceKeepsEarlierFile_data();
    void fullDeviceKeepsEarlierFile();
};

// One row is one entry, stored between two fixed neighbours by the test. The rows go through the
// escaping rules of the INI text: blanks, separators, control characters, typed values, lists and
// unusual keys.
void tst_SettingsFileFormat::writesWhatQtWrites_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << "Strumvale/Language" << QVariant("de");
    QTest::newRow("blanks around") << "Strumvale/a" << QVariant(" padded ");
    QTest::newRow("separators and quotes") << "Strumvale/a" << QVariant("a;b,c=d\"e\\f");
    QTest::newRow("control characters") << "Strumvale/a" << QVariant("\n\t\r\x01z\x7f");
    // The literal is split because a hex escape in C++ takes in the hex digits that follow it. The
    // same trap lies in the file: a digit straight after an escaped control character must not be
    // read as part of the escape.
    QTest::newRow("digits after an escape") << "Strumvale/a" << QVariant(QString::fromUtf8("\x01" "1aF9g"));
    // The length is given because a plain C string would end at the NUL; the four characters are
    // a, NUL, b and 1.
    QTest::newRow("NUL") << "Strumvale/a" << QVariant(QString::fromLatin1("a\0b1", 4));
    QTest::newRow("outside ASCII") << "Strumvale/a" << QVariant(QString::fromUtf8("Песня é"));
    // Qt marks typed values with a leading @, so a text that starts with one must be escaped to
    // come back as text.
    QTest::newRow("leading at sign") << "Strumvale/a" << QVariant("@Variant(typed)");
    QTest::newRow("empty") << "Strumvale/a" << QVariant("");
    QTest::newRow("favourite") << "Strumvale/Favorite0"
                               << QVariant("Orlen Dusk - Quiet Harbour:B\nm,E\nm,F #\n7,A\n7,D\n");
    QTest::newRow("number") << "Strumvale/Width" << QVariant(480);
    QTest::newRow("negative") << "Strumvale/FavoritesCount" << QVariant(-4);
    QTest::newRow("truth") << "Strumvale/TransposerSoundOn" << QVariant(false);
    QTest::newRow("list") << "Strumvale/a" << QVariant(QStringList{ "a", "b, c", " d", "@e" });
    QTest::newRow("empty list") << "Strumvale/a" << QVariant(QStringList());
    QTest::newRow("list of one") << "Strumvale/a" << QVariant(QStringList{ "only" });
    QTest::newRow("list of empty texts") << "Strumvale/a" << QVariant(QStringList{ "", "" });
    // Twelve bytes: NUL, 0x01, the nine characters of @Variant( and the NUL that ends the literal.
    QTest::newRow("bytes") << "Strumvale/a" << QVariant(QByteArray("\0\1@Variant(", 12));
    QTest::newRow("rectangle") << "Strumvale/a" << QVariant(QRect(1, -2, 3, 4));
    QTest::newRow("size") << "Strumvale/a" << QVariant(QSize(736, 636));
    QTest::newRow("point") << "Strumvale/a" << QVariant(QPoint(-5, 6));
    QTest::newRow("group in the key") << "Strumvale/TransparencyParameters/ChartDialogs" << QVariant(35);
    QTest::newRow("key outside ASCII and signs") << QString::fromUtf8("Grüße/a b%c;d=e") << QVariant(1);
    QTest::newRow("top-level key") << "Loose" << QVariant("x");
    // Qt puts keys without a group under [General], so a group that really has this name must be
    // written differently to stay apart from them.
    QTest::newRow("section named general") << "general/x" << QVariant("y");
}

// Byte for byte what Qt writes, with other keys around it, and read back
// as Qt reads it.
void tst_SettingsFileFormat::writesWhatQtWrites()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.conf");
    const QString qts = dir.filePath("qts.conf");
    // Both files get the same calls in the same order; the format is the one difference between
    // the two runs.
    for (const QString& path : { ours, qts }) {
        QSettings settings(path, path == ours ? SettingsFileFormat::format() : QSettings::IniFormat);
        settings.setValue("Strumvale/Height", 560);
        settings.setValue(key, value);
        settings.setValue("Zeta/last", "z");
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QCOMPARE(readAll(ours), readAll(qts));

    // Both readers open the file Qt wrote, so a difference found here comes from reading and not
    // from writing.
    QSettings qtReading(qts, QSettings::IniFormat);
    QSettings ourReading(qts, SettingsFileFormat::format());
    // The key lists are compared first, because the loop below goes through Qt's keys and would
    // not notice an extra one.
    QCOMPARE(ourReading.allKeys(), qtReading.allKeys());
    for (const QString& stored : qtReading.allKeys())
        QCOMPARE(ourReading.value(stored), qtReading.value(stored));
}

void tst_SettingsFileFormat::serialisedValuesAreNotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    // Width stands before the damaged values and Height after them, so the reader must find where
    // each value ends to reach Height. Color also has a line break inside its quotes, and in both
    // entries the serialised part is a later item of a list.
    QVERIFY(writeAll(path, "[Strumvale]\nWidth=500\nColor=\"\n\"," + DamagedSettings::hugeList()
                               + "\nList=a, " + DamagedSettings::deepList(30000) + "\nHeight=600\n"));
    QSettings settings(path, SettingsFileFormat::format());
    // Color and List are missing from the keys altogether, rather than present with an empty
    // value.
    QCOMPARE(settings.allKeys(), (QStringList{ "Strumvale/Height", "Strumvale/Width" }));
    QCOMPARE(settings.value("Strumvale/Width").toInt(), 500);
    QCOMPARE(settings.status(), QSettings::NoError);
}

void tst_SettingsFileFormat::fullDeviceKeepsEarlierFile_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("writeBegun");
    // Without any room Qt cannot write the lock file beside the settings
    // and stops before the settings themselves.
    QTest::newRow("nothing fits") << 0 << false;
    // The earlier file has 59 bytes, while the new favourite alone has 200 repeats of four
    // characters. A limit of 400 is therefore passed in the middle of the new text.
    QTest::newRow("the end does not fit") << 400 << true;
}

// Qt's own writer reports this save as done and leaves an empty file.
void tst_SettingsFileFormat::fullDeviceKeepsEarlierFile()
{
    QFETCH(int, room);
    QFETCH(bool, writeBegun);
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray earlier = "[Strumvale]\nFavorite0=First:C\\n\nFavoritesCount=1\nWidth=480\n";
    QVERIFY(writeAll(path, earlier));
    QSettings settings(path, SettingsFileFormat::format());
    settings.setValue("Strumvale/Favorite1", "Second:" + QString("G\n7,").repeated(200));
    // Called right before the sync, so that what lastWrite() returns further down belongs to that
    // sync.
    SettingsFileFormat::forgetWrites();
    {
        // The inner block ends the life of the FullDevice before the checks, which read files
        // again and print results.
        FullDevice full(rlim_t(room + 0));
        settings.sync();
    }
    QCOMPARE(settings.status(), QSettings::AccessError);
    const SettingsFileFormat::WriteResult written = SettingsFileFormat::lastWrite(path);
    QCOMPARE(written.attempted, writeBegun);
    QVERIFY(!written.done);
    // EFBIG is the error for passing a file size limit; a disk that is really full gives ENOSPC.
    // Without an attempted write there is no error number to compare.
    if (writeBegun)
        QCOMPARE(written.error, EFBIG);
    QCOMPARE(readAll(path), earlier);
    // Hidden files are listed too, so a lock file or a half-written temporary file left in the
    // directory fails the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "Strumvale.conf" });
}

// No GUI application is needed: QPoint, QRect and QSize belong to QtCore.
QTEST_GUILESS_MAIN(tst_SettingsFileFormat)
#include "tst_SettingsFileFormat.moc"
