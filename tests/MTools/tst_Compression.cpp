/*
 * Compresses byte arrays with compressZlib and checks the result two ways: against one stream
 * fixed byte for byte, and by inflating it again with Qt. Empty input must give empty output,
 * without even a header.
 */
#include <MTools/Compression.h>

#include <QtTest>

namespace {

// qUncompress wants the big-endian length in front of the stream.
QByteArray inflate(const QByteArray& stream, int size)
{
    // A size of 70000 is 0x00011170, so the four bytes become 00 01 11 70.
    QByteArray framed(4, '\0');
    framed[0] = char(size >> 24);
    framed[1] = char(size >> 16);
    framed[2] = char(size >> 8);
    framed[3] = char(size);
    return qUncompress(framed + stream);
}

} // namespace

class tst_Compression : public QObject
{
    Q_OBJECT
private slots:
    void knownStream();
    void emptyGivesEmpty();
    void roundTrip_data();
    void roundTrip();
};

void tst_Compression::knownStream()
{
    // The last four bytes, 02 4d 01 27, are the Adler-32 checksum of "abc".
    QCOMPARE(MTools::compressZlib("abc").toHex(' '), QByteArray("78 da 4b 4c 4a 06 00 02 4d 01 27"));
}

void tst_Compression::emptyGivesEmpty()
{
    QVERIFY(MTools::compressZlib(QByteArray()).isEmpty());
}

void tst_Compression::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("one byte") << QByteArray("x");
    // The length is given because the literal holds zero bytes, and the first would end it.
    QTest::newRow("binary") << QByteArray("\x00\xFF\x00\x7F\x80", 5);
    QByteArray repetitive;
    for (int i = 0; i < 5000; ++i)
        repetitive += "G C D G ";
    QTest::newRow("repetitive") << repetitive;
    QByteArray noisy(70000, '\0');
    quint32 state = 12345;
    for (char& c : noisy) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    QTest::newRow("noisy") << noisy;
}

void tst_Compression::roundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray stream = MTools::compressZlib(data);
    QCOMPARE(quint8(stream.at(0)), quint8(0x78));
    QCOMPARE(quint8(stream.at(1)), quint8(0xDA));
    QCOMPARE(inflate(stream, data.size()), data);
}

QTEST_APPLESS_MAIN(tst_Compression)
#include "tst_Compression.moc"
