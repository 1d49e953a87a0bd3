/*
 * Checks the text codec, which turns a QString into big-endian UTF-16 bytes and these into Base64
 * text, and back again. Fixed pairs pin the format in both directions, round trips cover several
 * scripts, surrogate pairs and control characters, and a further set shows what decoding makes of
 * damaged input. The byte steps and the Latin-1 conversion are also tested by themselves.
 */
#include <MTools/TextCodec.h>

#include <QtTest>

class tst_TextCodec : public QObject
{
    Q_OBJECT
private slots:
    void knownForms_data();
    void knownForms();
    void roundTrip_data();
    void roundTrip();
    void lenientDecoding_data();
    void lenientDecoding();
    void utf16BeBytes();
    void latin1Bytes();
};

void tst_TextCodec::knownForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    // The bytes are 00 61 00 62 00 63, high byte first. Six bytes fill two Base64 groups, so there
    // is no padding.
    QTest::newRow("ascii") << "abc" << "AGEAYgBj";
    QTest::newRow("path and query")
        << "/apps/appscontrol/appcounter.php?appname="
        << "AC8AYQBwAHAAcwAvAGEAcABwAHMAYwBvAG4AdAByAG8AbAAvAGEAcABwAGMAbwB1AG4AdABlAHIALgBwAGgAcAA/AGEAcABwAG4AYQBtAGUAPQ==";
    QTest::newRow("cyrillic") << QString::fromUtf8("Ля") << "BBsETw==";
    // One character outside the BMP: two surrogate units, eight characters.
    QTest::newRow("treble clef") << QString::fromUtf8("\xF0\x9D\x84\x9E") << "2DTdHg==";
}

void tst_TextCodec::knownForms()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(MTools::encodeText(text), encoded);
    QCOMPARE(MTools::decodeText(encoded), text);
}

void tst_TextCodec::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "Banjo G tuning: gDGBD";
    QTest::newRow("latin-1") << QString::fromUtf8("Café crème, naïve façade");
    QTest::newRow("cyrillic") << QString::fromUtf8("Балалайка и домра");
    QTest::newRow("cjk") << QString::fromUtf8("三味線と琵琶 — 월금");
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9D\x84\x9E \xF0\x9F\x8E\xB8 \xF0\xA0\x80\x80");
    // The explicit length of 6 carries the text past the NUL, which would otherwise end it after
    // one character.
    QTest::newRow("NUL and controls") << QString::fromUtf16(u"a\0b\n\t\xFFFF", 6);
}

void tst_TextCodec::roundTrip()
{
    QFETCH(QString, text);
    const QString encoded = MTools::encodeText(text);
    QCOMPARE(MTools::decodeText(encoded), text);
    // Only Base64 characters, so no settings store alters it.
    QVERIFY(QRegularExpression("^[A-Za-z0-9+/]*={0,2}$").match(encoded).hasMatch());
    // The integer division rounds the bytes up to whole groups of three: 2 units are 4 bytes, (4 +
    // 2) / 3 = 2 groups, so 8 characters. Dividing before multiplying is what does the rounding.
    QCOMPARE(encoded.size(), (text.size() * 2 + 2) / 3 * 4);
}

void tst_TextCodec::lenientDecoding_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("noise between the characters") << "AG E*AY\ngB#j" << "abc";
    // Six characters carry 36 bits: four whole bytes, with the 4 bits left over dropped.
    QTest::newRow("missing padding") << "BBsETw" << QString::fromUtf8("Ля");
    // The = is skipped like noise and does not end the data.
    QTest::newRow("padding in the middle") << "AGE=AYgBj" << "abc";
    // An odd byte count: the last byte stands high in a unit of its own.
    QTest::newRow("odd byte count") << "AGEA" << QString::fromUtf16(u"a\0", 2);
    // One character carries 6 bits, less than a byte, so nothing comes out.
    QTest::newRow("too short for a byte") << "A" << QString();
    QTest::newRow("nothing of the alphabet") << "!!!" << QString();
    QTest::newRow("characters beyond Latin-1") << QString::fromUtf8("中文") << QString();
}

void tst_TextCodec::lenientDecoding()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QCOMPARE(MTools::decodeText(input), text);
}

void tst_TextCodec::utf16BeBytes()
{
    QCOMPARE(MTools::toUtf16Be("A"), QByteArray("\x00\x41", 2));
    QCOMPARE(MTools::toUtf16Be(QString::fromUtf8("\xF0\x9D\x84\x9E")), QByteArray("\xD8\x34\xDD\x1E", 4));
    QCOMPARE(MTools::fromUtf16Be(QByteArray("\x00\x41\x42", 3)), QString::fromUtf16(u"A\x4200", 2));
    // FE FF is not taken as a byte order mark but stays in the text as U+FEFF.
    QCOMPARE(MTools::fromUtf16Be(QByteArray("\xFE\xFF\x00\x41", 4)), QString(QChar(0xFEFF)) + "A");
    QVERIFY(MTools::fromUtf16Be(QByteArray()).isEmpty());
    QCOMPARE(MTools::toBase64Text(QByteArray("\x00\xFF", 2)), QString("AP8="));
    QCOMPARE(MTools::fromBase64Text("AP8="), QByteArray("\x00\xFF", 2));
}

void tst_TextCodec::latin1Bytes()
{
    const unsigned char bytes[] = { 0x41, 0x00, 0xE9 };
    const QString text = MTools::fromLatin1Bytes(bytes, 3);
    // The length alone decides where the text ends; the zero byte in the middle becomes a
    // character of its own.
    QCOMPARE(text.size(), 3);
    QCOMPARE(text.at(1), QChar(0));
    QCOMPARE(text.at(2), QChar(0xE9));
    QVERIFY(MTools::fromLatin1Bytes(bytes, 0).isEmpty());
    QVERIFY(MTools::fromLatin1Bytes(bytes, -4).isEmpty());
    QVERIFY(MTools::fromLatin1Bytes(nullptr, 3).isEmpty());
}

// No application object is made, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(tst_TextCodec)
#include "tst_TextCodec.moc"
