/*
 * Checks the bit vector class by writing vectors as strings of binary digits, highest position
 * first, and comparing them after each operation. Data-driven tests take their rows from a
 * matching _data slot, build a vector, apply one operation and compare both the digits and the
 * returned value. The string helpers themselves go through setBit() and print(stream), so an error
 * in either of those shows up in many tests at once. Messages for rejected arguments are checked
 * by swapping the buffer of std::cerr while the call runs.
 */
#include <MTools/Bits.h>

#include <QtTest>

#include <iostream>
#include <sstream>
#include <string>

using MTools::Bits;

namespace {

// Bits from position count - 1 down to 0, as print(stream) shows them.
QByteArray digits(const Bits& b)
{
    std::ostringstream out;
    b.print(out);
    return QByteArray::fromStdString(out.str());
}

// Inverse of digits(): the first character lands at the highest position, so "100" sets bit 2 of a
// 3-bit vector. A character other than '1' gives a 0 bit, and an empty string gives an empty
// vector.
Bits fromDigits(const QByteArray& highToLow)
{
    Bits b(highToLow.size());
    for (int i = 0; i < highToLow.size(); ++i)
        b.setBit(unsigned(highToLow.size() - 1 - i), highToLow[i] == '1');
    return b;
}

// Runs f with standard error captured.
template <typename F>
QByteArray errorOutput(F f)
{
    std::ostringstream captured;
    std::streambuf* standard = std::cerr.rdbuf(captured.rdbuf());
    f();
    // The original buffer has to go back before `captured` is destroyed, or std::cerr would be
    // left pointing at a buffer that no longer exists.
    std::cerr.rdbuf(standard);
    return QByteArray::fromStdString(captured.str());
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data runs first and
// supplies the rows for the slot it is named after. A new data-driven test therefore needs both
// names to match.
class tst_Bits : public QObject
{
    Q_OBJECT

private slots:
    void byteCount_data();
    void byteCount();
    void singleBitsAndRange();
    void codeOfFive();
    void codes_data();
    void codes();
    void codeOutOfRange_data();
    void codeOutOfRange();
    void shortVectorsReadMissingBytesAsZero_data();
    void shortVectorsReadMissingBytesAsZero();
    void invertFlipsPadding();
    void moves_data();
    void moves();
    void dropAndAppend();
    void combine();
    void copiesAreIndependent();
};

void tst_Bits::byteCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bytes");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    // Sizes round up to whole bytes: 10 bits need 2 bytes, with 6 bits of padding, while 16 fill 2
    // exactly and 17 start a third.
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("16") << 16 << 2;
    QTest::newRow("17") << 17 << 3;
}

void tst_Bits::byteCount()
{
    QFETCH(int, count);
    QFETCH(int, bytes);
    const Bits b(count);
    QCOMPARE(b.size(), count);
    QCOMPARE(b.byteSize(), bytes);
    // A new vector must start with every bit at 0, which other tests here rely on when they set
    // only some positions.
    QCOMPARE(digits(b), QByteArray(count, '0'));
}

void tst_Bits::singleBitsAndRange()
{
    Bits b(10);
    b.setBit(9, 1);
    b.setBit(0, 7); // any non-zero value sets
    QCOMPARE(b.getBit(9), 1);
    QCOMPARE(b.getBit(0), 1);
    QCOMPARE(b.getBit(1), 0);
    // Reading past the end gives -1, which cannot be confused with a bit value. Writing past the
    // end prints a message and leaves the vector as it was.
    QCOMPARE(b.getBit(10), -1);
    const QByteArray error = errorOutput([&] { b.setBit(10, 1); });
    QCOMPARE(error, QByteArray("Bits::setBit(int,int) Position is out of range\n"));
    QCOMPARE(digits(b), QByteArray("1000000001"));
    b.setBit(0, 0);
    QCOMPARE(b.getBit(0), 0);

    // Byte 0 holds positions 0 to 7 and byte 1 starts at position 8: 0x05 sets bits 0 and 2, and
    // 0x02 sets bit 9.
    const unsigned char source[] = { 0x05, 0x02 };
    b.setData(source);
    QCOMPARE(digits(b), QByteArray("1000000101"));
}

void tst_Bits::codeOfFive()
{
    Bits b(32);
    b.setCode(5);
    QCOMPARE(b.getCode(3), 5);
    QCOMPARE(b.getCode(32), 5);
    QCOMPARE(b.toInt(), 5);
    QCOMPARE(digits(b), QByteArray(29, '0') + "101");

    // print() without a stream writes to std::cout in the opposite order, lowest position first,
    // and ends the line; print(stream) does neither.
    std::ostringstream out;
    std::streambuf* standard = std::cout.rdbuf(out.rdbuf());
    b.print();
    std::cout.rdbuf(standard);
    QCOMPARE(QByteArray::fromStdString(out.str()), "101" + QByteArray(29, '0') + "\n");
}

void tst_Bits::codes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<unsigned>("n");
    QTest::addColumn<int>("code");

    QTest::newRow("-1 all 32 bits") << 32 << -1 << 32u << -1;
    // A partial code is not sign-extended: the low 8 bits of -1 read as 255.
    QTest::newRow("-1 low 8 bits unsigned") << 32 << -1 << 8u << 255;
    QTest::newRow("0x12345678 low 16") << 32 << 0x12345678 << 16u << 0x5678;
    // 20 bits end in the middle of the third byte, so just its low half may count: 0x34
    // contributes 4.
    QTest::newRow("0x12345678 low 20") << 32 << 0x12345678 << 20u << 0x45678;
    QTest::newRow("1 bit") << 32 << 3 << 1u << 1;
    QTest::newRow("min int") << 32 << int(0x80000000u) << 32u << int(0x80000000u);
    // A vector longer than 32 bits: setCode writes the low 32, the rest
    // stays 0, and codes of 33 to 39 bits keep to the 32 the result holds.
    QTest::newRow("40-bit vector, 39 bits") << 40 << 0x7fffffff << 39u << 0x7fffffff;
    QTest::newRow("40-bit vector, 33 bits of -1") << 40 << -1 << 33u << -1;
}

void tst_Bits::codes()
{
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(unsigned, n);
    QFETCH(int, code);
    Bits b(count);
    b.setCode(value);
    QCOMPARE(b.getCode(n), code);
}

void tst_Bits::codeOutOfRange_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<unsigned>("n");
    QTest::newRow("0 bits") << 32 << 0u;
    // Here the vector is long enough, so the width of 40 alone is what gets refused; the next row
    // is refused for exceeding the vector's length.
    QTest::newRow("40 bits") << 48 << 40u;
    QTest::newRow("more than the vector") << 8 << 9u;
}

void tst_Bits::codeOutOfRange()
{
    QFETCH(int, count);
    QFETCH(unsigned, n);
    Bits b(count);
    // With every bit set, a 0 result can't come from the stored bits, and starting `result` at -1
    // shows that getCode() really returned 0.
    b.invert();
    int result = -1;
    const QByteArray error = errorOutput([&] { result = b.getCode(n); });
    QCOMPARE(result, 0);
    QCOMPARE(error, QByteArray("Bits::getCode(int) Out Of Range\n"));
}

void tst_Bits::shortVectorsReadMissingBytesAsZero_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("toInt");
    QTest::newRow("0 bits") << 0 << 0;
    // invert() flips whole bytes and toInt() reads whole bytes, so one bit yields 0xff rather than
    // 1. From 25 bits on, four bytes are present and the result is -1.
    QTest::newRow("1 bit") << 1 << 0xff;
    QTest::newRow("9 bits") << 9 << 0xffff;
    QTest::newRow("24 bits") << 24 << 0xffffff;
    QTest::newRow("25 bits") << 25 << -1;
}

void tst_Bits::shortVectorsReadMissingBytesAsZero()
{
    QFETCH(int, count);
    QFETCH(int, toInt);
    Bits b(count);
    b.invert();
    QCOMPARE(b.toInt(), toInt);
    // setCode on a short vector reports each position it cannot hold.
    Bits shortOne(count);
    const QByteArray error = errorOutput([&] { shortOne.setCode(-1); });
    // One line per missing position: 9 bits give 23 messages, and an empty vector gives 32.
    QCOMPARE(error.count('\n'), 32 - qMin(count, 32));
    // An empty vector is left out because getCode(0) is itself out of range.
    if (count > 0)
        QCOMPARE(shortOne.getCode(unsigned(count)), int((1ll << count) - 1));
}

void tst_Bits::invertFlipsPadding()
{
    Bits b(28);
    b.invert();
    QCOMPARE(b.toInt(), -1);
    // getCode() stops at the requested width, so the 4 flipped padding bits that toInt() sees do
    // not reach it.
    QCOMPARE(b.getCode(28), 0x0fffffff);
}

void tst_Bits::moves_data()
{
    QTest::addColumn<QByteArray>("before"); // high to low
    QTest::addColumn<int>("operation");     // 0 rotateDown, 1 shiftDown, 2 rotateUp, 3 shiftUp
    QTest::addColumn<unsigned>("k");
    QTest::addColumn<QByteArray>("after");
    // The value of the last bit moved past the end, or 0 when nothing moved or a shift went beyond
    // the length.
    QTest::addColumn<int>("result");

    QTest::newRow("rotate down 1 of bit 0") << QByteArray("00000001") << 0 << 1u << QByteArray("10000000") << 1;
    QTest::newRow("shift down 1 of bit 0") << QByteArray("00000001") << 1 << 1u << QByteArray("00000000") << 1;
    QTest::newRow("rotate down 0") << QByteArray("00000101") << 0 << 0u << QByteArray("00000101") << 0;
    QTest::newRow("shift down 0") << QByteArray("00000101") << 1 << 0u << QByteArray("00000101") << 0;
    QTest::newRow("rotate down 3") << QByteArray("0010110") << 0 << 3u << QByteArray("1100010") << 1;
    // Rotation wraps at the length: 9 on 7 bits acts as 2, so the low "10" moves to the top and
    // the last bit out is bit 1.
    QTest::newRow("rotate down by length+2") << QByteArray("0010110") << 0 << 9u << QByteArray("1000101") << 1;
    QTest::newRow("shift down 2") << QByteArray("1100110") << 1 << 2u << QByteArray("0011001") << 1;
    QTest::newRow("shift down by length") << QByteArray("1100110") << 1 << 7u << QByteArray("0000000") << 1;
    QTest::newRow("shift down past length") << QByteArray("1111111") << 1 << 20u << QByteArray("0000000") << 0;
    QTest::newRow("shift down huge") << QByteArray("1111111") << 1 << 4000000000u << QByteArray("0000000") << 0;
    // 4000000000 does not fit a signed int, and leaves 3 when divided by 7, so bit 0 ends at
    // position 4.
    QTest::newRow("rotate down huge") << QByteArray("0000001") << 0 << 4000000000u << QByteArray("0010000") << 0;
    // A full turn leaves the digits alone but still returns the bit that went round, unlike a
    // rotation by 0.
    QTest::newRow("rotate one bit") << QByteArray("1") << 0 << 5u << QByteArray("1") << 1;
    QTest::newRow("rotate up 1") << QByteArray("10000001") << 2 << 1u << QByteArray("00000011") << 1;
    QTest::newRow("rotate up 3") << QByteArray("1100010") << 2 << 3u << QByteArray("0010110") << 0;
    QTest::newRow("shift up 2") << QByteArray("1011001") << 3 << 2u << QByteArray("1100100") << 0;
    QTest::newRow("shift up by length") << QByteArray("0000001") << 3 << 7u << QByteArray("0000000") << 1;
    QTest::newRow("shift up past length") << QByteArray("1111111") << 3 << 8u << QByteArray("0000000") << 0;
    QTest::newRow("rotate up 0") << QByteArray("101") << 2 << 0u << QByteArray("101") << 0;
    QTest::newRow("empty vector") << QByteArray() << 1 << 3u << QByteArray() << 0;
}

void tst_Bits::moves()
{
    QFETCH(QByteArray, before);
    QFETCH(int, operation);
    QFETCH(unsigned, k);
    QFETCH(QByteArray, after);
    QFETCH(int, result);
    Bits b = fromDigits(before);
    int returned = -1;
    switch (operation) {
    case 0: returned = b.rotateDown(k); break;
    case 1: returned = b.shiftDown(k); break;
    case 2: returned = b.rotateUp(k); break;
    default: returned = b.shiftUp(k); break;
    }
    QCOMPARE(digits(b), after);
    QCOMPARE(returned, result);
}

void tst_Bits::dropAndAppend()
{
    Bits b = fromDigits("1011001110"); // bits 9..0
    b.dropLow(3);
    QCOMPARE(b.size(), 7);
    QCOMPARE(digits(b), QByteArray("1011001"));
    QCOMPARE(b.byteSize(), 1);

    // Appended bits go above the existing ones, so "01" appears in front. Appending the vector to
    // itself must read the old 9 bits while growing to 18.
    b.append(fromDigits("01"));
    QCOMPARE(digits(b), QByteArray("011011001"));
    b.append(b);
    QCOMPARE(digits(b), QByteArray("011011001011011001"));

    b.dropLow(100); // more than it holds: nothing left
    QCOMPARE(b.size(), 0);
    QCOMPARE(b.toInt(), 0);
}

void tst_Bits::combine()
{
    const Bits other = fromDigits("0110");
    Bits x = fromDigits("111100");
    x.xorWith(other);
    QCOMPARE(digits(x), QByteArray("111010"));
    Bits o = fromDigits("100001");
    o.orWith(other);
    QCOMPARE(digits(o), QByteArray("100111"));
    // Positions the other lacks are cleared by AND, kept by XOR and OR.
    Bits a = fromDigits("111111");
    a.andWith(other);
    QCOMPARE(digits(a), QByteArray("000110"));
    Bits shortOne = fromDigits("11");
    // The result keeps the length of the vector being changed; the other's positions above it are
    // ignored.
    shortOne.andWith(fromDigits("101010"));
    QCOMPARE(digits(shortOne), QByteArray("10"));
}

void tst_Bits::copiesAreIndependent()
{
    Bits a = fromDigits("1010");
    Bits b(a);
    // Starting at 1 bit makes the assignment change the size as well as the contents.
    Bits c(1);
    c = a;
    a.invert();
    QCOMPARE(digits(b), QByteArray("1010"));
    QCOMPARE(digits(c), QByteArray("1010"));
    // Self-assignment must not lose the bits it is about to copy.
    c = c;
    QCOMPARE(digits(c), QByteArray("1010"));
}

// Supplies main() with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Bits)
#include "tst_Bits.moc"
