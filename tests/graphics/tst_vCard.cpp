// vCard: reading cards from text (as address books really write them),
// writing them at both versions and reading them back, matching properties,
// and saving to and loading from files.

#include "FullDevice.h"
#include "vCardDescription.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <time.h>


namespace {

using Params = QList<vCardParameter>;

// The kinds in the tests go through here in lower or upper case. The expected texts show them
// upper-cased when written (home becomes HOME), while a kind that was read keeps the spelling of
// its text.
vCardParameter kind(const QString& value)
{
    return vCardParameter(value, vCardParameter::Type);
}

// The three empty strings hold the places of the later name parts, which is why the written line
// is N:Doe;John;;; with its trailing semicolons. The tests for writing, validity, look-up and
// saving share this card, and several compare it with literal text, so a change here means
// changing those texts too.
vCard doeCard()
{
    return vCard({vCardProperty("N", QStringList{"Doe", "John", "", "", ""}),
                  vCardProperty("TEL", QStringList{"123"}, Params{kind("home"), kind("voice")})});
}

// Written out raw, this value would close its own card and open a second one holding FN:Other. The
// tests that use it check that its line breaks are written in a form that keeps the text inside
// one property. One of them repeats the text as a literal, so the two must stay equal.
const QString Injection = "x\nEND:VCARD\nBEGIN:VCARD\nFN:Other";

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened gives a text of its own instead of an empty array, so a failed
    // comparison tells a missing file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // Opening with WriteOnly drops what the file held before. A failed write returns -1, which
    // differs from the size, so it counts as false like a failed open. The file is closed when the
    // function returns, before the caller hands the path to the reader.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The lines, each ended by `end`, or by LF, CR LF and CR in turn when
// `end` is empty.
QByteArray withLineEnds(const QList<QByteArray>& lines, const QByteArray& end)
{
    static const QList<QByteArray> turns{"\n", "\r\n", "\r"};
    QByteArray text;
    for (int i = 0; i < lines.size(); ++i)
        text += lines.at(i) + (end.isEmpty() ? turns.at(i % 3) : end);
    return text;
}

// The processor time this thread has used, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    // This clock counts the calling thread alone: time spent waiting, or in another thread, is not
    // in it. One second and 500000000 nanoseconds come out as 1500.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The quickest of three runs, in milliseconds of this thread's processor
// time: beside a heavy load a reading is taken off the processor again and
// again, and more often the longer it runs, so the time on the clock grew
// faster than the work (a line four times as long read 13 times as long).
double quickest(const std::function<void()>& work)
{
    // The start value is larger than a run can take, so the first run replaces it whatever it
    // measures.
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const double start = threadCpuMs();
        work();
        best = std::min(best, threadCpuMs() - start);
    }
    return best;
}

// Text in UTF-16 or UTF-32 with its byte-order mark.
QByteArray encodedWithMark(const QString& text, int unit, bool bigEndian)
{
    QByteArray out;
    // Writes the lowest `unit` bytes of a value, highest first when bigEndian. With two bytes the
    // mark 0xFEFF becomes FE FF in big-endian and FF FE in little-endian order, which is how a
    // reader tells the two apart. The shift binds tighter than the &, so one byte is cut out at a
    // time.
    const auto put = [&](uint value) {
        for (int k = 0; k < unit; ++k)
            out += char(value >> (8 * (bigEndian ? unit - 1 - k : k)) & 0xFF);
    };
    put(0xFEFF);
    // UTF-16 takes the string's code units as they are, so a character beyond U+FFFF stays a
    // surrogate pair. UTF-32 has to join the pair first: U+1F3BB is D83C DFBB here, but the single
    // value 0001F3BB in the other branch.
    if (unit == 2) {
        for (const QChar c : text)
            put(c.unicode());
    } else {
        for (const uint code : text.toUcs4())
            put(code);
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row its partner named with _data adds.
// The column names and types given to addColumn must match the QFETCH lines exactly, or the row
// fails when it runs. The slots share no state: each builds its own cards and, where it needs
// files, its own temporary folder, which is deleted when the slot ends.
class tst_vCard : public QObject
{
    Q_OBJECT
private slots:
    // The expected strings hold one entry per card: properties are joined by " / ", parameters
    // stand in braces as T for a kind, C for a character set, E for an encoding and U for one that
    // is not known, and the values are joined by "|". A VERSION line does not show up in them as a
    // property.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("3.0 card")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nTEL;TYPE=home,voice:123\nEND:VCARD")
            << QStringList{"N{}:Doe|John||| / TEL{T=home,T=voice}:123"};
        // At 2.1 a word without a name before it counts as a kind, so HOME and pref both come out
        // as T. The value ;;Main St 1 has two empty parts in front, and they must survive because
        // the place of a part gives it its meaning.
        QTest::newRow("2.1 parameters")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                          "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Main St 1\n"
                          "TEL;type=WORK;pref:1\nEND:VCARD")
            << QStringList{"ADR{T=HOME,C=UTF-8,E=QUOTED-PRINTABLE}:||Main St 1 / TEL{T=WORK,T=pref}:1"};
        // The first colon ends the head of the line; later ones belong to the value.
        QTest::newRow("colon in the value") << QByteArray("BEGIN:VCARD\nNOTE:at 10:30\nEND:VCARD")
                                            << QStringList{"NOTE{}:at 10:30"};
        // A prefix counts as a group only when "item", in any case, is followed by digits and a
        // dot: item1. and ITEM22. go, while item. and itemx. stay as part of the name, which is
        // upper-cased. The writer keeps to the same rule when it looks for card boundaries.
        QTest::newRow("group prefixes")
            << QByteArray("BEGIN:VCARD\nitem1.TEL:123\nITEM22.EMAIL:a@example.org\nitem.TEL:456\n"
                          "itemx.URL:u\nEND:VCARD")
            << QStringList{"TEL{}:123 / EMAIL{}:a@example.org / ITEM.TEL{}:456 / ITEMX.URL{}:u"};
        QTest::newRow("two cards")
            << QByteArray("BEGIN:VCARD\nFN:Ann\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:Bob\nEND:VCARD")
            << QStringList{"FN{}:Ann / TEL{}:1", "FN{}:Bob"};
        // In a photo the white space inside and after a continuation goes as well, not just the
        // one that marks the fold: "   CC   DD  " adds CCDD. The TEL line starts without white
        // space and so ends the photo.
        QTest::newRow("folded photo")
            << QByteArray("BEGIN:VCARD\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\n BBBB\n   CC   DD  \nTEL:1\nEND:VCARD")
            << QStringList{"PHOTO{E=b,T=JPEG}:AAAABBBBCCDD / TEL{}:1"};
        QTest::newRow("photo folded until the end")
            << QByteArray("BEGIN:VCARD\nPHOTO:AA\n BB\nEND:VCARD") << QStringList{"PHOTO{}:AABB"};
        // A folded END line is a continuation like any other: the card
        // then has no END and is kept to the end of the text.
        QTest::newRow("folded END line at the end")
            << QByteArray("BEGIN:VCARD\nFN:A\nPHOTO:x\n END:VCARD") << QStringList{"FN{}:A / PHOTO{}:xEND:VCARD"};
        // The line feed after the folded END must not change the outcome: the text is still taken
        // as part of the photo and the card still runs to the end of the text.
        QTest::newRow("folded END line before the last line feed")
            << QByteArray("BEGIN:VCARD\nFN:A\nPHOTO:x\n END:VCARD\n") << QStringList{"FN{}:A / PHOTO{}:xEND:VCARD"};
        QTest::newRow("two photos in a row")
            << QByteArray("BEGIN:VCARD\nPHOTO:A\n B\nPHOTO:C\n D\nEND:VCARD")
            << QStringList{"PHOTO{}:AB / PHOTO{}:CD"};
        // Every property unfolds: the fold's one space or tab goes (3.0).
        QTest::newRow("every folded line is joined")
            << QByteArray("BEGIN:VCARD\nNOTE:first\n  second\n\tX-A:b\nEND:VCARD")
            << QStringList{"NOTE{}:first secondX-A:b"};
        // The blanks after BEGIN:VCARD and END:VCARD do not stop those lines from being
        // boundaries, but blanks and tabs in a value are data, including the two at its end.
        QTest::newRow("spaces kept")
            << QByteArray("BEGIN:VCARD \nFN:John    Q.\t\tPublic  \nEND:VCARD  ")
            << QStringList{"FN{}:John    Q.\t\tPublic  "};
        QTest::newRow("line ends CR LF") << QByteArray("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n")
                                         << QStringList{"FN{}:Ann"};
        QTest::newRow("no END line") << QByteArray("BEGIN:VCARD\nFN:Ann\nTEL:1") << QStringList{"FN{}:Ann / TEL{}:1"};
        // A new BEGIN closes the card before it, which keeps its FN, instead of nesting inside it
        // or being read as a property.
        QTest::newRow("second BEGIN inside a card")
            << QByteArray("BEGIN:VCARD\nFN:Ann\nBEGIN:VCARD\nFN:Bob\nEND:VCARD")
            << QStringList{"FN{}:Ann", "FN{}:Bob"};
        QTest::newRow("lines outside cards") << QByteArray("FN:Zed\nBEGIN:VCARD\nFN:Ann\nEND:VCARD\nFN:Zoe")
                                             << QStringList{"FN{}:Ann"};
        // A boundary may have a group prefix, a parameter, blanks around its parts and letters in
        // any case. The bytes C4 B1 are a dotless i, which matches no ASCII letter: that line is a
        // property of the second card, and its name becomes BEGıN because letters outside ASCII
        // are not upper-cased. Full upper-casing would turn it into a BEGIN line.
        QTest::newRow("boundaries in any case")
            << QByteArray("begin:vcard\nFN:Ann\nEnd:VCard\nitem1.BEGIN:vCard\nFN:Bob\n"
                          "beg\xc4\xb1n:vcard\nend : vcard \nBEGIN;CHARSET=UTF-8:VCARD\nFN:Cy\nEND:VCARD")
            << QStringList{"FN{}:Ann", QString::fromUtf8("FN{}:Bob / BEGıN{}:vcard"), "FN{}:Cy"};
        // The zero is added as a single char because a QByteArray made from a literal ends at the
        // first zero. The reader drops the rest of that line, here "cd", and goes on with the next
        // one.
        QTest::newRow("zero byte ends its line")
            << QByteArray("BEGIN:VCARD\nNOTE:ab") + '\0' + "cd\nFN:Ann\nEND:VCARD"
            << QStringList{"NOTE{}:ab / FN{}:Ann"};
        QTest::newRow("lines without colon") << QByteArray("BEGIN:VCARD\njunk\n\nFN:Ann\nEND:VCARD")
                                             << QStringList{"FN{}:Ann"};
        QTest::newRow("UTF-8") << QByteArray("BEGIN:VCARD\nFN:Zoë Ørsted\nEND:VCARD")
                               << QStringList{QString::fromUtf8("FN{}:Zoë Ørsted")};
        // The head's first piece ends in "=", yet it is no soft break: the encoding has not been
        // named yet, and the next line starts with a blank, so it is a fold and gives X=1. Once
        // the head is whole and names quoted-printable, the "=" after Deutschla does join the next
        // line, though that line has no blank in front.
        QTest::newRow("soft break after a folded head")
            << QByteArray("BEGIN:VCARD\nNOTE;X=\n 1;ENCODING=QUOTED-PRINTABLE:Deutschla=\nnd\nEND:VCARD")
            << QStringList{"NOTE{U=X=1,E=QUOTED-PRINTABLE}:Deutschland"};
        // The value ends in a "=" that asks for another line, but a card boundary wins over it.
        // Otherwise the first card would take in the END line and run on into the second.
        QTest::newRow("soft break never swallows the END line")
            << QByteArray("BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:cut=\nEND:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD")
            << QStringList{"NOTE{E=QUOTED-PRINTABLE}:cut", "FN{}:B"};
        // The middle piece is a lone "=" after its blank, so the parameter is put together from
        // "X=", "=" and "1" as X==1. Whether a trailing "=" is a soft break can be told only from
        // the whole head, not from one piece of it.
        QTest::newRow("soft break after a head folded twice")
            << QByteArray("BEGIN:VCARD\nNOTE;X=\n =\n 1;ENCODING=QUOTED-PRINTABLE:Deutschla=\nnd\nEND:VCARD")
            << QStringList{"NOTE{U=X==1,E=QUOTED-PRINTABLE}:Deutschland"};
        // Twenty thousand prefixes on one name have to go one after another, with or without a
        // blank after the dot. The second line stops at "item." because that one has no digits,
        // which leaves ITEM.X.
        QTest::newRow("a long chain of group prefixes")
            << "BEGIN:VCARD\n" + QByteArray("item1. ").repeated(20000) + "TEL:1\n" + QByteArray("ITEM2.").repeated(20000)
                   + "item.X:2\nEND:VCARD"
            << QStringList{"TEL{}:1 / ITEM.X{}:2"};
        // Without a BEGIN there is no card at all, not one empty card.
        QTest::newRow("empty text") << QByteArray() << QStringList{};
    }

    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, cards);
        // The whole list is compared, so a card too many, too few or in another order fails as
        // well as a wrong value.
        QCOMPARE(describe(vCard::fromByteArray(text)), cards);
    }

    // The version is passed as a plain number: 0 writes 2.1 and 1 writes 3.0. The writer adds the
    // VERSION line itself; the cards here hold no such property. The text ends right after
    // END:VCARD without a line feed, so whoever joins cards has to add one.
    void writes_data()
    {
        QTest::addColumn<vCard>("card");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("3.0") << doeCard() << 1
                             << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nTEL;TYPE=HOME,VOICE:123\nEND:VCARD");
        QTest::newRow("2.1") << doeCard() << 0
                             << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN:Doe;John;;;\nTEL;HOME;VOICE:123\nEND:VCARD");
        // A number that stands for no version gives an empty array, not a card in some default
        // version.
        QTest::newRow("unknown version") << doeCard() << 2 << QByteArray();
        QTest::newRow("empty card") << vCard() << 0 << QByteArray("BEGIN:VCARD\nVERSION:2.1\nEND:VCARD");
        // The list form of the constructor hands over finished values, so the semicolon in the
        // first is data and is written with a backslash, while the one between the two values is
        // the separator and stays bare. The name is upper-cased; the case of the values is left
        // alone.
        QTest::newRow("values as held")
            << vCard({vCardProperty("note", QStringList{"a;b, c", "Mixed Case"})}) << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nNOTE:a\\;b\\, c;Mixed Case\nEND:VCARD");
        // Both versions keep the breaks off the written lines in their own way. In the 2.1 row the
        // first line has 31 characters of head and 43 of value; the "=" of the soft break is its
        // 75th octet, which is why the text is cut inside "Other".
        const vCard injection({vCardProperty("NOTE", Injection), vCardProperty("FN", "Ann")});
        QTest::newRow("injected lines, version 1")
            << injection << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nNOTE:x\\nEND:VCARD\\nBEGIN:VCARD\\nFN:Other\nFN:Ann\nEND:VCARD");
        // 2.1 carries line breaks in quoted-printable; no line it writes
        // begins with what could end the card.
        QTest::newRow("injected lines, version 0")
            << injection << 0
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                          "NOTE;ENCODING=QUOTED-PRINTABLE:x=0D=0AEND:VCARD=0D=0ABEGIN:VCARD=0D=0AFN:O=\n"
                          "ther\nFN:Ann\nEND:VCARD");
        // CR LF counts as one break, and so does a CR or an LF alone, but LF followed by CR counts
        // as two. The value therefore has single breaks after a, b and c and a double one after d.
        QTest::newRow("every kind of line break, 3.0")
            << vCard({vCardProperty("NOTE", "a\r\nb\rc\nd\n\re")}) << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nNOTE:a\\nb\\nc\\nd\\n\\ne\nEND:VCARD");
        QTest::newRow("every kind of line break, 2.1")
            << vCard({vCardProperty("NOTE", "a\r\nb\rc\nd\n\re")}) << 0
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab=0D=0Ac=0D=0Ad=0D=0A=0D=0Ae"
                          "\nEND:VCARD");
        // The break becomes a backslash and a small n even where the text around it is
        // upper-cased, so x-a, break, b is written as X-A\nB. The parameter given with the number
        // 3 as its type appears without a name in front, even at 3.0.
        QTest::newRow("line breaks in names and parameters")
            << vCard({vCardProperty("x-a\nb", QStringList{"1"}, Params{kind("home\nx"), {"pre\rf", 3}})}) << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nX-A\\nB;TYPE=HOME\\nX;PRE\\nF:1\nEND:VCARD");
        // Six properties go in and three are written. The first three are left out because the
        // reader would take their lines for card boundaries, whatever their case, blanks or group
        // prefix. END with the value x, ENDING, and item.END, whose prefix has no digits, cannot
        // be mistaken that way and stay.
        QTest::newRow("card boundaries by name")
            << vCard({vCardProperty("end", "VCARD"), vCardProperty(" Begin ", "VCARD"),
                      vCardProperty("item1.END", "VCARD"), vCardProperty("END", "x", Params{kind("a")}),
                      vCardProperty("ENDING", "VCARD"), vCardProperty("item.END", "VCARD")})
            << 0 << QByteArray("BEGIN:VCARD\nVERSION:2.1\nEND;A:x\nENDING:VCARD\nITEM.END:VCARD\nEND:VCARD");
        // The reader ends a line at a zero byte, so this name would come back as a plain END:VCARD
        // line and cut the card short before FN. The writer has to judge the line as the reader
        // will see it, and leaves the property out.
        QTest::newRow("boundary hidden behind a zero")
            << vCard({vCardProperty(QString("END:VCARD") + QChar(0), "x"), vCardProperty("FN", "Ann")}) << 0
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Ann\nEND:VCARD");
    }

    void writes()
    {
        QFETCH(vCard, card);
        QFETCH(int, version);
        QFETCH(QByteArray, text);
        QCOMPARE(card.toByteArray(version), text);
    }

    // Whatever the values hold, written text reads back as the one card
    // that was written.
    void injectedLinesStayInTheirValue()
    {
        // Three properties are added and two are expected back, because item1.end with the value
        // VCARD would be a boundary line and is not written.
        vCard card;
        card.addProperty(vCardProperty("NOTE", Injection));
        card.addProperty(vCardProperty("item1.end", "VCARD"));
        card.addProperty(vCardProperty("X-NEXT", QStringList{"a\r\nBEGIN:VCARD"}, Params{kind("b\nEND")}));
        for (int version : {0, 1}) {
            const QList<vCard> read = vCard::fromByteArray(card.toByteArray(version));
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().count(), 2);
            // The break comes back as a single LF at both versions, also in X-NEXT, where it went
            // in as CR LF.
            QCOMPARE(read.first().property("NOTE").value(), QString("x\nEND:VCARD\nBEGIN:VCARD\nFN:Other"));
            QCOMPARE(read.first().property("X-NEXT").value(), QString("a\nBEGIN:VCARD"));
            // A break in a parameter is not turned back: it stays the two characters backslash and
            // n that were written, and the letters come back in upper case.
            QCOMPARE(read.first().property("X-NEXT").params().first().value(), QString("B\\nEND"));
        }
    }

    void roundTrip()
    {
        // The two empty values before the street check that leading parts keep their places
        // through both versions, and createName that the parts of a name end up in the order the N
        // line uses.
        const vCard card({vCardProperty::createName("John", "Doe", "", "", ""),
                          vCardProperty("TEL", QStringList{"123"}, Params{kind("home"), kind("voice")}),
                          vCardProperty("ADR", QStringList{"", "", "Main St 1", "Springfield"},
                                        Params{{"UTF-8", vCardParameter::Charset}})});
        for (int version : {0, 1}) {
            const QList<vCard> read = vCard::fromByteArray(card.toByteArray(version));
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().properties(), card.properties());
        }
    }

    // Cards as common address books write them: each is read as the person
    // who typed it sees it, then written at both versions and read back the
    // same, property for property.
    void realWorldCards_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("cards");
        // Names are upper-cased on reading but parameters are not: the kind stays "cell" as typed.
        // Look-ups ignore case, so a program still finds it.
        QTest::newRow("lower-case names")
            << QByteArray("begin:vcard\r\nversion:3.0\r\nfn:Ann Lee\r\ntel;type=cell:+1 555 0100\r\nend:vcard\r\n")
            << QStringList{"FN{}:Ann Lee / TEL{T=cell}:+1 555 0100"};
        // The line is cut inside "teaches", so removing more or less than the one blank of the
        // fold would damage the word. The backslash before the comma goes, and \n becomes a real
        // line break.
        QTest::newRow("3.0 note folded at 75 octets")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\n"
                          "NOTE:Plays clawhammer on an open-back banjo tuned to double C\\, and teac\r\n"
                          " hes on Thursdays.\\nBring a capo.\r\nEND:VCARD\r\n")
            << QStringList{"FN{}:Ann Lee / NOTE{}:Plays clawhammer on an open-back banjo tuned to double C, and "
                           "teaches on Thursdays.\nBring a capo."};
        // The soft break falls between two bytes sequences of the same name part, so the lines
        // must be joined before the bytes are turned into letters. The semicolons written plainly
        // still separate the parts. In the note, =0D=0A is one line break and is held as LF.
        QTest::newRow("2.1 quoted-printable in UTF-8")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                          "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD=D0=BE=D0=B2;=D0=98=\r\n"
                          "=D0=B2=D0=B0=D0=BD;;;\r\n"
                          "NOTE;ENCODING=QUOTED-PRINTABLE:First line=0D=0ASecond line\r\nEND:VCARD\r\n")
            << QStringList{QString::fromUtf8("N{C=UTF-8,E=QUOTED-PRINTABLE}:Иванов|Иван||| / "
                                             "NOTE{E=QUOTED-PRINTABLE}:First line\nSecond line")};
        // Here DF and FC are single letters, ß and ü, in the named set. The same bytes would not
        // be valid UTF-8, so the CHARSET parameter has to be applied after the quoted-printable is
        // undone.
        QTest::newRow("2.1 quoted-printable in ISO-8859-1, soft break")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                          "ADR;HOME;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=DFe 5;M=FCnchen;;80331;Deutschla=\r\n"
                          "nd\r\nEND:VCARD\r\n")
            << QStringList{QString::fromUtf8("ADR{T=HOME,C=ISO-8859-1,E=QUOTED-PRINTABLE}:||Hauptstraße 5|München||"
                                             "80331|Deutschland")};
        QTest::newRow("2.1 bare ISO-8859-1") << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1:M\xfcller;J\xfcrgen\nEND:VCARD")
                                             << QStringList{QString::fromUtf8("N{C=ISO-8859-1}:Müller|Jürgen")};
        // Escapes are read from left to right, so in C:\\new the two backslashes make one and the
        // n after them is a letter. The \n behind "new" is a real escape and gives the break. The
        // escaped semicolon in O\;Brien does not split the name.
        QTest::newRow("3.0 escapes")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien;Ann;;;\n"
                          "ADR;TYPE=work:;;Main St 1\\, Suite 4;Springfield;IL;62701;USA\n"
                          "NOTE:C:\\\\new\\nback\\\\slash\\, comma\\: colon\nEND:VCARD")
            << QStringList{"N{}:O;Brien|Ann||| / ADR{T=work}:||Main St 1, Suite 4|Springfield|IL|62701|USA / "
                           "NOTE{}:C:\\new\nback\\slash, comma: colon"};
        // 2.1 defines no "\n": a path keeps its backslash.
        QTest::newRow("2.1 escapes")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN:O\\;Brien;Ann\nNOTE:C:\\new folder\nEND:VCARD")
            << QStringList{"N{}:O;Brien|Ann / NOTE{}:C:\\new folder"};
        QTest::newRow("last card without END")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Bob\nTEL:2\n")
            << QStringList{"FN{}:Ann", "FN{}:Bob / TEL{}:2"};
        // Inside quotes a colon, semicolon or comma does not end the head or the parameter, so the
        // label keeps all of them and loses its quotes. A quoted list of kinds is still split into
        // voice and cell. The photo's value is split at its semicolon like any other, giving
        // data:image/png and the rest as two values.
        QTest::newRow("4.0 with CJK text")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:山田 太郎\r\nN:山田;太郎;;;\r\n"
                          "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+81-3-1234-5678\r\n"
                          "ADR;LABEL=\"千代田区1-1; 東京: 日本\";TYPE=home:;;千代田1-1;千代田区;東京都;100-0001;日本\r\n"
                          "PHOTO:data:image/png;base64,iVBORw0KGgo=\r\nEND:VCARD\r\n")
            << QStringList{QString::fromUtf8("FN{}:山田 太郎 / N{}:山田|太郎||| / "
                                             "TEL{U=VALUE=uri,T=voice,T=cell}:tel:+81-3-1234-5678 / "
                                             "ADR{U=LABEL=千代田区1-1; 東京: 日本,T=home}:||千代田1-1|千代田区|東京都|100-0001|日本 / "
                                             "PHOTO{}:data:image/png|base64,iVBORw0KGgo=")};
        // Only semicolons separate values. Commas stay inside them, so Mae,Lou is one part of the
        // name and banjo,folk one value of CATEGORIES.
        QTest::newRow("every structured property")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Strumvale;Ada;Mae,Lou;Dr.;PhD\n"
                          "ADR;TYPE=home,pref:PO Box 5;Apt 2;Marienplatz 1;M\xc3\xbcnchen;BY;80331;Germany\n"
                          "ORG:Halvory\\; Sons;Banjo workshop;Tuning\nGEO:48.137154;11.575382\n"
                          "CATEGORIES:banjo,folk\nBDAY:1984-06-02\nEND:VCARD")
            << QStringList{QString::fromUtf8("N{}:Strumvale|Ada|Mae,Lou|Dr.|PhD / "
                                             "ADR{T=home,T=pref}:PO Box 5|Apt 2|Marienplatz 1|München|BY|80331|Germany / "
                                             "ORG{}:Halvory; Sons|Banjo workshop|Tuning / GEO{}:48.137154|11.575382 / "
                                             "CATEGORIES{}:banjo,folk / BDAY{}:1984-06-02")};
        // The value starts empty and comes entirely from the folded lines. Although 2.1 keeps the
        // blank of a fold, blanks mean nothing in base64 and are dropped. The empty line after the
        // data ends the photo and is itself skipped.
        QTest::newRow("2.1 photo folded with two spaces")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ada\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n"
                          "  /9j/4AAQSkZJRgABAQEASABIAAD\r\n  /2wBDAAMCAgMCAgMD\r\n\r\nTEL;CELL:1\r\nEND:VCARD\r\n")
            << QStringList{"FN{}:Ada / PHOTO{E=BASE64,T=JPEG}:/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAMCAgMCAgMD / "
                           "TEL{T=CELL}:1"};
        QTest::newRow("item groups and several phones")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nitem1.TEL;type=pref:+49 89 1\nitem1.X-ABLabel:Studio\n"
                          "TEL;type=HOME:+49 89 2\nitem2.EMAIL;type=INTERNET:ada@example.org\nEND:VCARD")
            << QStringList{"TEL{T=pref}:+49 89 1 / X-ABLABEL{}:Studio / TEL{T=HOME}:+49 89 2 / "
                           "EMAIL{T=INTERNET}:ada@example.org"};
        // CR alone ends each line here, and the 3.0 rule removes the blank of the fold, so "one"
        // and "two" join without a space. The next row has the same fold at 2.1, where the blank
        // stays.
        QTest::newRow("old Mac line ends")
            << QByteArray("BEGIN:VCARD\rVERSION:3.0\rFN:Ann\rNOTE:one\r two\rEND:VCARD\r")
            << QStringList{"FN{}:Ann / NOTE{}:onetwo"};
        QTest::newRow("2.1 fold keeps its space")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE:one\n two\nEND:VCARD") << QStringList{"NOTE{}:one two"};
    }

    void realWorldCards()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, cards);
        const QList<vCard> read = vCard::fromByteArray(text);
        QCOMPARE(describe(read), cards);
        for (int version : {vCardVersion21, vCardVersion30}) {
            QByteArray book;
            // A written card does not end in a line feed, so one is added; without it the next
            // BEGIN would stand on the same line as END:VCARD.
            for (const vCard& card : read)
                book += card.toByteArray(version) + '\n';
            QStringList warnings;
            const QList<vCard> again = vCard::fromByteArray(book, &warnings);
            // At 3.0 the writer leaves a quoted-printable parameter out, so cards read with one
            // come back without it. Both comparisons still expect equality, which means that
            // neither may count that difference.
            QCOMPARE(describeContent(again), describeContent(read));
            for (int i = 0; i < read.size(); ++i)
                QCOMPARE(again.at(i).properties(), read.at(i).properties());
            // What the writer produces must be complete and name its character sets correctly, so
            // reading it back has nothing to report.
            QCOMPARE(warnings, QStringList());
        }
    }

    // What the version decides in written text.
    void writesTheVersionsSyntax_data()
    {
        QTest::addColumn<vCardProperty>("property");
        QTest::addColumn<QByteArray>("v21");
        QTest::addColumn<QByteArray>("v30");
        // The encoding is given first and under its 3.0 name. The 2.1 text spells it BASE64 and
        // keeps the order; the 3.0 text puts the kind first and writes b.
        const Params jpeg{{"b", vCardParameter::Encoding}, kind("jpeg")};
        QTest::newRow("base64") << vCardProperty("PHOTO", "AAAA", jpeg) << QByteArray("PHOTO;ENCODING=BASE64;JPEG:AAAA")
                                << QByteArray("PHOTO;TYPE=JPEG;ENCODING=b:AAAA");
        // In 2.1 a bare word may name an encoding as well as a kind, so a kind called BASE64 is
        // written with TYPE= to remain a kind, while CELL can stand bare. A semicolon in a kind
        // needs quotes at both versions, and with them the name TYPE=.
        QTest::newRow("kinds keep their name")
            << vCardProperty("TEL", "1", Params{kind("cell"), kind("base64"), kind("a;b")})
            << QByteArray("TEL;CELL;TYPE=BASE64;TYPE=\"A;B\":1") << QByteArray("TEL;TYPE=CELL,BASE64,\"A;B\":1");
        QTest::newRow("spaces kept") << vCardProperty("FN", " John  Q.   Public ")
                                     << QByteArray("FN: John  Q.   Public ") << QByteArray("FN: John  Q.   Public ");
        // The break alone makes the 2.1 line quoted-printable. The semicolon inside the value
        // still gets its backslash there, because the reader splits the values of such a line at
        // bare semicolons too.
        QTest::newRow("line break and semicolon")
            << vCardProperty("NOTE", QStringList{"Capo 2; tune\nto open G"})
            << QByteArray("NOTE;ENCODING=QUOTED-PRINTABLE:Capo 2\\; tune=0D=0Ato open G")
            << QByteArray("NOTE:Capo 2\\; tune\\nto open G");
        QTest::newRow("backslashes and commas")
            << vCardProperty("NOTE", QStringList{"C:\\new, a\\;b\\"})
            << QByteArray("NOTE:C:\\new, a\\\\\\;b\\\\") << QByteArray("NOTE:C:\\\\new\\, a\\\\\\;b\\\\");
        // In CATEGORIES a comma separates the entries of a list, so it is not escaped even at 3.0,
        // unlike the comma in the note of the row before.
        QTest::newRow("list commas stay")
            << vCardProperty("CATEGORIES", "banjo,folk") << QByteArray("CATEGORIES:banjo,folk")
            << QByteArray("CATEGORIES:banjo,folk");
        // Quoted-printable carries bytes, so the 2.1 line must also say which set they belong to:
        // ü becomes the two bytes C3 BC under CHARSET=UTF-8. The 3.0 line holds the same bytes raw
        // and names no set.
        QTest::newRow("non-ASCII text with a line break")
            << vCardProperty("NOTE", QString::fromUtf8("Grüße\nAnn"))
            << QByteArray("NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe=0D=0AAnn")
            << QString::fromUtf8("NOTE:Grüße\\nAnn").toUtf8();
        // The text is encoded in the set the property names, at both versions, so ü is the single
        // byte FC. A test that compared decoded text would not notice if the bytes and the CHARSET
        // disagreed.
        QTest::newRow("character set kept")
            << vCardProperty("N", QString::fromUtf8("Müller;Jürgen"), Params{{"iso-8859-1", vCardParameter::Charset}})
            << QByteArray("N;CHARSET=ISO-8859-1:M\xfcller;J\xfcrgen") << QByteArray("N;CHARSET=ISO-8859-1:M\xfcller;J\xfcrgen");
        // When the named set lacks a letter, the set is changed to UTF-8 instead of the letter
        // being lost, and the parameter is changed with it so that a reader decodes the right way.
        QTest::newRow("character set that cannot hold the text")
            << vCardProperty("FN", QString::fromUtf8("山田"), Params{{"ISO-8859-1", vCardParameter::Charset}})
            << QString::fromUtf8("FN;CHARSET=UTF-8:山田").toUtf8() << QString::fromUtf8("FN;CHARSET=UTF-8:山田").toUtf8();
        QTest::newRow("quoted-printable as read")
            << vCardProperty("FN", "Ann", Params{{"quoted-printable", vCardParameter::Encoding}})
            << QByteArray("FN;ENCODING=QUOTED-PRINTABLE:Ann") << QByteArray("FN:Ann");
        // The text contains a colon and a comma, which would end the head or split the parameter,
        // so the part after "=" is quoted. The quotes belong to the written form and are not in
        // the property.
        QTest::newRow("unknown parameter keeps its text")
            << vCardProperty("ADR", ";;Main St", Params{{"LABEL=Main St: 1, Springfield", vCardParameter::Undefined}})
            << QByteArray("ADR;LABEL=\"Main St: 1, Springfield\":;;Main St")
            << QByteArray("ADR;LABEL=\"Main St: 1, Springfield\":;;Main St");
    }

    void writesTheVersionsSyntax()
    {
        QFETCH(vCardProperty, property);
        QFETCH(QByteArray, v21);
        QFETCH(QByteArray, v30);
        QCOMPARE(property.toByteArray(vCardVersion21), v21);
        QCOMPARE(property.toByteArray(vCardVersion30), v30);
    }

    // Long values: no written line over 75 octets, no UTF-8 sequence cut,
    // and the value reads back whole.
    void foldsLongLines_data()
    {
        QTest::addColumn<vCardProperty>("property");
        QString ascii;
        // Ten verses of 28 characters and two of 29 make 338, enough for several folds. The commas
        // gain a backslash at 3.0, so the line length has to be counted after escaping, not
        // before.
        for (int i = 0; i < 12; ++i)
            ascii += QString("Verse %1 of the long ballad, ").arg(i);
        QTest::newRow("ASCII note") << vCardProperty("NOTE", QStringList{ascii});
        // Each of these characters takes three octets. After "NOTE:" there is room for 70 octets,
        // which is 23 characters and one octet over, so a cut at exactly 75 would split a
        // character.
        QTest::newRow("CJK note") << vCardProperty("NOTE", QStringList{QString::fromUtf8("山田太郎の長いメモ。").repeated(20)});
        // The blank that marks a fold looks just like the value's own blanks here; the count of
        // 200 comes back only if the writer and the reader agree on which one goes.
        QTest::newRow("note of spaces") << vCardProperty("NOTE", QStringList{QString(200, ' ')});
        QTest::newRow("photo") << vCardProperty("PHOTO", QString(1000, 'A') + "==", Params{{"b", vCardParameter::Encoding}});
        // A plain equals sign would be taken for the start of a coded byte in the 2.1 text, so it
        // must be coded itself. The boundary texts, repeated six times, land at different places
        // on the lines and must not begin one as a boundary.
        QTest::newRow("line breaks and equals signs")
            << vCardProperty("NOTE", QStringList{QString("a=b\nBEGIN:VCARD\nEND:VCARD\n item1.END:VCARD ").repeated(6)});
    }

    void foldsLongLines()
    {
        QFETCH(vCardProperty, property);
        for (int version : {vCardVersion21, vCardVersion30}) {
            const QByteArray text = vCard({property}).toByteArray(version);
            for (const QByteArray& line : text.split('\n')) {
                QVERIFY2(line.size() <= 75, line.constData());
                // fromUtf8 puts U+FFFD in place of a broken sequence, so a line that starts or
                // ends in the middle of a character does not come out as the same bytes.
                QVERIFY(QString::fromUtf8(line).toUtf8() == line);
            }
            const QList<vCard> read = vCard::fromByteArray(text);
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().properties(), QList<vCardProperty>{property});
        }
    }

    // A 2.1 reader keeps the space of a fold, which base64 ignores but a
    // parameter would not: a long head stays on its line.
    void longHeadsStayWhole()
    {
        // The label is 113 characters long, more than a line of 75 octets holds, so keeping the
        // head whole makes the line longer than foldsLongLines would accept. That is why these
        // cards have their own test and no length check.
        const QString label = "X-LABEL=" + QString("Studio and workshop, ").repeated(5);
        const vCard card({vCardProperty("PHOTO", QString(300, 'A'),
                                        Params{{"b", vCardParameter::Encoding}, {label, vCardParameter::Undefined}}),
                          vCardProperty("NOTE", "x", Params{{label, vCardParameter::Undefined}})});
        for (int version : {vCardVersion21, vCardVersion30}) {
            const QList<vCard> read = vCard::fromByteArray(card.toByteArray(version));
            QCOMPARE(describeContent(read), describeContent({card}));
        }
    }

    void warnings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QStringList>("warnings");
        // Blank lines between cards, also those holding only a space, are not counted as text
        // outside the cards. The second card has no properties and still counts as a card.
        QTest::newRow("complete cards") << QByteArray("BEGIN:VCARD\nFN:A\nEND:VCARD\n\n \nBEGIN:VCARD\nEND:VCARD\n")
                                        << 2 << QStringList{};
        // Cards are numbered from 1 in the messages, and a cut-off card is still returned. The
        // wording tells whether it ran to the end of the text or up to the next BEGIN.
        QTest::newRow("last card cut off") << QByteArray("BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B") << 2
                                           << QStringList{"Card 2 has no END:VCARD line; it was read to the end of the text."};
        QTest::newRow("card cut off by the next")
            << QByteArray("BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD") << 2
            << QStringList{"Card 1 has no END:VCARD line; it was read up to the next card."};
        // The three are the greeting, the FN line before the first BEGIN, and the second
        // END:VCARD, which has no card left to close.
        QTest::newRow("lines outside the cards")
            << QByteArray("Dear Ann,\nFN:Zed\nBEGIN:VCARD\nFN:A\nEND:VCARD\nEND:VCARD\n") << 1
            << QStringList{"3 lines outside the cards were skipped."};
        QTest::newRow("one line outside") << QByteArray("x\nBEGIN:VCARD\nEND:VCARD") << 1
                                          << QStringList{"1 line outside the cards was skipped."};
    }

    void warnings()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, cards);
        QFETCH(QStringList, warnings);
        QStringList said;
        QCOMPARE(vCard::fromByteArray(text, &said).size(), cards);
        QCOMPARE(said, warnings);
    }

    void isValid_data()
    {
        QTest::addColumn<vCard>("card");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no properties") << vCard() << false;
        // An empty value is still a value, so this card is valid; a property with an empty list of
        // values, further down, is not.
        QTest::newRow("one empty value") << vCard::fromByteArray("BEGIN:VCARD\nNOTE:\nEND:VCARD").first() << true;
        // TYPE= gives a parameter with nothing in it, and that one parameter makes the whole card
        // invalid although the number is there.
        QTest::newRow("parameter without value")
            << vCard::fromByteArray("BEGIN:VCARD\nTEL;TYPE=:1\nEND:VCARD").first() << false;
        QTest::newRow("property without name") << vCard({vCardProperty("FN", "Ann"), vCardProperty("", "x")})
                                               << false;
        QTest::newRow("property without values") << vCard({vCardProperty("FN", QStringList())}) << false;
        QTest::newRow("complete") << doeCard() << true;
    }

    void isValid()
    {
        QFETCH(vCard, card);
        QFETCH(bool, valid);
        QCOMPARE(card.isValid(), valid);
    }

    void property_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Params>("params");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<QString>("found");
        // Without strict, the asked parameters must all be on the property, but it may have more
        // and their order does not matter. With strict, they must be the same ones in the same
        // order, as the reversed rows show.
        QTest::newRow("one of two kinds") << "TEL" << Params{kind("HOME")} << false << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("one of two kinds, strict") << "TEL" << Params{kind("HOME")} << true << "";
        // The bare WORK of the third line and the TYPE=WORK of the fourth both match; the value x
        // shows that the first match in the card's order is returned.
        QTest::newRow("a bare word is a kind, strict") << "TEL" << Params{kind("WORK")} << true << "TEL{T=WORK}:x";
        QTest::newRow("both kinds, strict") << "TEL" << Params{kind("HOME"), kind("VOICE")} << true
                                            << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("both kinds reversed, strict") << "TEL" << Params{kind("VOICE"), kind("HOME")} << true << "";
        QTest::newRow("both kinds reversed") << "TEL" << Params{kind("VOICE"), kind("HOME")} << false
                                             << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("no parameters matches the first") << "TEL" << Params{} << false << "TEL{T=HOME,T=VOICE}:1";
        // An empty list means two things: without strict it asks for nothing and takes the first
        // TEL, with strict it asks for a TEL that has no parameters, which is the second.
        QTest::newRow("no parameters, strict") << "TEL" << Params{} << true << "TEL{}:2";
        QTest::newRow("kind is not a bare word") << "TEL" << Params{{"HOME", vCardParameter::Undefined}} << false
                                                 << "";
        QTest::newRow("names in any case") << "tel" << Params{} << false << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("kinds in any case, strict") << "Tel" << Params{kind("home"), kind("Voice")} << true
                                                   << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("missing") << "EMAIL" << Params{} << false << "";
    }

    void property()
    {
        QFETCH(QString, name);
        QFETCH(Params, params);
        QFETCH(bool, strict);
        QFETCH(QString, found);
        const vCard card = vCard::fromByteArray("BEGIN:VCARD\nTEL;TYPE=HOME,VOICE:1\nTEL:2\nTEL;WORK:x\n"
                                                "TEL;TYPE=WORK:3\nEND:VCARD")
                               .first();
        const vCardProperty property = card.property(name, params, strict);
        // A property that was not found has an empty name, and that is what the rows with an empty
        // expected text stand for. The next line checks that contains gives the same answer for
        // the same question.
        QCOMPARE(property.name().isEmpty() ? QString() : describe(property), found);
        QCOMPARE(card.contains(name, params, strict), !found.isEmpty());
    }

    // A card read as its writer spelled it is found by the name a program
    // asks for, in whatever case either uses.
    void lookUpWhatWasReadInLowerCase()
    {
        const QList<vCard> cards = vCard::fromByteArray("begin:vcard\nversion:3.0\ntel;type=home:1\nend:vcard");
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().property("tel").value(), QString("1"));
        QCOMPARE(cards.first().property("TEL", Params{kind("HOME")}, true).value(), QString("1"));
        QVERIFY(cards.first().contains("Tel", Params{kind("Home")}));
    }

    // A desktop mail program exports 8-bit cards in its Windows code page
    // without naming it: what is not UTF-8 there is read as Windows-1252
    // (and the reader says so), and written back as the same letters.
    void windowsCodePageRoundTrip_data()
    {
        // The number counts values that were guessed at, by property and not by letter or part. In
        // the first row N, FN and NOTE make three, with N counted once for its two parts, and the
        // plain ASCII lines add nothing.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("guessed");
        // The literal is split after \xdf because a hexadecimal escape takes in every hexadecimal
        // digit that follows, and the e of "Grüße" is one. The other rows with such a letter do
        // the same.
        QTest::newRow("2.1 export")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xfcller;J\xfcrgen;;;\r\nFN:J\xfcrgen M\xfcller\r\n"
                          "NOTE:Gr\xfc\xdf" "e aus M\xfcnchen\r\nTEL;HOME:+49 89 1\r\nEND:VCARD\r\n")
            << QString::fromUtf8("N{}:Müller|Jürgen||| / FN{}:Jürgen Müller / NOTE{}:Grüße aus München / "
                                 "TEL{T=HOME}:+49 89 1")
            << 3;
        QTest::newRow("quoted-printable without a character set")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:Gr=FC=DF=\ne aus M=FCnchen\nEND:VCARD")
            << QString::fromUtf8("NOTE{E=QUOTED-PRINTABLE}:Grüße aus München") << 1;
        // The bytes 80, 93, 94 and 96 are the euro sign, curly quotes and a dash in Windows-1252,
        // but control characters in ISO-8859-1, so this row tells the two sets apart.
        QTest::newRow("signs of the code page")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE:20 \x80, \x93gut\x94 \x96 caf\xe9\nEND:VCARD")
            << QString::fromUtf8("NOTE{}:20 €, “gut” – café") << 1;
        QTest::newRow("UTF-8 stays UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE:Gr\xc3\xbc\xc3\x9f" "e\nEND:VCARD")
            << QString::fromUtf8("NOTE{}:Grüße") << 0;
        // These bytes are not UTF-8 either, but the value names its set, so nothing was guessed
        // and nothing is reported.
        QTest::newRow("a named character set decides")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE;CHARSET=ISO-8859-1:Gr\xfc\xdf" "e\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=ISO-8859-1}:Grüße") << 0;
    }
    void windowsCodePageRoundTrip()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, read);
        QFETCH(int, guessed);
        QStringList warnings;
        const QList<vCard> cards = vCard::fromByteArray(text, &warnings);
        QCOMPARE(describe(cards), QStringList{read});
        // The message has a singular and a plural form, and no message at all for zero, so the
        // expected list is built in three ways.
        const QStringList expected =
            guessed == 0 ? QStringList()
            : guessed == 1
                ? QStringList{"1 value named no character set and was not UTF-8; it was read as Windows-1252 "
                              "(Western European)."}
                : QStringList{QString("%1 values named no character set and were not UTF-8; they were read as "
                                      "Windows-1252 (Western European).")
                                  .arg(guessed)};
        QCOMPARE(warnings, expected);
        for (int version : {vCardVersion21, vCardVersion30}) {
            const QByteArray written = cards.first().toByteArray(version);
            QStringList again;
            const QList<vCard> back = vCard::fromByteArray(written, &again);
            QVERIFY2(describeContent(back) == describeContent(cards), written.constData());
            // The first reading had to guess, the second must not: the written text states its set
            // or is valid UTF-8, so the guess is settled once and the letters do not change on
            // further trips.
            QCOMPARE(again, QStringList());
        }
    }

    // A reading says how far it has come, to the end, and stops when asked.
    void readingTellsItsProgressAndStops()
    {
        // The book comes to a little over a million bytes, enough to require at least three
        // reports during one reading.
        QByteArray book;
        for (int i = 0; i < 3000; ++i)
            book += "BEGIN:VCARD\nVERSION:3.0\nFN:Player " + QByteArray::number(i) + "\nNOTE:" + QByteArray(300, 'n')
                    + "\nEND:VCARD\n";
        QList<qint64> told;
        const QList<vCard> cards = vCard::fromByteArray(book, nullptr, [&told, &book](qint64 done, qint64 total) {
            // A wrong total puts -1 in the list. As the first entry it fails the check that the
            // first report is above zero, and after another entry it breaks the ascending order,
            // so no separate check is needed.
            if (total != book.size())
                told << -1;
            told << done;
            return true;
        });
        QCOMPARE(cards.size(), 3000);
        QVERIFY(told.size() >= 3);
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QVERIFY(told.first() > 0);
        QCOMPARE(told.last(), qint64(book.size()));

        int asked = 0;
        // Refusing the very first report must give no cards, not the few read so far, and the
        // reader must not ask again after a refusal.
        const QList<vCard> stopped = vCard::fromByteArray(book, nullptr, [&asked](qint64, qint64) {
            ++asked;
            return false;
        });
        QCOMPARE(stopped.size(), 0);
        QCOMPARE(asked, 1);
    }

    // Every line end an address book may use, in lines that fold, soft
    // breaks of quoted-printable and base64 folds, reads the same cards.
    void readsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QStringList>("cards");
        // The empty byte array makes withLineEnds change the line end from line to line.
        const QList<QPair<const char*, QByteArray>> ends{{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"mixed", ""}};
        for (const auto& end : ends) {
            const QByteArray name(end.first);
            QTest::addRow("%s, plain", name.constData())
                << end.second
                << QList<QByteArray>{"BEGIN:VCARD", "VERSION:3.0", "FN:Ann", "TEL;TYPE=home:1", "END:VCARD",
                                     "BEGIN:VCARD", "FN:Bob", "END:VCARD"}
                << QStringList{"FN{}:Ann / TEL{T=home}:1", "FN{}:Bob"};
            // The fold takes one character, a blank or a tab. "  open G" keeps its second blank,
            // while the tab before "on Thursdays" was the only one, which is why the words run
            // together as "Gon".
            QTest::addRow("%s, folded", name.constData())
                << end.second
                << QList<QByteArray>{"BEGIN:VCARD", "VERSION:3.0", "NOTE:Plays in", "  open G", "\ton Thursdays",
                                     "PHOTO;ENCODING=b:AAAA", " BBBB", "END:VCARD"}
                << QStringList{"NOTE{}:Plays in open Gon Thursdays / PHOTO{E=b}:AAAABBBB"};
            // The bytes of "ß" and "ü" follow directly after a soft break, so a line end left in
            // the value, or half of a CR LF, would show. In the mixed text the first soft break
            // ends in CR and the second in LF.
            QTest::addRow("%s, 2.1 soft breaks", name.constData())
                << end.second
                << QList<QByteArray>{"BEGIN:VCARD", "VERSION:2.1",
                                     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=", "=C3=9Fe aus M=",
                                     "=C3=BCnchen", "TEL;HOME:1", "END:VCARD"}
                << QStringList{QString::fromUtf8("NOTE{C=UTF-8,E=QUOTED-PRINTABLE}:Grüße aus München / "
                                                 "TEL{T=HOME}:1")};
            QTest::addRow("%s, blank lines between", name.constData())
                << end.second << QList<QByteArray>{"", "BEGIN:VCARD", "", "FN:Ann", "", "END:VCARD", "", ""}
                << QStringList{"FN{}:Ann"};
        }
    }

    void readsEveryLineEnd()
    {
        QFETCH(QByteArray, end);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QStringList, cards);
        QStringList warnings;
        QCOMPARE(describe(vCard::fromByteArray(withLineEnds(lines, end), &warnings)), cards);
        // Each of these texts is complete, so a message here would mean that a line end was
        // counted as a line of its own or that a boundary was missed.
        QCOMPARE(warnings, QStringList());
    }

    // Reading takes time in proportion to the text whatever its line ends:
    // a book of a few megabytes with each line end, with folds in each card,
    // against the same book with LF, read in this run. Looking for the next
    // LF at each line of a text without any read it in the square of its
    // length.
    void lineEndsReadInLinearTime_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<bool>("folded");
        QTest::newRow("CR") << QByteArray("\r") << false;
        QTest::newRow("CR, folded") << QByteArray("\r") << true;
        QTest::newRow("CR LF, folded") << QByteArray("\r\n") << true;
        QTest::newRow("mixed, folded") << QByteArray() << true;
    }

    void lineEndsReadInLinearTime()
    {
        QFETCH(QByteArray, end);
        QFETCH(bool, folded);
        const QList<QByteArray> card = folded
            ? QList<QByteArray>{"BEGIN:VCARD", "VERSION:3.0", "FN:Ann Lee", "NOTE:Plays the banjo", " in open G",
                                "PHOTO;ENCODING=b:QUJD", " REVG", "END:VCARD"}
            : QList<QByteArray>{"BEGIN:VCARD", "VERSION:3.0", "FN:Ann Lee", "TEL;TYPE=home:+49 89 1", "END:VCARD"};
        QList<QByteArray> lines;
        while (lines.size() * 12 < 1024 * 1024)
            lines += card;
        const int cards = lines.size() / card.size();
        const QByteArray lf = withLineEnds(lines, "\n");
        const QByteArray text = withLineEnds(lines, end);
        int read = 0;
        // The same lines with LF are read first and serve as the measure, so the bound holds on a
        // slow machine as well as on a fast one. Checking the number of cards makes sure that both
        // runs did the full work.
        const double floor = quickest([&] { read = vCard::fromByteArray(lf).size(); });
        QCOMPARE(read, cards);
        const double ms = quickest([&] { read = vCard::fromByteArray(text).size(); });
        QCOMPARE(read, cards);
        QVERIFY2(ms <= 3 * floor, qPrintable(QString("%1 ms, with LF %2 ms").arg(ms).arg(floor)));
    }

    // A line continued by folds that hold only white space reads in time
    // proportional to its length: a line four times as long takes about
    // four times as long (ten at most, for the caches), not sixteen (each
    // fold once looked again at all the white space the line ended in, and
    // each soft break at all the white space before its "="). Beside a heavy
    // load a stretch of the run may be slowed whatever it reads, so the two
    // are timed again, up to five times, until the least of each are within
    // bounds; a reader that looks back reads sixteen times as long each time.
    void foldsOfWhiteSpaceReadInLinearTime_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fold");
        QTest::newRow("3.0 folds") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nNOTE:a") << QByteArray("\n  ");
        QTest::newRow("2.1 folds, CR") << QByteArray("BEGIN:VCARD\rVERSION:2.1\rNOTE:a") << QByteArray("\r ");
        QTest::newRow("soft break, then folds")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\n ") << QByteArray("\r\n\t\t");
        // Each repetition has a soft break, a line of blanks and a fold with a tab, so the two
        // ways of continuing a line take turns all along the text.
        QTest::newRow("soft breaks between folds, CR")
            << QByteArray("BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:a") << QByteArray("=\r  \r\t");
    }

    void foldsOfWhiteSpaceReadInLinearTime()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fold);
        // The number of folds is a whole division, so the text is as long as asked to within one
        // fold, plus the head and the END line. With three bytes a fold, the short text has 174762
        // folds and the long one 699050, four times as many.
        const auto text = [&](int bytes) { return head + fold.repeated(bytes / fold.size()) + "\nEND:VCARD\n"; };
        const QByteArray quarter = text(512 * 1024);
        const QByteArray whole = text(2 * 1024 * 1024);
        int read = 0;
        double floor = 1e30;
        double ms = 1e30;
        // The first round needs its own condition: both times start at 1e30, and 1e30 is not above
        // ten times itself, so the loop would not run at all and the check below it would pass
        // without a measurement. Later rounds run only while the bound is missed.
        for (int round = 0; round < 5 && (round == 0 || ms > 10 * floor); ++round) {
            floor = std::min(floor, quickest([&] { read = vCard::fromByteArray(quarter).size(); }));
            QCOMPARE(read, 1);
            ms = std::min(ms, quickest([&] { read = vCard::fromByteArray(whole).size(); }));
            QCOMPARE(read, 1);
        }
        QVERIFY2(ms <= 10 * floor, qPrintable(QString("%1 ms, a quarter of the line %2 ms").arg(ms).arg(floor)));
    }

    // Bytes that the character set a value names does not have are read
    // as well as they can be and the reader says so; what was read writes
    // back at either version as the same letters, without a warning.
    void charsetMismatchIsTold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("warnings");
        // The place is filled with the name as the card spells it, so "utf-8" and "UTF-8" give
        // different messages.
        const QString westernOne = "1 value marked CHARSET=%1 held bytes that are not UTF-8; they were read as "
                                   "Windows-1252 (Western European).";
        QTest::newRow("Latin-1 letters marked UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE;CHARSET=UTF-8:Gr\xfc\xdf" "e aus M\xfcnchen\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=UTF-8}:Grüße aus München") << QStringList{westernOne.arg("UTF-8")};
        // Only the stray byte is read as Windows-1252, where 80 is the euro sign. The valid pair
        // C3 BC beside it remains ü, which it would not if the whole value were read again in the
        // other set.
        QTest::newRow("one stray byte among UTF-8")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=utf-8:M\xc3\xbcller \x80 5\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=utf-8}:Müller € 5") << QStringList{westernOne.arg("utf-8")};
        QTest::newRow("quoted-printable marked UTF-8")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=E9;Ren=E9\n"
                          "END:VCARD")
            << QString::fromUtf8("N{C=UTF-8,E=QUOTED-PRINTABLE}:Café|René") << QStringList{westernOne.arg("UTF-8")};
        // A sequence that is cut short, names a surrogate or is longer than needed is not UTF-8,
        // and each of its bytes is then read by itself: ED A0 80 gives í, a no-break space and the
        // euro sign, C0 AF gives À and ¯.
        QTest::newRow("sequences cut short, a surrogate, an overlong form")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=UTF-8:a\xe2\x82 b\xed\xa0\x80 c\xc0\xaf d\xc3\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=UTF-8}:aâ‚ bí\u00a0€ cÀ¯ dÃ") << QStringList{westernOne.arg("UTF-8")};
        // A set that cannot be looked up is treated like UTF-8 that does not fit, with the same
        // guess and the same wording.
        QTest::newRow("a set the reader does not know")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=X-OLD-MAC:Gr\xfc\xdf" "e\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=X-OLD-MAC}:Grüße") << QStringList{westernOne.arg("X-OLD-MAC")};
        // The values are counted together and each spelling is named once, so there is one
        // message, not two.
        QTest::newRow("two values, two spellings")
            << QByteArray("BEGIN:VCARD\nFN;CHARSET=UTF-8:J\xfcrgen\nNOTE;CHARSET=utf8:\xe9t\xe9\nEND:VCARD")
            << QString::fromUtf8("FN{C=UTF-8}:Jürgen / NOTE{C=utf8}:été")
            << QStringList{"2 values marked CHARSET=UTF-8 or CHARSET=utf8 held bytes that are not UTF-8; they were "
                           "read as Windows-1252 (Western European)."};
        QTest::newRow("valid UTF-8 says nothing")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=UTF-8:Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x8e\xb8\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=UTF-8}:Grüße 🎸") << QStringList{};
        // For a set that is known there is no guess at Windows-1252, and the message says that the
        // bytes could not be read. The last 82 is the first half of a letter whose second half is
        // gone, and it leaves nothing in the text.
        QTest::newRow("a Shift_JIS letter cut short at the end")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=Shift_JIS:\x82\xa0\x82\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=Shift_JIS}:あ")
            << QStringList{QString::fromUtf8("1 value marked CHARSET=Shift_JIS held bytes that character set does "
                                             "not have; they could not be read.")};
        QTest::newRow("valid ISO-8859-7 says nothing")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=ISO-8859-7:\xec\xef\xf5\xf3\xe9\xea\xde\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=ISO-8859-7}:μουσική") << QStringList{};
        // Letters outside ASCII in a set's name are no part of it to the
        // look-up; upper-cased in full they became others ("SS"), and the
        // name written named no set.
        QTest::newRow("a set's name with letters outside ASCII")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nADR;HOME;CHARSET=ISO-88\xff\xdf" "59-1;ENCODING=QUOTED-PRINTABLE:"
                          ";;Hauptstra=DFe 5;M=FCnchen\nEND:VCARD")
            << QString::fromUtf8("ADR{T=HOME,C=ISO-88ÿß59-1,E=QUOTED-PRINTABLE}:||Hauptstraße 5|München")
            << QStringList{};
        // Here both bytes are present but stand for no letter, and U+FFFD takes their place,
        // unlike the half letter at the end of a value above.
        QTest::newRow("bytes Shift_JIS does not have")
            << QByteArray("BEGIN:VCARD\nNOTE;CHARSET=Shift_JIS:\x82\xa0\x82\xa2 \x85\x40\nEND:VCARD")
            << QString::fromUtf8("NOTE{C=Shift_JIS}:あい \ufffd")
            << QStringList{QString::fromUtf8("1 value marked CHARSET=Shift_JIS held bytes that character set does "
                                             "not have; they could not be read.")};
    }

    void charsetMismatchIsTold()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, read);
        QFETCH(QStringList, warnings);
        QStringList said;
        const QList<vCard> cards = vCard::fromByteArray(text, &said);
        QCOMPARE(describe(cards), QStringList{read});
        QCOMPARE(said, warnings);
        for (int version : {vCardVersion21, vCardVersion30}) {
            const QByteArray written = cards.first().toByteArray(version);
            QStringList again;
            const QList<vCard> back = vCard::fromByteArray(written, &again);
            QVERIFY2(describeContent(back) == describeContent(cards), written.constData());
            // After the first reading the value is ordinary text and is written in a set that can
            // hold it, so the second reading finds bytes that fit their name and stays silent.
            QCOMPARE(again, QStringList());
        }
    }

    // A file in UTF-16 or UTF-32 that says so with its byte-order mark
    // reads its cards, in either byte order; what is not text of that
    // encoding is read as U+FFFD, and the reader says so.
    void unicodeFilesWithAMark_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("warnings");
        // The violin lies beyond U+FFFF, so it takes a surrogate pair in UTF-16 and one unit in
        // UTF-32. The folded note checks that lines are still found and joined after the text has
        // been converted.
        const QString book = QString::fromUtf8("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoë Ørsted 🎻\r\n"
                                               "N:山田;太郎;;;\r\nNOTE:Plays in\r\n  open G\r\nEND:VCARD\r\n"
                                               "BEGIN:VCARD\r\nFN:Bob\r\nEND:VCARD\r\n");
        const QStringList cards{QString::fromUtf8("FN{}:Zoë Ørsted 🎻 / N{}:山田|太郎||| / NOTE{}:Plays in open G"),
                                "FN{}:Bob"};
        QTest::newRow("UTF-16, little-endian") << encodedWithMark(book, 2, false) << cards << QStringList{};
        QTest::newRow("UTF-16, big-endian") << encodedWithMark(book, 2, true) << cards << QStringList{};
        QTest::newRow("UTF-32, little-endian") << encodedWithMark(book, 4, false) << cards << QStringList{};
        QTest::newRow("UTF-32, big-endian") << encodedWithMark(book, 4, true) << cards << QStringList{};
        // The bytes 00 D8 are the first half of a surrogate pair in little-endian order, and the B
        // after them is no second half. Skipping two bytes of the next piece removes its
        // byte-order mark, which belongs at the start only. The single x makes the length odd.
        // These are the two places reported, and the odd byte, read as a character after END, is
        // also the line outside the cards.
        QByteArray loneSurrogate = encodedWithMark("BEGIN:VCARD\nFN:A", 2, false);
        loneSurrogate += QByteArray("\x00\xd8", 2) + encodedWithMark("B\nEND:VCARD\n", 2, false).mid(2) + 'x';
        QTest::newRow("UTF-16 with a lone surrogate and an odd byte")
            << loneSurrogate << QStringList{QString::fromUtf8("FN{}:A\ufffdB")}
            << QStringList{QString::fromUtf8("The file is UTF-16 (little-endian) text; 2 places in it are not, and "
                                             "were read as \ufffd."),
                           "1 line outside the cards was skipped."};
        // 00 11 00 00 is 0x110000, the first number past the last Unicode character. Its length is
        // given because a literal with zeros would end at the first one, and the next piece loses
        // its four bytes of mark.
        QByteArray pastUnicode = encodedWithMark("BEGIN:VCARD\nFN:A", 4, true);
        pastUnicode += QByteArray("\x00\x11\x00\x00", 4) + encodedWithMark("\nEND:VCARD", 4, true).mid(4);
        QTest::newRow("UTF-32 past U+10FFFF")
            << pastUnicode << QStringList{QString::fromUtf8("FN{}:A\ufffd")}
            << QStringList{QString::fromUtf8("The file is UTF-32 (big-endian) text; 1 place in it is not, and was "
                                             "read as \ufffd.")};
    }

    void unicodeFilesWithAMark()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, warnings);
        QStringList said;
        QCOMPARE(describe(vCard::fromByteArray(text, &said)), cards);
        QCOMPARE(said, warnings);
        // The same bytes go through a file, to check that reading from disk leaves the mark and
        // the encoding to the same decoding as a text in memory.
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        QVERIFY(writeFile(path, text));
        QCOMPARE(describe(vCard::fromFile(path)), cards);
    }

    // A reading says how far it has come inside one long line too, by the
    // bytes it has read, and a stop asked for in that line is heard soon.
    void progressInsideALongLine_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("note in one line") << QByteArray("NOTE:") << QByteArray("Banjo; \\nfiddle, and guitar ");
        QTest::newRow("folded photograph") << QByteArray("PHOTO;ENCODING=b;TYPE=JPEG:")
                                           << QByteArray("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w\r\n ");
        QTest::newRow("quoted-printable soft breaks")
            << QByteArray("NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:") << QByteArray("Gr=C3=BC=C3=9Fe aus M=\r\n");
    }

    void progressInsideALongLine()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        const QByteArray start = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n" + head;
        const QByteArray text = start + piece.repeated(8 * 1024 * 1024 / piece.size()) + "x\r\nEND:VCARD\r\n";
        // The 11 bytes are END:VCARD and its CR LF, so this is where the END line begins.
        const qint64 lineEnd = text.size() - 11;
        QList<qint64> told;
        double began = threadCpuMs();
        const QList<vCard> cards = vCard::fromByteArray(text, nullptr, [&told](qint64 done, qint64) {
            told << done;
            return true;
        });
        double whole = threadCpuMs() - began;
        QCOMPARE(cards.size(), 1);
        // FN and the long property; the VERSION line is not among the properties.
        QCOMPARE(cards.first().count(), 2);
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.last(), qint64(text.size()));
        // Reports at the edges of the line do not count. Twenty reports over eight megabytes mean
        // one for about every 400 kilobytes, so a reader that reports only between lines fails
        // here.
        const int inside = int(std::count_if(told.begin(), told.end(), [&](qint64 done) {
            return done > start.size() && done < lineEnd;
        }));
        QVERIFY2(inside >= 20, qPrintable(QString("%1 reports inside the line").arg(inside)));
        // From the start of the text: the first report too comes early.
        qint64 previous = 0;
        // No step between two reports may be longer than a tenth of the text, so a progress bar
        // moves evenly and a request to stop does not wait long, whichever part of the work is
        // going on.
        for (const qint64 done : told) {
            QVERIFY2(done - previous <= text.size() / 10, qPrintable(QString("%1 after %2").arg(done).arg(previous)));
            previous = done;
        }

        // Stopped a quarter of the way (while the line is unfolded) and three
        // quarters of the way (while its value is decoded): nothing is
        // returned, and the reading ends after a small share of what the
        // whole took; it asks every few hundred kilobytes, a hundredth of
        // the whole. Both are timed in this thread's processor time, which a
        // heavy load does not stretch, and timed again until the least of
        // each are within the bound (a page fault or a cache gone cold can
        // still slow one); a reader that finishes the step it is in after
        // the stop (unfolding, or decoding) takes over a tenth of the whole.
        for (const int quarters : {1, 3}) {
            double heard = 0;
            for (int round = 0; round < 5; ++round) {
                // The first round uses the reading already timed above. Later rounds time a full
                // reading again, with a callback that does nothing, so both figures get the same
                // number of chances to be low.
                if (round > 0) {
                    began = threadCpuMs();
                    vCard::fromByteArray(text, nullptr, [](qint64, qint64) { return true; });
                    whole = std::min(whole, threadCpuMs() - began);
                }
                int askedAfterStop = 0;
                double stoppedAt = 0;
                const QList<vCard> stopped = vCard::fromByteArray(text, nullptr, [&](qint64 done, qint64 total) {
                    // The time of the stop also serves as the sign that the stop was asked for:
                    // once it is set, a further call is counted, and the check below expects none.
                    if (stoppedAt > 0) {
                        ++askedAfterStop;
                        return false;
                    }
                    // With three quarters and a text of eight megabytes the stop comes at the
                    // first report from six megabytes on. Until then the reading is allowed to go
                    // on as usual.
                    if (done < total * quarters / 4)
                        return true;
                    stoppedAt = threadCpuMs();
                    return false;
                });
                // The time runs from the refusal inside the callback to the return of
                // fromByteArray, so it covers what the reader still did after it was told to stop,
                // including the release of its memory.
                const double thisStop = threadCpuMs() - stoppedAt;
                // The first round sets the value outright, since the minimum with the starting
                // zero would remain zero and the bound would hold whatever was measured.
                heard = round == 0 ? thisStop : std::min(heard, thisStop);
                QVERIFY(stoppedAt > 0);
                QCOMPARE(stopped.size(), 0);
                QCOMPARE(askedAfterStop, 0);
                if (heard <= whole / 10)
                    break;
            }
            QVERIFY2(heard <= whole / 10, qPrintable(QString("a stop at %1/4 of the way heard after %2 ms of %3")
                                                         .arg(quarters)
                                                         .arg(heard)
                                                         .arg(whole)));
        }
    }

    void containsComparesNameAndValues()
    {
        const vCard card = doeCard();
        QVERIFY(card.contains(vCardProperty("TEL", "123")));
        // The kinds differ, work here against home and voice in the card, and the property is
        // still found: this form of contains looks at the name and the values alone. The form that
        // takes a name and parameters is the one that looks at kinds.
        QVERIFY(card.contains(vCardProperty("TEL", QStringList{"123"}, Params{kind("work")})));
        QVERIFY(card.contains(vCardProperty("tel", "123")));
        // The semicolon makes a second, empty value, so the list has two entries against the
        // card's one.
        QVERIFY(!card.contains(vCardProperty("TEL", "123;")));
        // createName takes the first name before the family name, while the card holds them as
        // Doe, John.
        QVERIFY(card.contains(vCardProperty::createName("John", "Doe", "", "", "")));
    }

    void buildsFromProperties()
    {
        vCard card;
        card.addProperty(vCardProperty("FN", "Ann"));
        card.addProperties({vCardProperty("TEL", "1"), vCardProperty("TEL", "2")});
        QCOMPARE(card.count(), 3);
        QCOMPARE(describe(card.properties()), (QStringList{"FN{}:Ann", "TEL{}:1", "TEL{}:2"}));
        // Adding to a copy must leave the card it was taken from as it was, so the count of the
        // first one is checked again.
        vCard copy = card;
        copy.addProperty(vCardProperty("NOTE", "x"));
        QCOMPARE(card.count(), 3);
    }

    void savesAndLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ann.vcf");
        // The file exists beforehand, so the save has to replace it; the comparison of the full
        // content shows whether anything of the former text is left.
        QVERIFY(writeFile(path, "an older, longer card that must be replaced entirely"));
        // Called without a version, the save writes 2.1, which the next line checks against
        // version 0.
        QVERIFY(doeCard().saveToFile(path));
        QCOMPARE(readFile(path), doeCard().toByteArray(0));
        // 2.1 writes kinds as bare words, and they read back as kinds.
        QCOMPARE(describe(vCard::fromFile(path)), QStringList{"N{}:Doe|John||| / TEL{T=HOME,T=VOICE}:123"});
    }

    void loadsFilesWithWindowsLineEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        QVERIFY(writeFile(path, "BEGIN:VCARD\r\nPHOTO:AA\r\n BB\r\nFN:Ann\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nFN:Bob\r\nEND:VCARD\r\n"));
        QCOMPARE(describe(vCard::fromFile(path)), (QStringList{"PHOTO{}:AABB / FN{}:Ann", "FN{}:Bob"}));
    }

    // What cannot be read as a file reads as no cards, and says why; a
    // named pipe nobody writes to must not hold the caller.
    void unreadableFileReadsNoCards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << "none.vcf" << "The contact file could not be opened: the file does not exist.";
        // The empty name stands for the temporary folder itself.
        QTest::newRow("folder") << "" << "The contact file could not be opened: it is a folder.";
        QTest::newRow("named pipe") << "pipe.vcf" << "The contact file could not be opened: it is not a regular file.";
    }

    void unreadableFileReadsNoCards()
    {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        // The pipe is made only for its own row. Opening a pipe to read normally waits until
        // someone opens it to write, and nobody does here, so the reader has to look at the kind
        // of file first or this test would hang.
        if (name == "pipe.vcf")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QStringList warnings;
        QCOMPARE(vCard::fromFile(path, &warnings).size(), 0);
        QCOMPARE(warnings, QStringList{warning});
        // The list of warnings may be left out, and the result is the same without it.
        QCOMPARE(vCard::fromFile(path).size(), 0);
    }

    void saveIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QString problem;
        QVERIFY(!doeCard().saveToFile(dir.filePath("no/such/folder/a.vcf"), &problem));
        QCOMPARE(problem, QString("the folder does not exist"));
        // A folder as the target has to fail too, this time without a place for the message.
        QVERIFY(!doeCard().saveToFile(dir.path()));
    }

    // The disk fills up while the card is written: the save says so and the
    // card that was there is still whole.
    void failedWriteKeepsFormerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ann.vcf");
        const QByteArray former = doeCard().toByteArray(0);
        QVERIFY(writeFile(path, former));
        // The value alone is 65536 characters, well past the 4096 given to FullDevice, so the save
        // cannot succeed part of the way and look complete.
        const vCard big({vCardProperty("NOTE", QString(64 * 1024, 'x'))});
        // The result starts as true, so the check after the block depends on what the save
        // returned.
        bool saved = true;
        QString problem;
        {
            // The block limits the life of this object to the one save, so it is gone before the
            // test reads the file back and lists the folder.
            const FullDevice full(4096);
            saved = big.saveToFile(path, &problem);
        }
        QVERIFY(!saved);
        QCOMPARE(problem, QString("the file would be larger than allowed"));
        QCOMPARE(readFile(path), former);
        // Hidden files are listed too, so a partly written file left beside the card under another
        // name would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ann.vcf"});
    }
};

// This makes the main function that runs the slots. The include after it is needed because the
// Q_OBJECT class is declared in a source file, and the code generated for it must be compiled
// together with the class.
QTEST_MAIN(tst_vCard)
#include "tst_vCard.moc"
