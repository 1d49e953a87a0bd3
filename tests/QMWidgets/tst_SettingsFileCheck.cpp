// The check of a settings file before Qt's reader sees it: which values
// would be decoded as serialised data, and what a damaged file becomes.

#include "DamagedSettings.h"
#include "FullDevice.h"

#include <QMWidgets/SettingsFileCheck.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using QMWidgets::SettingsFileCheck;
using DamagedSettings::readAll;
using DamagedSettings::writeAll;

namespace {

// Both ends are anchored, so "FavoriteCount", "FavoritesCount" and "Favorite12" match, while
// "Favorites" or "Favorite1x" does not. Tests that care which lines survive hand this to repair();
// the others call repair() without it.
const QRegularExpression favorites(QStringLiteral("^Favorite(s?Count|[0-9]+)$"));

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending runs once for each row, fetching the columns by name.
// Tests share nothing but the constant pattern above: files are made in a fresh QTemporaryDir, so
// the tests can run in any order or alone. The usual pattern is to write a file, run the check,
// then let QSettings judge the result.
class tst_SettingsFileCheck : public QObject
{
    Q_OBJECT
private slots:
    void serialisedValues_data();
    void serialisedValues();
    void whatQtSerialisesIsCaught_data();
    void whatQtSerialisesIsCaught();
    void healthyFileIsNotTouched();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void damagedFileKeptWholeBehindALinkOrASecondName_data();
    void damagedFileKeptWholeBehindALinkOrASecondName();
    void tooLargeFileKeepsFavoritesFirst();
    void secondDamageSameDayGetsItsOwnName();
    void entriesAreWhatQtReads_data();
    void entriesAreWhatQtReads();
    void hiddenWhereQtLooks_data();
    void hiddenWhereQtLooks();
    void unwritableFileStaysAndKeptTextIsSafe();
    void systemFileIsReadOnlyWhenFit_data();
    void systemFileIsReadOnlyWhenFit();
    void sparseGigabyteIsSetAsideUncopied_data();
    void sparseGigabyteIsSetAsideUncopied();
    void lineCutWhereReadingStopsIsNotKept();
};

// "raw" is what stands to the right of "=" in the file, before any decoding. The backslashes are
// doubled for C++, so "\\x40" is four characters in the file. The flag is true where a decoded
// text, or one item of a list, begins with a serialised value.
void tst_SettingsFileCheck::serialisedValues_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("serialised");
    QTest::newRow("plain text") << QByteArray("hello") << false;
    QTest::newRow("favourite") << QByteArray("\"Orlen Dusk - Quiet Harbour:B\\nm,E\\nm,F #\\n7\"") << false;
    QTest::newRow("non-ASCII escapes") << QByteArray("\\x418\\x432\\x430\\x43d") << false;
    QTest::newRow("serialised") << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\a)") << true;
    QTest::newRow("date and time") << QByteArray("@DateTime(\\0\\0)") << true;
    QTest::newRow("in quotes") << QByteArray("\"@Variant(\\0)\"") << true;
    // An unquoted comma splits the value into a list, and the items are judged one by one after
    // the blanks before them are skipped, so a harmless first item must not end the search.
    QTest::newRow("second list item") << QByteArray("a, @Variant(\\0)") << true;
    QTest::newRow("list item in quotes") << QByteArray("a, \"@Variant(\\0)\", c") << true;
    // A hex escape runs as far as there are hex digits. "V" is not one, so the escape ends after
    // 40, which is "@". Comparing the undecoded bytes with "@Variant(" would miss this row and the
    // three after it.
    QTest::newRow("at sign as hex escape") << QByteArray("\\x40Variant(\\0)") << true;
    QTest::newRow("at sign as long hex escape") << QByteArray("\\x0040Variant(\\0)") << true;
    // Octal 100 is 64, the code of "@".
    QTest::newRow("at sign as octal escape") << QByteArray("\\100Variant(\\0)") << true;
    QTest::newRow("letter as escape") << QByteArray("@\\x56\\x61riant(\\0)") << true;
    QTest::newRow("leading blanks") << QByteArray("   @Variant(\\0)") << true;
    // "@@" is how Qt writes a text that begins with "@".
    QTest::newRow("escaped at sign") << QByteArray("@@Variant(\\0)") << false;
    QTest::newRow("byte array") << QByteArray("@ByteArray(abc)") << false;
    QTest::newRow("rectangle") << QByteArray("@Rect(1 2 3 4)") << false;
    QTest::newRow("at sign inside a text") << QByteArray("mail@Variant(x)") << false;
    // A comma in quotes does not split, so this is one text beginning with "x", and the "@" stands
    // in its middle.
    QTest::newRow("comma inside quotes") << QByteArray("\"x, @Variant(y)\"") << false;
    // The escape decodes to a line end, which becomes the first character, so the text no longer
    // begins with "@".
    QTest::newRow("escaped line end first") << QByteArray("\\n@Variant(\\0)") << false;
    // Unlike "\n" above, an unknown escape adds nothing to the text, so "@" is still the first
    // character that counts.
    QTest::newRow("unknown escape before") << QByteArray("\\q@Variant(\\0)") << true;
}

void tst_SettingsFileCheck::serialisedValues()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, serialised);
    QCOMPARE(SettingsFileCheck::holdsSerialisedValue(raw), serialised);

    // What passes is read by Qt as text, never decoded.
    if (!serialised) {
        QTemporaryDir dir;
        const QString path = dir.filePath("probe.conf");
        // Keys of the [General] section are read by Qt without a group, which is why the value is
        // asked for as plain "key".
        QVERIFY(writeAll(path, "[General]\nkey=" + raw + "\n"));
        const QVariant value = QSettings(path, QSettings::IniFormat).value("key");
        // A key that Qt could not find would give an invalid variant, which fails here too. Byte
        // arrays and rectangles are allowed because Qt writes them in a readable form of their
        // own, not as a serialised variant.
        QVERIFY2(value.type() == QVariant::String || value.type() == QVariant::StringList
                     || value.type() == QVariant::ByteArray || value.type() == QVariant::Rect,
                 value.typeName());
    }
}

// Values that QSettings cannot write as plain text. In the mixed list, 1 and "two" have a text
// form and the date has not, so one such item must be enough to condemn the line.
void tst_SettingsFileCheck::whatQtSerialisesIsCaught_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("list of mixed values") << QVariant(QVariantList{ 1, "two", QDate(2001, 1, 1) });
    QTest::newRow("map") << QVariant(QVariantMap{ { "a", 1 } });
    QTest::newRow("nested lists") << QVariant(QVariantList{ QVariantList{ QVariantList{ 1 } } });
}

// Here Qt itself writes the serialised form, so the check is held to what the library really
// produces and not just to the handwritten samples in serialisedValues_data().
void tst_SettingsFileCheck::whatQtSerialisesIsCaught()
{
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("probe.conf");
    {
        // The inner block matters: QSettings writes its changes out at the latest when it is
        // destroyed, and repair() must find them on disk.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Group/key", value);
        settings.setValue("Group/other", "kept");
    }
    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path);
    QVERIFY(outcome.damaged);
    // Qt puts a value on a single line, with line ends escaped, so one bad value costs one line.
    // The group header and the neighbouring key stay.
    QCOMPARE(outcome.linesDropped, 1);
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), QStringList{ "Group/other" });
    QCOMPARE(settings.value("Group/other").toString(), QString("kept"));
}

// The values are picked to look suspicious while being harmless: commas, line ends, non-ASCII
// text, and "@" in several places. A check that is too eager would fail here by throwing away a
// user's data.
void tst_SettingsFileCheck::healthyFileIsNotTouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Strumvale/Favorite0", "Walk, with commas:C\n,G\n7");
        settings.setValue("Strumvale/Favorite1", QString::fromUtf8("Песня:A\nm"));
        settings.setValue("Strumvale/FavoritesCount", 2);
        settings.setValue("Strumvale/Width", 480);
        settings.setValue("Strumvale/List", QStringList{ "a", "@b", "c,d" });
        // The length is given because the data begins with a zero byte, where a plain C string
        // would end. It counts 2 control bytes, the 9 characters of "@Variant(" and the literal's
        // closing zero, 12 in all.
        settings.setValue("Strumvale/Bytes", QByteArray("\0\1@Variant(", 12));
        // Qt doubles the leading "@" when it writes this text, so the file holds "@@Variant(",
        // which must not be taken for a serialised value.
        settings.setValue("Strumvale/Text", "@Variant(typed by a user)");
        settings.setValue("Strumvale/Size", QSize(3, 4));
    }
    const QByteArray before = readAll(path);
    // Comparing the bytes alone would not notice a file rewritten with the same content; the
    // modification time does.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(!SettingsFileCheck::repair(path, favorites).damaged);
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ "Strumvale.conf" });
    // A file that does not exist counts as undamaged, so a first start without settings needs no
    // special case.
    QVERIFY(!SettingsFileCheck::repair(dir.filePath("missing.conf")).damaged);
}

// Each row is inserted between the healthy [Strumvale] lines and a [Tail] section, so it starts
// inside [Strumvale] and must end with a line end, or the [Tail] header would be swallowed.
void tst_SettingsFileCheck::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("list of 2^31-1 strings") << "Other=" + DamagedSettings::hugeList() + "\n";
    QTest::newRow("lists 30000 deep") << "Other=" + DamagedSettings::deepList(30000) + "\n";
    QTest::newRow("lists 3000 deep") << "Other=" + DamagedSettings::deepList(3000) + "\n";
    QTest::newRow("serialised list item") << "Other=a, " + DamagedSettings::hugeList() + "\n";
    QTest::newRow("group never read") << "[Elsewhere]\nx=" + DamagedSettings::hugeList() + "\ny=1\n";
    // The backslash before the line end joins the two lines into one value, so the serialised data
    // does not stand on the line that has the key.
    QTest::newRow("continued line") << QByteArray("Other=\\\n") + DamagedSettings::hugeList() + "\n";
    // Ten thousand slashes make 5000 pairs, and each pair becomes "a/", which gives the key
    // "Othera/a/a/..." with 5000 levels. The value is harmless; the depth of the key is the
    // damage.
    QTest::newRow("key 5000 deep") << "Other" + QByteArray(5000 * 2, '/').replace("//", "a/") + "=1\n";
    // Qt also ends a line at a carriage return alone. A reader that splits at line feeds would see
    // one key, "Plain", with a long text.
    QTest::newRow("lone carriage return") << "Plain=text\rOther=" + DamagedSettings::hugeList() + "\n";
    // Nothing in this value is serialised, so its length alone has to condemn the line.
    QTest::newRow("line of 3 MB") << "Other=" + QByteArray(3 * 1024 * 1024, 'x') + "\n";
}

void tst_SettingsFileCheck::damagedFileIsSetAside()
{
    QFETCH(QByteArray, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray healthy = "[Strumvale]\nFavorite0=First:C\\n\nFavoritesCount=2\n"
                               "Favorite1=\"Second, with a comma:G\\n7,D\\n\"\nWidth=500\n";
    const QByteArray original = healthy + damage + "[Tail]\nlast=here\n";
    QVERIFY(writeAll(path, original));

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favorites);
    QVERIFY(outcome.damaged);
    // The number is left open because the rows differ in how many lines they damage.
    QVERIFY(outcome.linesDropped >= 1);
    // The damaged file is kept whole, under a name that says what it is.
    QCOMPARE(outcome.setAsidePath, path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(readAll(outcome.setAsidePath), original);

    // Everything else reads as before, through Qt's own reader.
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value("Strumvale/Favorite0").toString(), QString("First:C\n"));
    // The comma stands in quotes, so the favourite must come back as one text and not as a list of
    // two.
    QCOMPARE(settings.value("Strumvale/Favorite1").toString(), QString("Second, with a comma:G\n7,D\n"));
    QCOMPARE(settings.value("Strumvale/FavoritesCount").toInt(), 2);
    QCOMPARE(settings.value("Strumvale/Width").toInt(), 500);
    QCOMPARE(settings.value("Tail/last").toString(), QString("here"));
    QVERIFY(!settings.contains("Strumvale/Other"));
    // And the repaired file is healthy.
    QVERIFY(!SettingsFileCheck::repair(path, favorites).damaged);
}

// A settings file kept elsewhere behind a link, or under a second name (a
// hard link), is repaired where it is, and the copy set aside keeps the
// damaged text whole.
void tst_SettingsFileCheck::damagedFileKeptWholeBehindALinkOrASecondName_data()
{
    QTest::addColumn<bool>("symbolic");
    QTest::newRow("link") << true;
    QTest::newRow("second name") << false;
}

void tst_SettingsFileCheck::damagedFileKeptWholeBehindALinkOrASecondName()
{
    QFETCH(bool, symbolic);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("dotfiles"));
    const QString kept = dir.filePath("dotfiles/Strumvale.conf");
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray original = "[Strumvale]\nWidth=500\nOther=" + DamagedSettings::hugeList() + "\n";
    QVERIFY(writeAll(kept, original));
    // The POSIX calls take file names as bytes in the encoding of the file system, not as QString.
    const QByteArray from = QFile::encodeName(kept);
    const QByteArray to = QFile::encodeName(path);
    QCOMPARE(symbolic ? ::symlink(from.constData(), to.constData()) : ::link(from.constData(), to.constData()), 0);

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path);
    QVERIFY(outcome.damaged);
    QCOMPARE(outcome.repairProblem, QString());
    // With two names for one file, the copy must have content of its own, made before the repair.
    // A further hard link would show the repaired text as soon as the file is rewritten in place.
    QCOMPARE(readAll(outcome.setAsidePath), original);
    QCOMPARE(readAll(path), QByteArray("[Strumvale]\nWidth=500\n"));
    // Renaming a new file over "path" would leave the old, damaged text under this name, so
    // reading both names proves that the file itself was rewritten.
    QCOMPARE(readAll(kept), QByteArray("[Strumvale]\nWidth=500\n"));
    // A link must still be a link afterwards, and the hard link must not have been turned into
    // one.
    QCOMPARE(QFileInfo(path).isSymLink(), symbolic);
}

void tst_SettingsFileCheck::tooLargeFileKeepsFavoritesFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    QByteArray original = "[Junk]\n";
    const QByteArray filler(1000, 'j');
    // The junk alone exceeds the size limit by more than 100000 bytes, so the favourites begin
    // beyond it and keeping the first part of the file would lose them. The excess has to stay
    // well below maximumReadSize, or repair() would never get to read them.
    for (int i = 0; original.size() <= SettingsFileCheck::maximumFileSize + 100000; ++i)
        original += "Junk" + QByteArray::number(i) + "=" + filler + "\n";
    original += "[Strumvale]\nFavoritesCount=3\n";
    for (int i = 0; i < 3; ++i)
        original += "Favorite" + QByteArray::number(i) + "=Song " + QByteArray::number(i) + ":C\\n\n";
    original += "Width=500\n";
    QVERIFY(writeAll(path, original));

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favorites);
    QVERIFY(outcome.damaged);
    QVERIFY(QFileInfo(path).size() <= SettingsFileCheck::maximumFileSize);
    QCOMPARE(QFileInfo(outcome.setAsidePath).size(), qint64(original.size()));
    QSettings settings(path, QSettings::IniFormat);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(settings.value(QString("Strumvale/Favorite%1").arg(i)).toString(), QString("Song %1:C\n").arg(i));
    QCOMPARE(settings.value("Strumvale/FavoritesCount").toInt(), 3);
    // As much of the rest as there is room for, from the beginning.
    QVERIFY(settings.contains("Junk/Junk0"));
    // Keys at the top level would mean that lines were kept without the section header they belong
    // to.
    QVERIFY(settings.childKeys().isEmpty());
}

// The set-aside name holds the date but no time, so a second repair on the same day meets a name
// already taken and must choose another instead of overwriting the first copy.
void tst_SettingsFileCheck::secondDamageSameDayGetsItsOwnName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray first = "[A]\nx=" + DamagedSettings::hugeList() + "\n";
    const QByteArray second = "[B]\ny=" + DamagedSettings::deepList(10) + "\n";
    QVERIFY(writeAll(path, first));
    const QString firstAside = SettingsFileCheck::repair(path).setAsidePath;
    QVERIFY(writeAll(path, second));
    const QString secondAside = SettingsFileCheck::repair(path).setAsidePath;
    // Without this check an empty path, meaning that nothing was set aside, would pass as a
    // different name.
    QVERIFY(!secondAside.isEmpty());
    QVERIFY(firstAside != secondAside);
    QCOMPARE(readAll(firstAside), first);
    QCOMPARE(readAll(secondAside), second);
}

// Every settings text below is free of "@", so Qt decodes nothing in it and
// its own reader can be asked what it makes of each line.
void tst_SettingsFileCheck::entriesAreWhatQtReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("plain") << QByteArray("[S]\na=1\nb = two words \n");
    // A line end inside quotes does not end the value. Color is a list of two items, a line end
    // and "x", and Next is the following key.
    QTest::newRow("quote across lines") << QByteArray("[S]\nColor=\"\n\",x\nNext=1\n");
    // An equals sign in quotes does not separate key from value, so the first key is a"=b" with
    // the value "c".
    QTest::newRow("quoted key") << QByteArray("[S]\na\"=b\"=c\nd=e\n");
    QTest::newRow("semicolon comments") << QByteArray("[S]\na=1;comment\n;whole line\nb=2 ;x\n");
    QTest::newRow("quoted semicolon") << QByteArray("[S]\na=\"x;y\"\nb=\"p,q\", r\n");
    QTest::newRow("escaped line end") << QByteArray("[S]\na=one\\\ntwo\nb=3\n");
    QTest::newRow("escaped CR LF") << QByteArray("[S]\r\na=one\\\r\ntwo\r\nb=3\r\n");
    QTest::newRow("escaped LF CR") << QByteArray("[S]\na=one\\\n\rtwo\nb=3\n");
    QTest::newRow("lone carriage return") << QByteArray("[S]\na=1\rb=2\n");
    QTest::newRow("list with blanks") << QByteArray("[S]\na= x , y ,\"z \" \nb=,\nc=\"\"\n");
    // The first value decodes to "A" from hex 41, "B" from octal 102 (66), a tab, nothing for the
    // unknown "\q", a quote and "end". In the second, all four digits belong to one character, and
    // the last "\x" has no digits at all.
    QTest::newRow("escapes") << QByteArray("[S]\na=\\x41\\102\\t\\q\\\"end\nb=\\x4142\\x\nc=\\7\n");
    QTest::newRow("escaped blanks stay") << QByteArray("[S]\na=x\\t \\x20\n");
    QTest::newRow("percent keys") << QByteArray("[S]\nA%2Fb=1\n%U0416=2\nc%zz=3\nd%=4\n");
    QTest::newRow("backslash in key") << QByteArray("[S]\na\\b=1\n");
    // Keys before any header and keys in [General] have no group, while [%General] is how Qt
    // writes a group really called "General", so "h" is read as "General/h".
    QTest::newRow("general sections") << QByteArray("top=1\n[General]\ng=2\n[%General]\nh=3\n[ Spaced ]\ni=4\n");
    QTest::newRow("same section twice") << QByteArray("[A]\nx=1\n[B]\ny=2\n[A]\nx=3\n");
    // "%2F" in a header and a backslash in a key both stand for "/", so the two lines spell the
    // same key, B/k/x. The reader must let the same one win as Qt does.
    QTest::newRow("later section by name wins") << QByteArray("[B%2Fk]\nx=2\n[B]\nk\\x=1\n");
    QTest::newRow("header without bracket") << QByteArray("[Open\na=1\n");
    QTest::newRow("header with more") << QByteArray("[H] trailing=x\na=1\n");
    // The blank after the mark keeps the "f" of "first" out of the C++ hex escape, which would
    // otherwise go on reading digits.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF first=1\n[S]\nb=\xC3\xA9\n");
    QTest::newRow("byte-order mark, then a tab and no key") << QByteArray("\xEF\xBB\xBF\t=");
    QTest::newRow("byte-order mark, then a blank key") << QByteArray("\xEF\xBB\xBF =1\n[S]\na=2\n");
    QTest::newRow("line without equals") << QByteArray("[S]\njunk\na=1\n");
    QTest::newRow("quote never closed") << QByteArray("[S]\na=\"open\nb=2\n");
    QTest::newRow("no line end at the end") << QByteArray("[S]\na=1\nb=\"2");
    QTest::newRow("Latin-1 bytes") << QByteArray("[S]\na=\xE9t\xE9\n");
}

// No expected values are written down: Qt's reading of the same file is the measure, so a row
// needs nothing but its text.
void tst_SettingsFileCheck::entriesAreWhatQtReads()
{
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("probe.conf");
    QVERIFY(writeAll(path, text));
    QMap<QString, QVariant> expected;
    {
        QSettings qt(path, QSettings::IniFormat);
        for (const QString& key : qt.allKeys())
            expected.insert(key, qt.value(key));
    }
    QMap<QString, QVariant> read;
    // A later entry replaces an earlier one with the same key, so entries() has to deliver
    // duplicates in an order that ends with the one Qt keeps.
    for (const SettingsFileCheck::Entry& entry : SettingsFileCheck::entries(text))
        read.insert(entry.key, entry.isList ? QVariant(entry.list) : QVariant(entry.text));
    // The keys are compared first, so that an extra or a missing key fails here and not as an odd
    // value below. Both maps are sorted, so the order of the lines plays no part.
    QCOMPARE(read.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(read.value(it.key()), it.value());
}

// A serialised value where Qt's reader finds one although a reader going
// line by line would not: the check must find it too, and what it keeps
// must read as text.
void tst_SettingsFileCheck::hiddenWhereQtLooks_data()
{
    QTest::addColumn<QByteArray>("damage");
    const QByteArray bad = DamagedSettings::hugeList();
    // The second line of this damage begins with a quote and a comma. Read by itself it looks like
    // junk, but for Qt it is the second item of Color.
    QTest::newRow("quote across a line") << "Color=\"\n\"," + bad + "\n";
    QTest::newRow("quote across lines, second item") << "Color=a,\"\n\n\", " + bad + "\n";
    QTest::newRow("quoted key") << "a\"=b\"=" + bad + "\n";
    QTest::newRow("quoted key across a line") << "a\"=\n=b\"=" + bad + "\n";
    QTest::newRow("continued value") << "Other=x,\\\n" + bad + "\n";
    QTest::newRow("escaped CR LF continuation") << "Other=x,\\\r\n" + bad + "\n";
    // A quote in a comment opens nothing. A reader that counts it would take the next line for
    // quoted text and miss the value there.
    QTest::newRow("quote in a comment") << ";\"\nOther=" + bad + "\n";
    QTest::newRow("after a comment on the same line") << "a=1;c\nOther=" + bad + "\n";
    // The empty text is a marker: the mark has to stand at the very start of the file, so the test
    // builds the whole content for this row itself.
    QTest::newRow("byte-order mark") << QByteArray();
}

void tst_SettingsFileCheck::hiddenWhereQtLooks()
{
    QFETCH(QByteArray, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray healthy = "[Strumvale]\nFavorite0=First:C\\n\nFavoritesCount=1\n";
    QByteArray original = healthy + "[Hidden]\n" + damage + "[Tail]\nlast=here\n";
    if (damage.isEmpty())
        original = "\xEF\xBB\xBF" + healthy + "Other=" + DamagedSettings::hugeList() + "\n[Tail]\nlast=here\n";
    QVERIFY(writeAll(path, original));

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favorites);
    QVERIFY(outcome.damaged);
    QCOMPARE(readAll(outcome.setAsidePath), original);
    // The text reported to the caller and the repaired file must be the same, since the caller may
    // run on either.
    QCOMPARE(readAll(path), outcome.keptText);
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        // The file holds no byte arrays or rectangles, so this can be stricter than
        // serialisedValues(): any type other than text or a list of texts means that Qt decoded
        // something.
        const int type = settings.value(key).userType();
        QVERIFY2(type == QMetaType::QString || type == QMetaType::QStringList, qPrintable(key));
    }
    QCOMPARE(settings.value("Strumvale/Favorite0").toString(), QString("First:C\n"));
    QCOMPARE(settings.value("Tail/last").toString(), QString("here"));
    QVERIFY(!SettingsFileCheck::repair(path, favorites).damaged);
}

// On a full disk the repair cannot be written: the file stays exactly as it
// was, nothing is left beside it, and the text to run on instead is safe.
void tst_SettingsFileCheck::unwritableFileStaysAndKeptTextIsSafe()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QByteArray original = "[Strumvale]\nFavorite0=First:C\\n\nColor=\"\n\"," + DamagedSettings::hugeList()
                                + "\nWidth=500\n";
    QVERIFY(writeAll(path, original));
    SettingsFileCheck::Outcome outcome;
    {
        // The object lives just for the call, so the checks below work with the files under normal
        // conditions again.
        FullDevice full(0);
        outcome = SettingsFileCheck::repair(path, favorites);
    }
    QVERIFY(outcome.damaged);
    QVERIFY(!outcome.repairProblem.isEmpty());
    QVERIFY(outcome.setAsidePath.isEmpty());
    QCOMPARE(readAll(path), original);
    // Hidden files are listed as well, so a temporary file left behind under a name with a leading
    // dot would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "Strumvale.conf" });
    // The value of Color covers two lines of the file and both are gone, while Width right after
    // it is kept.
    QCOMPARE(outcome.keptText, QByteArray("[Strumvale]\nFavorite0=First:C\\n\nWidth=500\n"));
}

// A settings file of the system's is read whole when it is fit to be, and
// otherwise not at all, without waiting on a pipe, opening a device or
// reading more than the largest file kept; it is left as it was.
void tst_SettingsFileCheck::systemFileIsReadOnlyWhenFit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("missing");
    QTest::newRow("healthy") << "healthy" << "" << false;
    QTest::newRow("missing") << "missing" << "does not exist" << true;
    QTest::newRow("link to nothing") << "link to nothing" << "does not exist" << true;
    QTest::newRow("named pipe") << "pipe" << "is a named pipe" << false;
    QTest::newRow("link to a named pipe") << "link to a pipe" << "is a named pipe" << false;
    QTest::newRow("folder") << "folder" << "is a folder" << false;
    QTest::newRow("device") << "device" << "is a device" << false;
    QTest::newRow("sparse 1 GiB") << "sparse" << "is larger than 8 MB" << false;
    QTest::newRow("serialised value") << "damaged" << "holds values that could harm the program" << false;
    QTest::newRow("line of 3 MB") << "long line" << "holds values that could harm the program" << false;
}

void tst_SettingsFileCheck::systemFileIsReadOnlyWhenFit()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QFETCH(bool, missing);
    QTemporaryDir dir;
    const QString path = dir.filePath("Halvory.conf");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray healthy = "[Strumvale]\nWidth=500\n";
    if (kind == "healthy") {
        QVERIFY(writeAll(path, healthy));
    } else if (kind == "link to nothing") {
        QCOMPARE(::symlink("nowhere.conf", name.constData()), 0);
    } else if (kind == "pipe") {
        // Nobody writes to this pipe, so an ordinary open for reading would wait for ever and the
        // test would hang.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "link to a pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        QCOMPARE(::symlink("pipe", name.constData()), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("Halvory.conf"));
    } else if (kind == "device") {
        // This device never reports an end, so reading it until the end would not finish.
        QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
    } else if (kind == "sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(healthy) == healthy.size());
        QVERIFY(file.resize(qint64(1) << 30));
    } else if (kind == "damaged") {
        QVERIFY(writeAll(path, healthy + "Other=" + DamagedSettings::hugeList() + "\n"));
    } else if (kind == "long line") {
        QVERIFY(writeAll(path, healthy + "Other=" + QByteArray(3 * 1024 * 1024, 'x') + "\n"));
    }
    // lstat() looks at the link itself, so it also works for a link to nothing. For the missing
    // file it fails both times, and the two structures keep their zeros and compare equal.
    struct stat before {};
    const bool existed = ::lstat(name.constData(), &before) == 0;

    // Both results start out wrong on purpose: the text has to be cleared when there is a problem,
    // and the flag has to be set either way, or the comparisons below fail.
    QByteArray text = "left over";
    bool told = !missing;
    QCOMPARE(SettingsFileCheck::readWhole(path, &text, &told), problem);
    QCOMPARE(told, missing);
    QCOMPARE(text, problem.isEmpty() ? healthy : QByteArray());
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after) == 0, existed);
    // A file replaced by a fresh one would have another inode number, even with equal content.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A file that says it is a gigabyte but holds a few lines and a hole is
// judged by its size and read only as far as the size limit allows; it is
// set aside by a second name, not copied, so that its hole stays a hole. A
// file with another name would be repaired in place for both and kept as a
// copy: one that large stays as it is, and what could be read is in use.
void tst_SettingsFileCheck::sparseGigabyteIsSetAsideUncopied_data()
{
    QTest::addColumn<bool>("secondName");
    QTest::newRow("one name") << false;
    QTest::newRow("a second name") << true;
}

void tst_SettingsFileCheck::sparseGigabyteIsSetAsideUncopied()
{
    QFETCH(bool, secondName);
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    const QString second = dir.filePath("second.conf");
    const QByteArray lines = "[Strumvale]\nFavorite0=First:C\\n\nFavoritesCount=1\nWidth=500\n";
    const qint64 gibibyte = qint64(1) << 30;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size());
        // Growing a file this way writes no data: the added part reads as zeros and, where the
        // file system supports holes, takes up no blocks.
        QVERIFY(file.resize(gibibyte));
    }
    if (secondName)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    struct stat original {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &original), 0);

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favorites);
    QVERIFY(outcome.damaged);
    // The zeros that the hole reads as must not turn up in the kept text, not even as a last
    // broken line.
    QCOMPARE(outcome.keptText, lines);
    if (secondName) {
        QVERIFY(!outcome.repairProblem.isEmpty());
        QCOMPARE(outcome.setAsidePath, QString());
        QCOMPARE(QFileInfo(path).size(), gibibyte);
        // The two names made above are all there is: no partial copy and no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        return;
    }
    QCOMPARE(outcome.repairProblem, QString());
    QCOMPARE(outcome.setAsidePath, path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate));
    struct stat aside {};
    QCOMPARE(::stat(QFile::encodeName(outcome.setAsidePath).constData(), &aside), 0);
    QCOMPARE(qint64(aside.st_size), gibibyte);
    // The same inode under the new name shows that the file was moved or linked there. The block
    // count below would grow if the hole had been filled with real zeros.
    QCOMPARE(aside.st_ino, original.st_ino);
    QCOMPARE(aside.st_blocks, original.st_blocks);
    QCOMPARE(readAll(path), lines);
}

// Reading stops at the limit; a line it stops in is not what the file
// says, so it is not kept, cut short, as if it were.
void tst_SettingsFileCheck::lineCutWhereReadingStopsIsNotKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Strumvale.conf");
    QByteArray original = "[Strumvale]\nFavorite0=First:C\\n\n";
    const QByteArray filler(1000, 'j');
    const QByteArray cut = "Favorite1=Second:G\\n\n";
    // The 20 leaves room for "Junk", the number, "=" and the line end, so the text stays short of
    // the mark, 10 bytes before the reading limit, and the next line can fill the gap exactly.
    for (int i = 0; original.size() + filler.size() + 20 < SettingsFileCheck::maximumReadSize - 10; ++i)
        original += "Junk" + QByteArray::number(i) + "=" + filler + "\n";
    // With its line end this filler brings the text to exactly 10 bytes before the limit.
    // "Favorite1=" is 10 bytes long, so reading stops right after the equals sign, and a careless
    // reader would keep an empty favourite.
    original += QByteArray(int(SettingsFileCheck::maximumReadSize - 10 - original.size() - 1), 'k') + "\n";
    original += cut + "Width=500\n";
    QVERIFY(writeAll(path, original));

    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favorites);
    QVERIFY(outcome.damaged);
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value("Strumvale/Favorite0").toString(), QString("First:C\n"));
    // Asking for the value would not do, because a missing key and one cut to nothing both give an
    // empty text.
    QVERIFY(!settings.contains("Strumvale/Favorite1"));
    QVERIFY(!settings.contains("Strumvale/Width"));
    // The limit applies to what is read for the repair, not to what is set aside, which has the
    // full length.
    QCOMPARE(QFileInfo(outcome.setAsidePath).size(), qint64(original.size()));
}

// This main function creates a QCoreApplication, so the tests run without a display. The include
// below is needed because a class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_SettingsFileCheck)
#include "tst_SettingsFileCheck.moc"
