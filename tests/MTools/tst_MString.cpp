/*
 * Exercises the byte string class through its wrapper constructors: live-instance numbering,
 * comparison, searching, editing, bounds, stream output, files and number formatting. Expected
 * values are kept as QByteArray; bytesOf turns them into strings and contentOf turns results back,
 * both by length, so NUL bytes survive the trip. The file tests work in the current directory,
 * which must be writable, and each writes what it later reads. Strings share a count of live
 * instances, so the tests of it compare against a count taken at their start and not against fixed
 * numbers.
 */
#include <MTools/MString.h>
#include <MTools/MStringWrap.h>

#include "FullDevice.h"

#include <QtTest>

#include <cfloat>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

using MTools::MStringWrap;

namespace {

// Passes the length explicitly, because a constructor that looked for a terminator would cut the
// content at the first NUL.
MString bytesOf(const QByteArray& bytes)
{
    return MStringWrap(bytes.constData(), bytes.size());
}

// Copies length() bytes and does not rely on a terminator, so a missing, extra or embedded NUL
// shows up in comparisons.
QByteArray contentOf(const MString& s)
{
    return QByteArray(s.data(), s.length());
}

// Gives an absolute path in the current directory, so the same name leads to the same file across
// tests.
QString workFile(const char* name)
{
    return QDir(QDir::currentPath()).filePath(QString::fromLatin1(name));
}

} // namespace

class tst_MString : public QObject
{
    Q_OBJECT

private slots:
    void serialsCountLiveStrings();
    void compare_data();
    void compare();
    void find_data();
    void find();
    void caseMappingTouchesOnlyAsciiLetters();
    void appendAndMid();
    void assignmentKeepsSerialAndCopies();
    void indexOutsideStaysInside_data();
    void indexOutsideStaysInside();
    void writeStopsAtNulAndStaysInside();
    void printShowsNulAsBlank();
    void saveAndLoadRoundTrip();
    void fileErrorsThrow_data();
    void fileErrorsThrow();
    void saveOnFullDeviceKeepsEarlierFile();
    void partialLoadZeroFillsMissingBytes();
    void numbersFormat_data();
    void numbersFormat();
    void hugeNumberKeepsAllDigits();
    void identity();
};

void tst_MString::serialsCountLiveStrings()
{
    const MString probe;
    // The count already includes probe. A new string takes as its serial the number of strings
    // alive before it, so the next three get before, before + 1 and before + 2.
    const int before = probe.instanceCount();
    // This one lives on the heap so that it can be destroyed while the later strings are still
    // alive.
    MString* first = new MString("a");
    MString second("b");
    MString third(second);
    QCOMPARE(second.instanceCount(), before + 3);
    QVERIFY(first->objectId() == first->classId() + MString(QByteArray::number(before).constData()));
    QVERIFY(second.objectId() == second.classId() + MString(QByteArray::number(before + 1).constData()));
    QVERIFY(third.objectId() == third.classId() + MString(QByteArray::number(before + 2).constData()));
    delete first;
    QCOMPARE(second.instanceCount(), before + 2);
    // The serial is the number of live strings, so it repeats.
    MString fourth;
    // Deleting first left before + 2 strings alive, and that is the serial fourth gets, the same
    // as that of third. An object id is therefore no unique key over time.
    QVERIFY(fourth.objectId() == third.objectId());
    QCOMPARE(*fourth.counter(), before + 3);
}

void tst_MString::compare_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<int>("order"); // -1 less, 0 equal, 1 greater

    QTest::newRow("abc < abd") << QByteArray("abc") << QByteArray("abd") << -1;
    QTest::newRow("prefix is less") << QByteArray("ab") << QByteArray("abc") << -1;
    QTest::newRow("longer is greater") << QByteArray("abc") << QByteArray("ab") << 1;
    QTest::newRow("equal") << QByteArray("abc") << QByteArray("abc") << 0;
    // Bytes compare as signed values: 0xE9 is -23, which is less than 97 for 'a'.
    QTest::newRow("high byte orders before ascii") << QByteArray("\xE9") << QByteArray("a") << -1;
    QTest::newRow("empty vs empty") << QByteArray() << QByteArray() << 0;
    // The difference lies behind the NUL, so a comparison that stopped there would call these
    // equal.
    QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QByteArray("a\0c", 3) << -1;
}

void tst_MString::compare()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(int, order);
    const MString l = bytesOf(left);
    const MString r = bytesOf(right);
    // All six operators are checked against the one expected order, so they cannot contradict each
    // other.
    QCOMPARE(l < r, order < 0);
    QCOMPARE(l > r, order > 0);
    QCOMPARE(l == r, order == 0);
    QCOMPARE(l != r, order != 0);
    QCOMPARE(l <= r, order <= 0);
    QCOMPARE(l >= r, order >= 0);
}

void tst_MString::find_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<unsigned>("from");
    QTest::addColumn<int>("position");

    // The first 'a' matches, but the next byte does not. The search has to go back to position 1
    // and not carry on behind the failed attempt.
    QTest::newRow("ab in aab") << QByteArray("aab") << QByteArray("ab") << 0u << 1;
    QTest::newRow("abc in xab") << QByteArray("xab") << QByteArray("abc") << 0u << -1;
    QTest::newRow("from the end") << QByteArray("aab") << QByteArray("b") << 3u << -1;
    QTest::newRow("from past the end") << QByteArray("aab") << QByteArray("b") << 100u << -1;
    // The result counts from the beginning of the text, not from the starting position: the hit is
    // at 2, although the search began at 1.
    QTest::newRow("from skips earlier hit") << QByteArray("abab") << QByteArray("ab") << 1u << 2;
    QTest::newRow("pattern longer than text") << QByteArray("a") << QByteArray("aaaa") << 0u << -1;
    QTest::newRow("in empty string") << QByteArray() << QByteArray("a") << 0u << -1;
}

void tst_MString::find()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(unsigned, from);
    QFETCH(int, position);
    QCOMPARE(bytesOf(text).find(bytesOf(pattern), from), position);
}

void tst_MString::caseMappingTouchesOnlyAsciiLetters()
{
    MString s = bytesOf(QByteArray("a1b\xE9Z"));
    // Digits and the byte 0xE9 pass through unchanged, since only a to z and A to Z are mapped.
    QCOMPARE(contentOf(s.toUpper()), QByteArray("A1B\xE9Z"));
    QCOMPARE(contentOf(s.toLower()), QByteArray("a1b\xE9z"));
    // The leading lower-case z shows that toLower changed s itself. The literal is in two pieces
    // because the hex escape would otherwise take in the following b as a further digit.
    QCOMPARE(contentOf(s.reverse()), QByteArray("z\xE9" "b1a"));
}

void tst_MString::appendAndMid()
{
    MString empty;
    QVERIFY(empty.isEmpty());
    empty.append(MString("xy"));
    QCOMPARE(contentOf(empty), QByteArray("xy"));

    MString s("abc");
    // Source and destination are the same object here, so growing the buffer must not lose the
    // bytes still to be copied.
    s += s; // appending to itself doubles it
    QCOMPARE(contentOf(s), QByteArray("abcabc"));
    // The plus operator leaves s as it was, while appendString on the next line extends s itself,
    // as the later mid(5, 99) giving "cd" shows.
    QCOMPARE(contentOf(s + MString("!")), QByteArray("abcabc!"));
    QCOMPARE(contentOf(s.appendString(MString("d"))), QByteArray("abcabcd"));
    // The second argument is an end position that is not included, not a count: 1 to 4 covers the
    // bytes at 1, 2 and 3. Equal positions therefore give an empty string.
    QCOMPARE(contentOf(s.mid(1, 4)), QByteArray("bca"));
    QVERIFY(s.mid(2, 2).isEmpty());
    // Positions beyond the content are held inside it.
    QCOMPARE(contentOf(s.mid(5, 99)), QByteArray("cd"));
    QVERIFY(s.mid(99, 120).isEmpty());
}

void tst_MString::assignmentKeepsSerialAndCopies()
{
    MString a("first");
    // Keeps a copy of the id, since the assignment below replaces the content but must leave the
    // identity alone.
    const MString id = a.objectId();
    MString b("second");
    a = b;
    QVERIFY(a == b);
    QVERIFY(a.objectId() == id);
    b.at(0) = 'S';
    QCOMPARE(contentOf(a), QByteArray("second")); // a copy, not shared
    a = a;
    QCOMPARE(contentOf(a), QByteArray("second"));
    a = "third";
    QCOMPARE(contentOf(a), QByteArray("third"));
    // cString provides the terminator that strcmp needs, and the length afterwards must still be
    // 5.
    QCOMPARE(std::strcmp(a.cString(), "third"), 0);
    QCOMPARE(a.length(), 5); // terminating adds no content
}

void tst_MString::indexOutsideStaysInside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("index");
    QTest::addColumn<char>("expected");
    QTest::newRow("first") << QByteArray("abc") << 0 << 'a';
    QTest::newRow("last") << QByteArray("abc") << 2 << 'c';
    QTest::newRow("one past the end") << QByteArray("abc") << 3 << '\0';
    QTest::newRow("far past the end") << QByteArray("abc") << 10 << '\0';
    QTest::newRow("negative") << QByteArray("abc") << -1 << '\0';
    // INT_MIN has no positive counterpart in an int, so a bounds check that negated the index
    // would overflow on this row.
    QTest::newRow("most negative") << QByteArray("abc") << INT_MIN << '\0';
    QTest::newRow("largest") << QByteArray("abc") << INT_MAX << '\0';
    QTest::newRow("empty string") << QByteArray() << 0 << '\0';
}

void tst_MString::indexOutsideStaysInside()
{
    QFETCH(QByteArray, content);
    QFETCH(int, index);
    QFETCH(char, expected);
    MString s = bytesOf(content);
    QCOMPARE(s.at(index), expected);
    QCOMPARE(s[index], expected);
    // Past the content even a terminated string's NUL is not handed out.
    s.cString();
    QCOMPARE(s.at(index), expected);

    // A write lands on the byte inside, and outside changes nothing: not the
    // content, and not what the next read outside gives.
    s.at(index) = 'X';
    s[index] = 'Y';
    const bool inside = index >= 0 && index < content.size();
    QByteArray after = content;
    if (inside)
        after[index] = 'Y';
    QCOMPARE(contentOf(s), after);
    QCOMPARE(s.at(index), inside ? 'Y' : '\0');
}

void tst_MString::writeStopsAtNulAndStaysInside()
{
    std::ostringstream out;
    bytesOf(QByteArray("ab\0cd", 5)).write(out);
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("ab"));

    // Without a NUL anywhere, writing ends at the last byte.
    std::ostringstream whole;
    // The three-byte piece holds no NUL, so the output can end correctly only if write also goes
    // by the length.
    bytesOf(QByteArray("abcdefgh")).mid(0, 3).write(whole);
    QCOMPARE(QByteArray::fromStdString(whole.str()), QByteArray("abc"));
}

void tst_MString::printShowsNulAsBlank()
{
    std::ostringstream out;
    // Unlike write, this print goes on past the NUL and covers all five bytes.
    bytesOf(QByteArray("ab\0cd", 5)).print(out);
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("ab cd"));
}

void tst_MString::saveAndLoadRoundTrip()
{
    const QByteArray path = workFile("roundtrip.bin").toLocal8Bit();
    // The length of 8 is given because the NUL in the middle would otherwise end the content after
    // "bin". The last byte, 0xFF, checks that high values are not mistaken for an end of file.
    const QByteArray content("bin\0ary\xFF", 8);
    bytesOf(content).save(path.constData());
    MString loaded;
    loaded.load(path.constData());
    QCOMPARE(contentOf(loaded), content);

    MString part;
    // The arguments are offset and count: skipping "bin" and the NUL leaves the three bytes "ary".
    part.load(path.constData(), 4, 3);
    QCOMPARE(contentOf(part), QByteArray("ary"));

    MString name(path.constData());
    MString viaName;
    viaName.load(name);
    QCOMPARE(contentOf(viaName), content);
}

void tst_MString::fileErrorsThrow_data()
{
    QTest::addColumn<int>("operation"); // 0 save, 1 load, 2 partial load
    // The same QString column takes plain literals such as "/dev/zero", which Qt Test converts.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("message");

    const QString missingFolder = workFile("no-such-folder/file.bin");
    QTest::newRow("save into missing folder") << 0 << missingFolder << QByteArray("can not create the file");
    QTest::newRow("save onto a folder") << 0 << QDir::currentPath() << QByteArray("can not create the file");
    QTest::newRow("load missing file") << 1 << workFile("missing.bin") << QByteArray("can not open the file");
    QTest::newRow("load a folder") << 1 << QDir::currentPath() << QByteArray("can not open the file");
    QTest::newRow("partial load of a folder") << 2 << QDir::currentPath() << QByteArray("can not open the file");
    // Opening a named pipe waits for a writer; a device never ends.
    QTest::newRow("load a named pipe") << 1 << workFile("pipe") << QByteArray("can not open the file");
    QTest::newRow("partial load of a named pipe") << 2 << workFile("pipe") << QByteArray("can not open the file");
    QTest::newRow("load a device") << 1 << "/dev/zero" << QByteArray("can not open the file");
    QTest::newRow("save onto a named pipe") << 0 << workFile("pipe") << QByteArray("can not create the file");
}

void tst_MString::fileErrorsThrow()
{
    QFETCH(int, operation);
    QFETCH(QString, path);
    QFETCH(QByteArray, message);
    const QByteArray file = path.toLocal8Bit();
    const bool pipe = path == workFile("pipe");
    std::promise<void> done;
    std::thread writer;
    if (pipe) {
        // mkfifo fails if the path exists, so a pipe from an earlier row or run is removed first.
        QFile::remove(path);
        QCOMPARE(mkfifo(file.constData(), 0600), 0);
        // Should the call wait for a writer after all, one comes after a
        // while, so that the test fails instead of hanging.
        writer = std::thread([&file, finished = done.get_future()] {
            if (finished.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
                return;
            // Opening and closing the write end releases a blocked reader with an end of file.
            // Without O_NONBLOCK this open would itself wait when no reader is there; with it, the
            // open fails at once.
            const int fd = ::open(file.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    // The content is known beforehand so that a failed load can be shown to leave the string
    // untouched.
    MString s("unchanged");
    QByteArray thrown;
    QElapsedTimer clock;
    clock.start();
    try {
        if (operation == 0)
            s.save(file.constData());
        else if (operation == 1)
            s.load(file.constData());
        else
            s.load(file.constData(), 0, 4);
    } catch (const char* text) {
        thrown = text;
    }
    // The time is taken before joining the thread, so it covers only the call. A call rescued by
    // the writer takes about 3 seconds and exceeds the limit of 1 second.
    const qint64 took = clock.elapsed();
    if (pipe) {
        // Fulfilling the promise ends the thread's wait early. The join must come before the
        // checks, because a failing check returns from the function, and destroying a thread that
        // is still joinable terminates the program.
        done.set_value();
        writer.join();
    }
    QCOMPARE(thrown, message);
    QCOMPARE(contentOf(s), QByteArray("unchanged"));
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
}

// On a full disk the save fails as a whole: the earlier file keeps its
// bytes, and the failure is the string's own exception.
void tst_MString::saveOnFullDeviceKeepsEarlierFile()
{
    const QByteArray path = workFile("full.bin").toLocal8Bit();
    MString("earlier").save(path.constData());
    QByteArray thrown;
    {
        // The inner scope ends the life of this object before the file is read back.
        FullDevice full(3);
        try {
            // The new content differs from "earlier" in both length and bytes, so even a partly
            // written or truncated file would be noticed.
            bytesOf(QByteArray(100, 'n')).save(path.constData());
        } catch (const char* text) {
            thrown = text;
        }
    }
    QCOMPARE(thrown, QByteArray("can not create the file"));
    MString loaded;
    loaded.load(path.constData());
    QCOMPARE(contentOf(loaded), QByteArray("earlier"));
}

void tst_MString::partialLoadZeroFillsMissingBytes()
{
    const QByteArray path = workFile("short.bin").toLocal8Bit();
    MString("abc").save(path.constData());

    MString s;
    // From offset 1 the file has only two bytes, "bc", so the other four of the requested six are
    // zeros. The length follows the request, not what the file could supply.
    s.load(path.constData(), 1, 6);
    QCOMPARE(s.length(), 6);
    QCOMPARE(contentOf(s), QByteArray("bc\0\0\0\0", 6));

    MString past;
    // An offset behind the end is no error: all four bytes are filled with zeros.
    past.load(path.constData(), 10, 4);
    QCOMPARE(contentOf(past), QByteArray(4, '\0'));

    MString none;
    // A negative count is treated as nothing to load and must not become a huge unsigned size.
    none.load(path.constData(), 0, -5);
    QVERIFY(none.isEmpty());
}

void tst_MString::numbersFormat_data()
{
    QTest::addColumn<int>("type");
    // One double column serves all the types, since a double holds every 32-bit integer exactly.
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("int -5") << 0 << -5.0 << QByteArray("-5");
    QTest::newRow("int max") << 0 << 2147483647.0 << QByteArray("2147483647");
    QTest::newRow("unsigned max") << 1 << 4294967295.0 << QByteArray("4294967295");
    QTest::newRow("float 0.1") << 2 << 0.1 << QByteArray("0.100000");
    QTest::newRow("double -2.5") << 3 << -2.5 << QByteArray("-2.500000");
    // Six decimals hide the rounding of 0.1 to single precision, so the text is the same as for a
    // double.
    QTest::newRow("long double via single") << 4 << 0.1 << QByteArray("0.100000");
    QTest::newRow("long -7") << 5 << -7.0 << QByteArray("-7");
}

void tst_MString::numbersFormat()
{
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    switch (type) {
    // The casts select the constructor under test. Without them each row would use the one for
    // double.
    case 0: QCOMPARE(contentOf(MStringWrap(int(value))), text); break;
    case 1: QCOMPARE(contentOf(MStringWrap(unsigned(value))), text); break;
    case 2: QCOMPARE(contentOf(MStringWrap(float(value))), text); break;
    case 3: QCOMPARE(contentOf(MStringWrap(value)), text); break;
    case 4: QCOMPARE(contentOf(MStringWrap((long double)value)), text); break;
    default: QCOMPARE(contentOf(MStringWrap(long(value))), text); break;
    }
}

void tst_MString::hugeNumberKeepsAllDigits()
{
    // Far more than 127 characters of "%f" text.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%f", DBL_MAX);
    const MStringWrap s(DBL_MAX);
    QVERIFY(s.length() > 300);
    QCOMPARE(contentOf(s), QByteArray(expected));

    // A byte, a counted buffer and a zero-filled one.
    QCOMPARE(contentOf(MStringWrap('x')), QByteArray("x"));
    QCOMPARE(contentOf(MStringWrap("abcdef", 3)), QByteArray("abc"));
    // A std::size_t selects the constructor that takes a length, so this gives three zero bytes
    // and not the text "3".
    QCOMPARE(contentOf(MStringWrap(std::size_t(3))), QByteArray(3, '\0'));
}

void tst_MString::identity()
{
    const MStringWrap wrap("x");
    // The wrapper adds constructors but keeps the class name of the string it wraps.
    QCOMPARE(contentOf(wrap.className()), QByteArray("MString"));
    QCOMPARE(contentOf(wrap.classId()), QByteArray("41c69b52-961b-4eee-b5aa-36a830fc3d81"));
    QCOMPARE(contentOf(MString().classId()).size(), 36);

    std::ostringstream out;
    std::streambuf* standard = std::cout.rdbuf(out.rdbuf());
    // Without a stream argument, print writes to std::cout, stops at the NUL and adds a line
    // break.
    MStringWrap("a\0b", 3).print();
    std::cout.rdbuf(standard);
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("a\n"));

    QCOMPARE(QByteArray(MTools::systemReport()), QByteArray("Not implemented for Windows"));
}

QTEST_GUILESS_MAIN(tst_MString)
#include "tst_MString.moc"
