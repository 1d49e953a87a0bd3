// The index checks must hold in release builds too, which define NDEBUG.
#ifndef NDEBUG
#define NDEBUG
#endif

#include <MTools/MMatrix>

#include <QtTest>

#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Runs f in a child process and returns what it wrote to standard error;
// `aborted` tells whether it ended by abort().
template <typename F>
QByteArray childErrorOutput(F f, bool* aborted)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    // Text still buffered at the fork would exist in both processes, so the buffers are emptied
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        // An assertion writes its message to standard error, so pointing that descriptor at the
        // pipe brings the message to the parent.
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        f();
        // Reached only when f returns normally. _exit skips the exit handlers and stream flushing
        // inherited from the parent, so the child does not end the test run a second time.
        _exit(0);
    }
    // The parent has to give up its own write end. While any write end is open, read does not
    // report the end of the data, and the loop below would wait forever.
    close(pipeEnds[1]);
    QByteArray output;
    char buffer[512];
    ssize_t got;
    // The pipe is emptied before waiting for the child. In the other order a child with more
    // output than the pipe holds would block in its write while the parent blocks in waitpid.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, int(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    *aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    return output;
}

// Lists the elements row by row through the public accessors, so one comparison against a flat
// list checks values, order and element count together.
template <typename T>
QVector<T> elements(const MMatrix<T>& m)
{
    QVector<T> all;
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.columns(); ++j)
            all.append(m.get(i, j));
    }
    return all;
}

} // namespace

class tst_MMatrix : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void fillIsRowMajor();
    void arithmetic();
    void product();
    void copiesOwnTheirElements();
    void print();
    void checksStopTheProgram_data();
    void checksStopTheProgram();
};

void tst_MMatrix::construction()
{
    MMatrix<float> f(3, 3, 0);
    QCOMPARE(f.rows(), 3);
    QCOMPARE(f.columns(), 3);
    QCOMPARE(f.rowCount(), 3);
    QCOMPARE(f.columnCount(), 3);
    QCOMPARE(elements(f), QVector<float>(9, 0.0f));
    f.at(1, 2) = 5;
    QCOMPARE(f.get(1, 2), 5.0f);
    f.set(2, 0, -1.5f);
    QCOMPARE(f.get(2, 0), -1.5f);

    const MMatrix<int> i(2, 3, 7);
    QCOMPARE(i.rows(), 2);
    QCOMPARE(i.columns(), 3);
    QCOMPARE(elements(i), QVector<int>(6, 7));
}

void tst_MMatrix::fillIsRowMajor()
{
    const int data[] = { 1, 2, 3, 4, 5, 6 };
    MMatrix<int> m(2, 3, 0);
    m.fill(data, 2, 3);
    QCOMPARE(elements(m), QVector<int>({ 1, 2, 3, 4, 5, 6 }));

    // A smaller block lands in the top-left corner.
    MMatrix<int> big(3, 3, 9);
    // The source is read as a packed 2 x 2 block, so its rows are 1, 2 and 3, 4. The values 5 and
    // 6 are not used, and elements outside the block keep their 9.
    big.fill(data, 2, 2);
    QCOMPARE(elements(big), QVector<int>({ 1, 2, 9, 3, 4, 9, 9, 9, 9 }));
}

void tst_MMatrix::arithmetic()
{
    const int a[] = { 1, 2, 3, 4 };
    const int b[] = { 10, 20, 30, 40 };
    MMatrix<int> ma(2, 2, 0), mb(2, 2, 0);
    ma.fill(a, 2, 2);
    mb.fill(b, 2, 2);
    QCOMPARE(elements(ma + mb), QVector<int>({ 11, 22, 33, 44 }));
    QCOMPARE(elements(mb - ma), QVector<int>({ 9, 18, 27, 36 }));
    QCOMPARE(elements(ma * 3), QVector<int>({ 3, 6, 9, 12 }));
    ma += mb;
    QCOMPARE(elements(ma), QVector<int>({ 11, 22, 33, 44 }));
    ma -= mb;
    QCOMPARE(elements(ma), QVector<int>({ 1, 2, 3, 4 }));
    // The right-hand operand must come through both compound operations unchanged.
    QCOMPARE(elements(mb), QVector<int>({ 10, 20, 30, 40 }));
}

void tst_MMatrix::product()
{
    const float a[] = { 1, 2, 3, 4, 5, 6 };
    const float b[] = { 7, 8, 9, 10, 11, 12 };
    MMatrix<float> ma(2, 3, 0), mb(3, 2, 0);
    ma.fill(a, 2, 3);
    mb.fill(b, 3, 2);
    const MMatrix<float> p = ma * mb;
    QCOMPARE(p.rows(), 2);
    QCOMPARE(p.columns(), 2);
    // The first element is 1*7 + 2*9 + 3*11 = 58 and the last is 4*8 + 5*10 + 6*12 = 154. Operands
    // that are not square also show a swap of rows and columns, since the result must be 2 x 2.
    QCOMPARE(elements(p), QVector<float>({ 58, 64, 139, 154 }));

    MMatrix<float> identity(3, 3, 0);
    for (int i = 0; i < 3; ++i)
        identity.at(i, i) = 1;
    QCOMPARE(elements(ma * identity), elements(ma));

    // A rotation by 90 degrees about z, as the 3-D renderer builds them.
    MMatrix<float> rotation(3, 3, 0);
    // The first column is (0, 1, 0), so the point (2, 0, 0) goes to (0, 2, 0).
    const float r[] = { 0, -1, 0, 1, 0, 0, 0, 0, 1 };
    rotation.fill(r, 3, 3);
    MMatrix<float> point(3, 1, 0);
    point.at(0, 0) = 2;
    QCOMPARE(elements(rotation * point), QVector<float>({ 0, 2, 0 }));
}

void tst_MMatrix::copiesOwnTheirElements()
{
    // Copies used to share their rows, so changing one changed the other
    // and both freed the same memory.
    MMatrix<int> original(2, 2, 1);
    MMatrix<int> copy(original);
    copy.at(0, 0) = 5;
    QCOMPARE(original.get(0, 0), 1);

    MMatrix<int> assigned(2, 2, 0);
    assigned = original;
    assigned.at(1, 1) = 9;
    QCOMPARE(original.get(1, 1), 1);
    // Self-assignment must not release the elements before they are copied.
    assigned = assigned;
    QCOMPARE(assigned.get(1, 1), 9);

    // Assignment takes the other's size along with its elements.
    MMatrix<int> small(1, 1, 3);
    small = original;
    QCOMPARE(small.rows(), 2);
    QCOMPARE(elements(small), QVector<int>({ 1, 1, 1, 1 }));

    // The vector moves to larger storage as it grows, so the elements are copied or moved many
    // times and their sources destroyed. Matrix i is filled with i, so the last must still hold 19
    // and the first 0.
    std::vector<MMatrix<float>> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(MMatrix<float>(3, 3, float(i)));
    MMatrix<float> moved = std::move(many.back());
    QCOMPARE(moved.get(2, 2), 19.0f);
    QCOMPARE(many.front().get(0, 0), 0.0f);
}

void tst_MMatrix::print()
{
    MMatrix<float> m(2, 2, 0);
    m.at(0, 0) = 1.5f;
    m.at(1, 1) = -2;
    std::ostringstream out;
    // print writes to std::cout, so its buffer is swapped for the duration of the call. It must be
    // put back before out is destroyed, or std::cout would keep a dangling buffer.
    std::streambuf* standard = std::cout.rdbuf(out.rdbuf());
    m.print(4);
    std::cout.rdbuf(standard);
    // Each number is right-aligned in 4 characters and followed by a blank. A line break comes
    // before the first row and after each row.
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("\n 1.5    0 \n   0   -2 \n"));
}

void tst_MMatrix::checksStopTheProgram_data()
{
    // The number selects the case in the switch of checksStopTheProgram, so the two lists must be
    // kept in step.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("condition");

    // These are the checked expressions exactly as the assertion prints them. Rewording a check in
    // the matrix header makes its rows fail even if it still rejects the same arguments.
    const QByteArray index("!((i >= m_nN) || (j >= m_nM))");
    const QByteArray sizes("!((matrM.m_nN != m_nN) || (matrM.m_nM != m_nM))");
    QTest::newRow("get(3, 0) of 3 x 3") << 0 << index;
    QTest::newRow("at(0, 3) of 3 x 3") << 1 << index;
    QTest::newRow("set(3, 3) of 3 x 3") << 2 << index;
    QTest::newRow("2 x 2 += 3 x 3") << 3 << sizes;
    QTest::newRow("3 x 3 + 2 x 2") << 4 << sizes;
    QTest::newRow("3 x 3 -= 2 x 2") << 5 << sizes;
    QTest::newRow("3 x 3 - 2 x 2") << 6 << sizes;
    QTest::newRow("at(-1, 0)") << 7 << QByteArray("!((i < 0) || (j < 0))");
    // The inner sizes decide: the left matrix has 3 columns and the right one 2 rows.
    QTest::newRow("2 x 3 times 2 x 3") << 8 << QByteArray("!(m_nM != matrM.m_nN)");
    // Four values would fit into nine elements, but the check is made per dimension, and 4 rows
    // exceed 3.
    QTest::newRow("fill 4 x 1 into 3 x 3") << 9 << QByteArray("!((rows > m_nN) || (columns > m_nM))");
}

void tst_MMatrix::checksStopTheProgram()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, condition);
    bool aborted = false;
    const QByteArray error = childErrorOutput(
        [operation] {
            MMatrix<float> m(3, 3, 0);
            MMatrix<float> two(2, 2, 0);
            MMatrix<float> wide(2, 3, 0);
            // The source really holds the 4 values that a 4 x 1 fill asks for, so only the
            // destination is too small.
            const float data[4] = {};
            switch (operation) {
            case 0: m.get(3, 0); break;
            case 1: m.at(0, 3) = 1; break;
            case 2: m.set(3, 3, 1); break;
            case 3: two += m; break;
            case 4: m = m + two; break;
            case 5: m -= two; break;
            case 6: m = m - two; break;
            case 7: m.at(-1, 0) = 1; break;
            case 8: wide = wide * wide; break;
            default: m.fill(data, 4, 1); break;
            }
        },
        &aborted);
    // The abort is checked before the text, because a child that printed the message and carried
    // on must fail too. The captured output serves as the failure message.
    QVERIFY2(aborted, error.constData());
    QVERIFY2(error.contains("Assertion `" + condition + "' failed."), error.constData());
}

QTEST_GUILESS_MAIN(tst_MMatrix)
#include "tst_MMatrix.moc"
