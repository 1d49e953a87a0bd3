// vCardParameter: one parameter and a parameter list as written at both
// versions, and parameter texts as read.

#include "vCardDescription.h"

#include <QtTest>


namespace {
using Params = QList<vCardParameter>;
}

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data fills the
// table for the slot named before the suffix. The test then runs once per row and takes the cells
// by column name, so a name in QFETCH must match one in addColumn.
class tst_vCardParameter : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        const vCardParameter parameter;
        QCOMPARE(parameter.type(), int(vCardParameter::Undefined));
        QCOMPARE(parameter.value(), QString());
        QVERIFY(!parameter.isValid());
        QVERIFY(vCardParameter("x", vCardParameter::Charset).isValid());
        // The numbers are fixed here because the tables below pass them bare: {"b", 1} is an
        // encoding and {"pref", 3} an undefined parameter.
        QCOMPARE(int(vCardParameter::Type), 0);
        QCOMPARE(int(vCardParameter::Encoding), 1);
        QCOMPARE(int(vCardParameter::Charset), 2);
        QCOMPARE(int(vCardParameter::Undefined), 3);
    }

    void equality()
    {
        const vCardParameter home("home", vCardParameter::Type);
        QVERIFY(home == vCardParameter("home", 0));
        // Comparison respects case although writing does not: "home" and "HOME" both come out as
        // HOME, yet they are different parameters.
        QVERIFY(home != vCardParameter("HOME", 0));
        QVERIFY(home != vCardParameter("home", vCardParameter::Undefined));
        // The two operators are checked apart, so a != that is true for everything would fail
        // here.
        QVERIFY(!(home != vCardParameter("home", 0)));
    }

    void writesOne_data()
    {
        QTest::addColumn<vCardParameter>("parameter");
        QTest::addColumn<QByteArray>("v21");
        QTest::addColumn<QByteArray>("v30");
        QTest::newRow("type") << vCardParameter("home", vCardParameter::Type) << QByteArray("HOME")
                              << QByteArray("TYPE=HOME");
        QTest::newRow("encoding") << vCardParameter("quoted-printable", vCardParameter::Encoding)
                                  << QByteArray("ENCODING=QUOTED-PRINTABLE") << QByteArray("ENCODING=QUOTED-PRINTABLE");
        QTest::newRow("charset") << vCardParameter("utf-8", vCardParameter::Charset) << QByteArray("CHARSET=UTF-8")
                                 << QByteArray("CHARSET=UTF-8");
        QTest::newRow("bare word") << vCardParameter("pref", vCardParameter::Undefined) << QByteArray("PREF")
                                   << QByteArray("PREF");
        // The CR LF pair becomes one backslash and a small n, which stays small while the text
        // around it is put in capitals.
        QTest::newRow("line break") << vCardParameter("a\r\nb", vCardParameter::Type) << QByteArray("A\\nB")
                                    << QByteArray("TYPE=A\\nB");
        // Each version's own word for base64.
        QTest::newRow("base64") << vCardParameter("b", vCardParameter::Encoding) << QByteArray("ENCODING=BASE64")
                                << QByteArray("ENCODING=b");
        QTest::newRow("base64 by its long name") << vCardParameter("base64", vCardParameter::Encoding)
                                                 << QByteArray("ENCODING=BASE64") << QByteArray("ENCODING=b");
        // A kind a 2.1 reader would not take for a kind alone keeps its name.
        QTest::newRow("kind with an equals sign") << vCardParameter("a=b", vCardParameter::Type)
                                                  << QByteArray("TYPE=A=B") << QByteArray("TYPE=A=B");
        // Written bare, this would be read back as an encoding, as the "bare words" row of
        // reads_data shows.
        QTest::newRow("kind named like an encoding") << vCardParameter("quoted-printable", vCardParameter::Type)
                                                     << QByteArray("TYPE=QUOTED-PRINTABLE")
                                                     << QByteArray("TYPE=QUOTED-PRINTABLE");
        // A bare empty piece would be lost, since reading skips those, while an empty value after
        // TYPE= is kept as a kind.
        QTest::newRow("empty kind") << vCardParameter("", vCardParameter::Type) << QByteArray("TYPE=")
                                    << QByteArray("TYPE=");
        QTest::newRow("kind with a colon") << vCardParameter("x:y", vCardParameter::Type)
                                           << QByteArray("TYPE=\"X:Y\"") << QByteArray("TYPE=\"X:Y\"");
        // A label's words are the user's: only the parameter's name changes.
        QTest::newRow("unknown parameter") << vCardParameter("label=12 Main St; Springfield", vCardParameter::Undefined)
                                           << QByteArray("LABEL=\"12 Main St; Springfield\"")
                                           << QByteArray("LABEL=\"12 Main St; Springfield\"");
    }

    void writesOne()
    {
        QFETCH(vCardParameter, parameter);
        QFETCH(QByteArray, v21);
        QFETCH(QByteArray, v30);
        QCOMPARE(parameter.toByteArray(0), v21);
        QCOMPARE(parameter.toByteArray(1), v30);
        // A version number other than 0 or 1 yields an empty array.
        QCOMPARE(parameter.toByteArray(2), QByteArray());
    }

    void writesList_data()
    {
        QTest::addColumn<Params>("parameters");
        QTest::addColumn<QByteArray>("v21");
        QTest::addColumn<QByteArray>("v30");
        QTest::newRow("none") << Params{} << QByteArray() << QByteArray();
        // At 0 each kind is a piece of its own, parted by semicolons; at 1 they share one TYPE=
        // and are parted by commas.
        QTest::newRow("kinds") << Params{{"home", 0}, {"voice", 0}} << QByteArray("HOME;VOICE")
                               << QByteArray("TYPE=HOME,VOICE");
        // Version 0 keeps the order given. Version 1 groups by type: kinds first, then undefined,
        // charset and encoding, with the given order kept inside each group. So work and home,
        // second and fifth in the list, meet in TYPE=WORK,HOME, and the leading b moves to the
        // end.
        QTest::newRow("mixed")
            << Params{{"b", 1}, {"work", 0}, {"pref", 3}, {"utf-8", 2}, {"home", 0}, {"latin1", 2}, {"x", 3}}
            << QByteArray("ENCODING=BASE64;WORK;PREF;CHARSET=UTF-8;HOME;CHARSET=LATIN1;X")
            << QByteArray("TYPE=WORK,HOME;PREF;X;CHARSET=UTF-8;CHARSET=LATIN1;ENCODING=b");
        // Without kinds, version 1 writes no empty TYPE= in front.
        QTest::newRow("no kinds") << Params{{"b", 1}, {"pref", 3}} << QByteArray("ENCODING=BASE64;PREF")
                                  << QByteArray("PREF;ENCODING=b");
        // Quoting is decided kind by kind. At 0 only the quoted kind needs TYPE= before it, and
        // HOME stays bare.
        QTest::newRow("kinds that need quotes") << Params{{"a;b", 0}, {"home", 0}}
                                                << QByteArray("TYPE=\"A;B\";HOME") << QByteArray("TYPE=\"A;B\",HOME");
    }

    void writesList()
    {
        QFETCH(Params, parameters);
        QFETCH(QByteArray, v21);
        QFETCH(QByteArray, v30);
        QCOMPARE(vCardParameter::toByteArray(parameters, 0), v21);
        QCOMPARE(vCardParameter::toByteArray(parameters, 1), v30);
        QCOMPARE(vCardParameter::toByteArray(parameters, 7), QByteArray());
    }

    // Expected parameters are given as text: T, E, C or U for type, encoding, charset or
    // undefined, an equals sign, then the value.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("kinds") << QByteArray("TYPE=home,voice") << QStringList{"T=home", "T=voice"};
        // Two commas make three kinds, the first and last empty.
        QTest::newRow("empty kinds kept") << QByteArray("type=,a,") << QStringList{"T=", "T=a", "T="};
        // Bare PREF comes back as a kind, so an undefined "pref" does not keep its type when
        // written and read again.
        QTest::newRow("keywords in any case")
            << QByteArray("Encoding=b;charSET=utf-8;PREF") << QStringList{"E=b", "C=utf-8", "T=PREF"};
        // 2.1 writes kinds as bare words; a bare encoding is an encoding.
        QTest::newRow("bare words") << QByteArray("HOME;voice;QUOTED-PRINTABLE;base64;8bit")
                                    << QStringList{"T=HOME", "T=voice", "E=QUOTED-PRINTABLE", "E=base64", "E=8bit"};
        QTest::newRow("empty pieces skipped") << QByteArray(";;HOME;;") << QStringList{"T=HOME"};
        QTest::newRow("trimmed, inner spaces kept") << QByteArray("  TYPE=a   b ;\tX ") << QStringList{"T=a   b", "T=X"};
        // The zero is appended as a char because a string literal passed to the constructor would
        // end there, and the row would not test WORK being dropped.
        QTest::newRow("stops at a zero byte") << QByteArray("HOME;") + '\0' + "WORK" << QStringList{"T=HOME"};
        // Inside quotes a semicolon or colon does not end the value, but a comma still separates
        // kinds: "work,voice" gives two. The comma rule is for TYPE, and the quotes themselves are
        // removed.
        QTest::newRow("quoted values")
            << QByteArray("TYPE=\"work,voice\";LABEL=\"12 Main St; Springfield: IL\";charset=\"utf-8\"")
            << QStringList{"T=work", "T=voice", "U=LABEL=12 Main St; Springfield: IL", "C=utf-8"};
        QTest::newRow("unknown names in upper case") << QByteArray("x-service-type=Skype;pref=1;value=uri")
                                                     << QStringList{"U=X-SERVICE-TYPE=Skype", "U=PREF=1", "U=VALUE=uri"};
        // A keyword counts only as the whole name, so TYPEWRITER is not cut after TYPE and
        // CHARSETS is an unknown name.
        QTest::newRow("keyword, not a prefix") << QByteArray("TYPEWRITER;CHARSETS=x")
                                               << QStringList{"T=TYPEWRITER", "U=CHARSETS=x"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }

    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, parameters);
        QStringList read;
        // Turning the result into a string list lets one comparison cover number, order, type and
        // value.
        for (const vCardParameter& parameter : vCardParameter::fromByteArray(text))
            read << describe(parameter);
        QCOMPARE(read, parameters);
    }
};

// The moc include has to follow the class, because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
QTEST_MAIN(tst_vCardParameter)
#include "tst_vCardParameter.moc"
