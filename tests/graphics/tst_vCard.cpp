// vCard: reading cards from text, writing them at both versions, matching
// properties, and saving to and loading from files.

#include "vCardDescription.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>


namespace {

using Params = QList<vCardParameter>;

vCardParameter kind(const QString& value)
{
    return vCardParameter(value, vCardParameter::Type);
}

vCard doeCard()
{
    return vCard({vCardProperty("N", QStringList{"Doe", "John", "", "", ""}),
                  vCardProperty("TEL", QStringList{"123"}, Params{kind("home"), kind("voice")})});
}

const QString Injection = "x\nEND:VCARD\nBEGIN:VCARD\nFN:Other";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Lets no file of this process grow beyond `bytes` while it lives, so that
// a write fails after its file was opened, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old {};
    void (*m_handler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class tst_vCard : public QObject
{
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("3.0 card")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nTEL;TYPE=home,voice:123\nEND:VCARD")
            << QStringList{"N{}:Doe|John||| / TEL{T=home,T=voice}:123"};
        QTest::newRow("2.1 parameters")
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                          "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Main St 1\n"
                          "TEL;type=WORK;pref:1\nEND:VCARD")
            << QStringList{"ADR{U=HOME,C=UTF-8,E=QUOTED-PRINTABLE}:||Main St 1 / TEL{T=WORK,U=pref}:1"};
        QTest::newRow("colon in the value") << QByteArray("BEGIN:VCARD\nNOTE:at 10:30\nEND:VCARD")
                                            << QStringList{"NOTE{}:at 10:30"};
        QTest::newRow("group prefixes")
            << QByteArray("BEGIN:VCARD\nitem1.TEL:123\nITEM22.EMAIL:a@example.org\nitem.TEL:456\n"
                          "itemx.URL:u\nEND:VCARD")
            << QStringList{"TEL{}:123 / EMAIL{}:a@example.org / item.TEL{}:456 / itemx.URL{}:u"};
        QTest::newRow("two cards")
            << QByteArray("BEGIN:VCARD\nFN:Ann\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:Bob\nEND:VCARD")
            << QStringList{"FN{}:Ann / TEL{}:1", "FN{}:Bob"};
        QTest::newRow("folded photo")
            << QByteArray("BEGIN:VCARD\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\n BBBB\n   CC   DD  \nTEL:1\nEND:VCARD")
            << QStringList{"PHOTO{E=b,T=JPEG}:AAAABBBBCC DD / TEL{}:1"};
        QTest::newRow("photo folded until the end")
            << QByteArray("BEGIN:VCARD\nPHOTO:AA\n BB\nEND:VCARD") << QStringList{"PHOTO{}:AABB"};
        // A run still open when the text ends is not joined, so a folded
        // END line then still closes the card; a final line feed closes the
        // run, and the END line becomes part of the photograph.
        QTest::newRow("photo run open at the end")
            << QByteArray("BEGIN:VCARD\nFN:A\nPHOTO:x\n END:VCARD") << QStringList{"FN{}:A / PHOTO{}:x"};
        QTest::newRow("photo run closed by the last line feed")
            << QByteArray("BEGIN:VCARD\nFN:A\nPHOTO:x\n END:VCARD\n") << QStringList{};
        QTest::newRow("two photos in a row")
            << QByteArray("BEGIN:VCARD\nPHOTO:A\n B\nPHOTO:C\n D\nEND:VCARD")
            << QStringList{"PHOTO{}:AB / PHOTO{}:CD"};
        QTest::newRow("other folded lines stay apart")
            << QByteArray("BEGIN:VCARD\nNOTE:first\n second\n X-A:b\nEND:VCARD")
            << QStringList{"NOTE{}:first / X-A{}:b"};
        QTest::newRow("collapsed spaces")
            << QByteArray("  BEGIN:VCARD \nFN:John    Q.\t\tPublic  \n\tEND:VCARD  ")
            << QStringList{"FN{}:John Q. Public"};
        QTest::newRow("line ends CR LF") << QByteArray("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n")
                                         << QStringList{"FN{}:Ann"};
        QTest::newRow("no END line") << QByteArray("BEGIN:VCARD\nFN:Ann\nTEL:1") << QStringList{};
        QTest::newRow("second BEGIN inside a card")
            << QByteArray("BEGIN:VCARD\nFN:Ann\nBEGIN:VCARD\nFN:Bob\nEND:VCARD")
            << QStringList{"FN{}:Ann / FN{}:Bob"};
        QTest::newRow("lines outside cards") << QByteArray("FN:Zed\nBEGIN:VCARD\nFN:Ann\nEND:VCARD\nFN:Zoe")
                                             << QStringList{"FN{}:Ann"};
        QTest::newRow("boundaries are case-sensitive")
            << QByteArray("begin:vcard\nFN:Ann\nend:vcard") << QStringList{};
        QTest::newRow("zero byte ends its line")
            << QByteArray("BEGIN:VCARD\nNOTE:ab") + '\0' + "cd\nFN:Ann\nEND:VCARD"
            << QStringList{"NOTE{}:ab / FN{}:Ann"};
        QTest::newRow("lines without colon") << QByteArray("BEGIN:VCARD\njunk\n\nFN:Ann\nEND:VCARD")
                                             << QStringList{"FN{}:Ann"};
        QTest::newRow("UTF-8") << QByteArray("BEGIN:VCARD\nFN:Zoë Ørsted\nEND:VCARD")
                               << QStringList{QString::fromUtf8("FN{}:Zoë Ørsted")};
        QTest::newRow("empty text") << QByteArray() << QStringList{};
    }

    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, cards);
        QCOMPARE(describe(vCard::fromByteArray(text)), cards);
    }

    void writes_data()
    {
        QTest::addColumn<vCard>("card");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("3.0") << doeCard() << 1
                             << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nTEL;TYPE=HOME,VOICE:123\nEND:VCARD");
        QTest::newRow("2.1") << doeCard() << 0
                             << QByteArray("BEGIN:VCARD\nVERSION:2.1\nN:Doe;John;;;\nTEL;HOME;VOICE:123\nEND:VCARD");
        QTest::newRow("unknown version") << doeCard() << 2 << QByteArray();
        QTest::newRow("empty card") << vCard() << 0 << QByteArray("BEGIN:VCARD\nVERSION:2.1\nEND:VCARD");
        QTest::newRow("values as held")
            << vCard({vCardProperty("note", QStringList{"a;b, c", "Mixed Case"})}) << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nNOTE:a;b, c;Mixed Case\nEND:VCARD");
        const vCard injection({vCardProperty("NOTE", Injection), vCardProperty("FN", "Ann")});
        for (int version : {0, 1})
            QTest::newRow(qPrintable(QString("injected lines, version %1").arg(version)))
                << injection << version
                << QByteArray("BEGIN:VCARD\nVERSION:") + (version ? "3.0" : "2.1")
                       + "\nNOTE:x\\nEND:VCARD\\nBEGIN:VCARD\\nFN:Other\nFN:Ann\nEND:VCARD";
        QTest::newRow("every kind of line break")
            << vCard({vCardProperty("NOTE", "a\r\nb\rc\nd\n\re")}) << 0
            << QByteArray("BEGIN:VCARD\nVERSION:2.1\nNOTE:a\\nb\\nc\\nd\\n\\ne\nEND:VCARD");
        QTest::newRow("line breaks in names and parameters")
            << vCard({vCardProperty("x-a\nb", QStringList{"1"}, Params{kind("home\nx"), {"pre\rf", 3}})}) << 1
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nX-A\\nB;TYPE=HOME\\nX;PRE\\nF:1\nEND:VCARD");
        QTest::newRow("card boundaries by name")
            << vCard({vCardProperty("end", "VCARD"), vCardProperty(" Begin ", "VCARD"),
                      vCardProperty("item1.END", "VCARD"), vCardProperty("END", "x", Params{kind("a")}),
                      vCardProperty("ENDING", "VCARD"), vCardProperty("item.END", "VCARD")})
            << 0 << QByteArray("BEGIN:VCARD\nVERSION:2.1\nENDING:VCARD\nITEM.END:VCARD\nEND:VCARD");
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
        vCard card;
        card.addProperty(vCardProperty("NOTE", Injection));
        card.addProperty(vCardProperty("item1.end", "VCARD"));
        card.addProperty(vCardProperty("X-NEXT", QStringList{"a\r\nBEGIN:VCARD"}, Params{kind("b\nEND")}));
        for (int version : {0, 1}) {
            const QList<vCard> read = vCard::fromByteArray(card.toByteArray(version));
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().count(), 2);
            QCOMPARE(read.first().property("NOTE").value(), QString("x\\nEND:VCARD\\nBEGIN:VCARD\\nFN:Other"));
            QCOMPARE(read.first().property("X-NEXT").value(), QString("a\\nBEGIN:VCARD"));
            QCOMPARE(read.first().property("X-NEXT").params().first().value(), QString("B\\nEND"));
        }
    }

    void roundTrip()
    {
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

    void isValid_data()
    {
        QTest::addColumn<vCard>("card");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no properties") << vCard() << false;
        QTest::newRow("one empty value") << vCard::fromByteArray("BEGIN:VCARD\nNOTE:\nEND:VCARD").first() << true;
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
        QTest::newRow("one of two kinds") << "TEL" << Params{kind("HOME")} << false << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("one of two kinds, strict") << "TEL" << Params{kind("HOME")} << true << "";
        QTest::newRow("the only kind, strict") << "TEL" << Params{kind("WORK")} << true << "TEL{T=WORK}:3";
        QTest::newRow("both kinds, strict") << "TEL" << Params{kind("HOME"), kind("VOICE")} << true
                                            << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("both kinds reversed, strict") << "TEL" << Params{kind("VOICE"), kind("HOME")} << true << "";
        QTest::newRow("both kinds reversed") << "TEL" << Params{kind("VOICE"), kind("HOME")} << false
                                             << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("no parameters matches the first") << "TEL" << Params{} << false << "TEL{T=HOME,T=VOICE}:1";
        QTest::newRow("no parameters, strict") << "TEL" << Params{} << true << "TEL{}:2";
        QTest::newRow("kind is not a bare word") << "TEL" << Params{{"HOME", vCardParameter::Undefined}} << false
                                                 << "";
        QTest::newRow("names are case-sensitive") << "tel" << Params{} << false << "";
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
        QCOMPARE(property.name().isEmpty() ? QString() : describe(property), found);
        QCOMPARE(card.contains(name, params, strict), !found.isEmpty());
    }

    void containsComparesNameAndValues()
    {
        const vCard card = doeCard();
        QVERIFY(card.contains(vCardProperty("TEL", "123")));
        QVERIFY(card.contains(vCardProperty("TEL", QStringList{"123"}, Params{kind("work")})));
        QVERIFY(!card.contains(vCardProperty("tel", "123")));
        QVERIFY(!card.contains(vCardProperty("TEL", "123;")));
        QVERIFY(card.contains(vCardProperty::createName("John", "Doe", "", "", "")));
    }

    void buildsFromProperties()
    {
        vCard card;
        card.addProperty(vCardProperty("FN", "Ann"));
        card.addProperties({vCardProperty("TEL", "1"), vCardProperty("TEL", "2")});
        QCOMPARE(card.count(), 3);
        QCOMPARE(describe(card.properties()), (QStringList{"FN{}:Ann", "TEL{}:1", "TEL{}:2"}));
        vCard copy = card;
        copy.addProperty(vCardProperty("NOTE", "x"));
        QCOMPARE(card.count(), 3);
    }

    void savesAndLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ann.vcf");
        QVERIFY(writeFile(path, "an older, longer card that must be replaced entirely"));
        QVERIFY(doeCard().saveToFile(path));
        QCOMPARE(readFile(path), doeCard().toByteArray(0));
        // 2.1 writes kinds as bare words, and so they read back.
        QCOMPARE(describe(vCard::fromFile(path)), QStringList{"N{}:Doe|John||| / TEL{U=HOME,U=VOICE}:123"});
    }

    void loadsFilesWithWindowsLineEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        QVERIFY(writeFile(path, "BEGIN:VCARD\r\nPHOTO:AA\r\n BB\r\nFN:Ann\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nFN:Bob\r\nEND:VCARD\r\n"));
        QCOMPARE(describe(vCard::fromFile(path)), (QStringList{"PHOTO{}:AABB / FN{}:Ann", "FN{}:Bob"}));
    }

    void missingFileReadsNoCards()
    {
        QTemporaryDir dir;
        QCOMPARE(vCard::fromFile(dir.filePath("none.vcf")).size(), 0);
        QCOMPARE(vCard::fromFile(dir.path()).size(), 0);
    }

    void saveIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QVERIFY(!doeCard().saveToFile(dir.filePath("no/such/folder/a.vcf")));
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
        const vCard big({vCardProperty("NOTE", QString(64 * 1024, 'x'))});
        bool saved = true;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            saved = big.saveToFile(path);
        }
        QVERIFY(!saved);
        QCOMPARE(readFile(path), former);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ann.vcf"});
    }
};

QTEST_MAIN(tst_vCard)
#include "tst_vCard.moc"
