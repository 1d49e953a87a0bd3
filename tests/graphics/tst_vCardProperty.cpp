// vCardProperty: the factories, the property line at both versions, the
// constructors' value and parameter texts, validity and equality, and
// reading properties from text.

#include "vCardDescription.h"

#include <QDateTime>
#include <QtTest>


namespace {

using Params = QList<vCardParameter>;

// The kinds are interleaved and in lower case: 2.1 writes them in this order while 3.0 regroups
// them, so the two mixed rows below can tell the layouts apart. Reordering the list changes both
// expected lines.
const Params Mixed{{"pref", vCardParameter::Undefined}, {"home", vCardParameter::Type},
                   {"b", vCardParameter::Encoding}, {"utf-8", vCardParameter::Charset},
                   {"work", vCardParameter::Type}, {"x-own", vCardParameter::Undefined}};

} // namespace

// QtTest runs a slot that has a matching _data slot once per row of that table, and value() or
// equality(), which have none, just once. Columns are fetched by name and type, so a change to one
// must be made in both slots.
class tst_vCardProperty : public QObject
{
    Q_OBJECT
private slots:
    // The version is an index: 0 writes 2.1 and 1 writes 3.0.
    void writesLine_data()
    {
        QTest::addColumn<vCardProperty>("property");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("name")
            << vCardProperty::createName("John", "Doe", "", "", "") << 0 << QByteArray("N:Doe;John;;;");
        QTest::newRow("full name") << vCardProperty::createName("Ann", "Lee", "May", "Dr.", "PhD") << 1
                                   << QByteArray("N:Lee;Ann;May;Dr.;PhD");
        QTest::newRow("address")
            << vCardProperty::createAddress("Main St 1", "Springfield", "IL", "62701", "USA", "PO Box 5", "Apt 2")
            << 0 << QByteArray("ADR:PO Box 5;Apt 2;Main St 1;Springfield;IL;62701;USA");
        QTest::newRow("organization")
            << vCardProperty::createOrganization("Halvory", {"Sound", "Tools"}) << 0
            << QByteArray("ORG:Halvory;Sound;Tools");
        QTest::newRow("organization without units")
            << vCardProperty::createOrganization("Halvory", {}) << 0 << QByteArray("ORG:Halvory");
        QTest::newRow("birthday") << vCardProperty::createBirthday(QDate(1980, 2, 29)) << 0
                                  << QByteArray("BDAY:1980-02-29");
        // The time is written as held, whatever its zone.
        QTest::newRow("birth time")
            << vCardProperty::createBirthday(QDateTime(QDate(1980, 2, 29), QTime(13, 5, 9), Qt::OffsetFromUTC, 3600))
            << 0 << QByteArray("BDAY:1980-02-29T13:05:09Z");
        // Six significant digits survive, not a fixed number of decimals: 48.137154 becomes
        // 48.1372, and in the next row -151.2093 becomes -151.209.
        QTest::newRow("position") << vCardProperty::createGeoPosition(48.137154, 11.575382) << 0
                                  << QByteArray("GEO:48.1372;11.5754");
        QTest::newRow("southern, western position") << vCardProperty::createGeoPosition(-33.8688, -151.2093) << 1
                                                    << QByteArray("GEO:-33.8688;-151.209");
        QTest::newRow("factory with parameters")
            << vCardProperty::createName("Zoë", "Ørsted", "", "", "", {{"utf-8", vCardParameter::Charset}}) << 0
            << QString::fromUtf8("N;CHARSET=UTF-8:Ørsted;Zoë;;;").toUtf8();
        QTest::newRow("mixed parameters, 2.1")
            << vCardProperty("tel", "123", Mixed) << 0 << QByteArray("TEL;PREF;HOME;ENCODING=BASE64;CHARSET=UTF-8;WORK;X-OWN:123");
        // Kinds share one TYPE= at the front, unknown parameters follow in their own order, and
        // the encoding comes last although it was held before the character set. The b that 2.1
        // spells BASE64 stays b here.
        QTest::newRow("mixed parameters, 3.0")
            << vCardProperty("tel", "123", Mixed) << 1 << QByteArray("TEL;TYPE=HOME,WORK;PREF;X-OWN;CHARSET=UTF-8;ENCODING=b:123");
        // Names are ASCII: other letters keep their case (and their length).
        // 8-bit text at 2.1 names its character set, which a reader would
        // otherwise guess.
        QTest::newRow("name upper-cased, value not") << vCardProperty("x-straße", "Straße") << 0
                                                     << QString::fromUtf8("X-STRAßE;CHARSET=UTF-8:Straße").toUtf8();
        QTest::newRow("name upper-cased, value not, 3.0") << vCardProperty("x-straße", "Straße") << 1
                                                          << QString::fromUtf8("X-STRAßE:Straße").toUtf8();
        QTest::newRow("no parameter text") << vCardProperty("NOTE", "", Params{{"", vCardParameter::Undefined}}) << 0
                                           << QByteArray("NOTE:");
        // A version that isn't known gives no bytes. A null and an empty QByteArray compare equal,
        // so these two rows don't tell them apart; the negative one catches a check of the upper
        // bound alone.
        QTest::newRow("unknown version") << vCardProperty("NOTE", "x") << 5 << QByteArray();
        QTest::newRow("negative version") << vCardProperty("NOTE", "x") << -1 << QByteArray();
    }

    void writesLine()
    {
        QFETCH(vCardProperty, property);
        QFETCH(int, version);
        QFETCH(QByteArray, line);
        QCOMPARE(property.toByteArray(version), line);
    }

    // Value text is split at semicolons, a value list is taken as it is. In the first row ;Ann;;
    // becomes four values, three of them empty.
    void constructors_data()
    {
        QTest::addColumn<vCardProperty>("property");
        QTest::addColumn<QString>("description");
        QTest::newRow("value text split, empties kept") << vCardProperty("N", ";Ann;;") << "N{}:|Ann||";
        // The description looks the same for one empty value and for none; isValid_data() tells
        // the two apart.
        QTest::newRow("empty value text") << vCardProperty("NOTE", "") << "NOTE{}:";
        QTest::newRow("parameter text")
            << vCardProperty("TEL", "1", QString("TYPE=home,cell;pref;ENCODING=8bit")) << "TEL{T=home,T=cell,T=pref,E=8bit}:1";
        QTest::newRow("values with parameter text")
            << vCardProperty("ORG", QStringList{"A;B", "C"}, QString("CHARSET=utf-8")) << "ORG{C=utf-8}:A;B|C";
        QTest::newRow("empty") << vCardProperty() << "{}:";
    }

    void constructors()
    {
        QFETCH(vCardProperty, property);
        QFETCH(QString, description);
        QCOMPARE(describe(property), description);
    }

    void value()
    {
        QCOMPARE(vCardProperty("N", QStringList{"Doe", "", "Ann"}).value(), QString("Doe;;Ann"));
        QCOMPARE(vCardProperty("N", ";x;").value(), QString(";x;"));
    }

    void isValid_data()
    {
        QTest::addColumn<vCardProperty>("property");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty value") << vCardProperty("NOTE", "") << true;
        QTest::newRow("no values") << vCardProperty("NOTE", QStringList()) << false;
        QTest::newRow("no name") << vCardProperty("", "x") << false;
        QTest::newRow("default") << vCardProperty() << false;
        // The good parameter comes first, so a check of that one alone would miss the empty one.
        // The plain 0 is Type, the 1 below is Encoding.
        QTest::newRow("empty parameter") << vCardProperty("TEL", "1", Params{{"home", 0}, {"", 0}}) << false;
        QTest::newRow("parameters") << vCardProperty("TEL", "1", Params{{"home", 0}, {"b", 1}}) << true;
    }

    void isValid()
    {
        QFETCH(vCardProperty, property);
        QFETCH(bool, valid);
        QCOMPARE(property.isValid(), valid);
    }

    // Equality rests on name and values; parameters are ignored, so equal properties may still be
    // written as different lines.
    void equality()
    {
        const vCardProperty home("TEL", "1", Params{{"home", vCardParameter::Type}});
        QVERIFY(home == vCardProperty("TEL", "1", Params{{"work", vCardParameter::Type}}));
        QVERIFY(home == vCardProperty("TEL", "1"));
        // Names are read without regard to case; values are text.
        QVERIFY(home == vCardProperty("tel", "1"));
        QVERIFY(vCardProperty("NOTE", "a") != vCardProperty("note", "A"));
        QVERIFY(home != vCardProperty("TEL", "1;"));
        QVERIFY(home != vCardProperty("TEL", "2"));
        // Calls != on equal properties, which the == checks above don't reach.
        QVERIFY(!(home != vCardProperty("TEL", QStringList{"1"})));
    }

    void readsText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("lines")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nTEL;TYPE=home:1\nno colon\nNOTE:a:b\nEND:VCARD")
            << QStringList{"TEL{T=home}:1", "NOTE{}:a:b"};
        // The name is trimmed and upper-cased; the value keeps its spaces.
        QTest::newRow("spaces in the value kept") << QByteArray(" fn : Ann  Lee \r") << QStringList{"FN{}: Ann  Lee "};
        // The version line in force decides how a fold is undone. At 3.0 the line break and one
        // blank go, so two blanks leave one; at 2.1 only the break goes, so the single blank
        // stays.
        QTest::newRow("folded lines joined")
            << QByteArray("VERSION:3.0\nNOTE:a\r\n  b\nTEL:1\nVERSION:2.1\nNOTE:c\n d")
            << QStringList{"NOTE{}:a b", "TEL{}:1", "NOTE{}:c d"};
        // Quotes hide the colon and are then removed. LABEL is no known parameter name, so name
        // and text stay together as one Undefined value.
        QTest::newRow("colon in a quoted parameter")
            << QByteArray("ADR;LABEL=\"Main St: 1\":;;Main St") << QStringList{"ADR{U=LABEL=Main St: 1}:||Main St"};
        // Without a closing quote the first colon splits the line after all, so the value isn't
        // lost.
        QTest::newRow("quote never closed") << QByteArray("NOTE;X=\"a:b") << QStringList{"NOTE{U=X=a}:b"};
        QTest::newRow("group prefixes") << QByteArray("Item1.item2.tel:1\nitem.x:2\nitem3. item4. fn:3")
                                        << QStringList{"TEL{}:1", "ITEM.X{}:2", "FN{}:3"};
        // The zero byte is added as a char, since a literal passed to QByteArray would end at it
        // and TEL:1 would never reach the reader.
        QTest::newRow("stops at a zero byte") << QByteArray("FN:Ann\n") + '\0' + "TEL:1" << QStringList{"FN{}:Ann"};
        // The reader returns this property although isValid() is false for one without a name.
        QTest::newRow("empty name") << QByteArray(":x") << QStringList{"{}:x"};
        QTest::newRow("version line in any case") << QByteArray("version:2.1") << QStringList{};
    }

    void readsText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, properties);
        QCOMPARE(describe(vCardProperty::fromByteArray(text)), properties);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below for its
// meta-object to be linked.
QTEST_MAIN(tst_vCardProperty)
#include "tst_vCardProperty.moc"
