/*
 * Checks a three-valued flag built from an integer: 1 reads as true, 0 as false, and 1000 as
 * undefined, which also clears the caller's ok flag. The rows of toBool_data are fed one by one to
 * toBool, while compareAndAssign covers equality, assignment from bool and copying.
 */
#include <MTools/TriState.h>

#include <QtTest>

using MTools::TriState;

class tst_TriState : public QObject
{
    Q_OBJECT
private slots:
    void toBool_data();
    void toBool();
    void compareAndAssign();
};

void tst_TriState::toBool_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("okAfter"); // ok starts true
    QTest::newRow("true") << 1 << true << true;
    QTest::newRow("false") << 0 << false << true;
    QTest::newRow("undefined") << 1000 << false << false;
    QTest::newRow("other integer") << 7 << false << true;
    QTest::newRow("negative") << -1 << false << true;
}

void tst_TriState::toBool()
{
    QFETCH(int, value);
    QFETCH(bool, result);
    QFETCH(bool, okAfter);
    const TriState state(value);
    // Starts as true so that the undefined row proves a write to it; for 7 and -1 it has to stay
    // true even though the answer is false.
    bool ok = true;
    QCOMPARE(state.toBool(&ok), result);
    QCOMPARE(ok, okAfter);
    // Without a flag to write into, the answer is the same and nothing breaks.
    QCOMPARE(state.toBool(nullptr), result);
    QCOMPARE(state.toBool(), result);
}

void tst_TriState::compareAndAssign()
{
    QVERIFY(TriState(true) == TriState(1));
    QVERIFY(TriState(false) == TriState(0));
    QVERIFY(TriState(false) != TriState(1000));
    QVERIFY(!(TriState(7) == TriState(true)));

    TriState state(1000);
    TriState& same = (state = true);
    QCOMPARE(&same, &state);
    QVERIFY(state == TriState(1));
    state = false;
    QVERIFY(state == TriState(0));
    const TriState copy(state);
    // The copy was taken at 0 and must keep it when the original moves on to 1000.
    state = TriState(1000);
    QVERIFY(copy == TriState(0));
    QVERIFY(state == TriState(TriState::undefinedValue));
}

QTEST_APPLESS_MAIN(tst_TriState)
#include "tst_TriState.moc"
