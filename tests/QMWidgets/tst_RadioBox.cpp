/*
 * Checks that RadioBox makes added buttons checkable, becomes their parent and keeps just the last
 * clicked one checked, and that its background colour is green while filling stays off. Each data
 * row gives a series of clicks and the index of the button that must end up checked.
 */
#include <QMWidgets/RadioBox.h>

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using QMWidgets::RadioBox;

class tst_RadioBox : public QObject
{
    Q_OBJECT
private slots:
    void lastClickedIsTheOnlyCheckedOne_data();
    void lastClickedIsTheOnlyCheckedOne();
    void greenWithoutFilling();
};

void tst_RadioBox::lastClickedIsTheOnlyCheckedOne_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("checked");
    QTest::newRow("second") << QList<int>{1} << 1;
    // A second click on the checked button must leave it checked; a plain checkable button would
    // toggle off.
    QTest::newRow("second twice") << QList<int>{1, 1} << 1;
    QTest::newRow("first then third") << QList<int>{0, 2} << 2;
}

void tst_RadioBox::lastClickedIsTheOnlyCheckedOne()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, checked);
    // The box sits in a host that has checked buttons of its own.
    QWidget host;
    auto* hostLayout = new QVBoxLayout(&host);
    auto* outside = new QPushButton("outside");
    outside->setCheckable(true);
    outside->setChecked(true);
    hostLayout->addWidget(outside);
    auto* box = new RadioBox(QBoxLayout::LeftToRight);
    hostLayout->addWidget(box);
    QList<QToolButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new QToolButton;
        box->addButton(buttons.last());
        QVERIFY(buttons.last()->isCheckable());
        QCOMPARE(buttons.last()->parentWidget(), box);
    }
    for (int index : clicks)
        buttons.at(index)->click();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(buttons.at(i)->isChecked(), i == checked);
    // Exclusivity must end at the box: clicks inside it may not uncheck a checked sibling of the
    // box.
    QVERIFY(outside->isChecked());
}

void tst_RadioBox::greenWithoutFilling()
{
    RadioBox box(QBoxLayout::TopToBottom);
    // A palette keeps a colour per group, so green set for one group alone would fail here.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(box.palette().color(group, box.backgroundRole()), QColor(Qt::green));
    QVERIFY(!box.autoFillBackground());
    QCOMPARE(qobject_cast<QBoxLayout*>(box.layout())->direction(), QBoxLayout::TopToBottom);
}

QTEST_MAIN(tst_RadioBox)
#include "tst_RadioBox.moc"
