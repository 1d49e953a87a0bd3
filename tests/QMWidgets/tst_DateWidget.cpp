// DateWidget: the year list follows the current year and the offset, the
// setters select by value (or leave no current entry), and reset is silent.

#include <MTools/DateTools.h>
#include <QMWidgets/DateWidget.h>

#include <QComboBox>
#include <QDate>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::DateWidget;

namespace {
// Layout items that are no combo box, or hold no widget at all, are skipped, since the cast gives
// nullptr for them. The tests use the positions 0, 1 and 2 as day, month and year.
QList<QComboBox*> boxes(DateWidget& widget)
{
    // Day, month, year, in layout order.
    QList<QComboBox*> found;
    for (int i = 0; i < widget.layout()->count(); ++i)
        if (auto* box = qobject_cast<QComboBox*>(widget.layout()->itemAt(i)->widget()))
            found << box;
    return found;
}
} // namespace

class tst_DateWidget : public QObject
{
    Q_OBJECT
private slots:
    void listsAfterConstruction_data();
    void listsAfterConstruction();
    void setters_data();
    void setters();
    void everyMonthOffersAllDays();
    void resetIsSilent();
    void dayOnlyHidesMonthAndYear();
};

void tst_DateWidget::listsAfterConstruction_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("this year") << 0;
    QTest::newRow("five ahead") << 5;
    QTest::newRow("ten back") << -10;
}

void tst_DateWidget::listsAfterConstruction()
{
    QFETCH(int, offset);
    DateWidget widget(offset, nullptr);
    const QList<QComboBox*> list = boxes(widget);
    QCOMPARE(list.size(), 3);
    QComboBox* days = list[0];
    QComboBox* months = list[1];
    QComboBox* years = list[2];

    // The list has one blank entry and 131 years, newest first, which makes 132. With a current
    // year of 2024 and offset -10 it runs from 2014 at index 1 down to 1884 at index 131.
    const int top = QDate::currentDate().year() + offset;
    QCOMPARE(years->count(), 132);
    QCOMPARE(years->itemText(0), QString());
    QCOMPARE(years->itemText(1), QString::number(top));
    QCOMPARE(years->itemText(131), QString::number(top - 130));
    QCOMPARE(days->count(), 31);
    QCOMPARE(days->itemText(30), QString("31"));
    QCOMPARE(months->count(), 12);
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(months->itemText(m - 1), MTools::monthName(m));

    QCOMPARE(widget.day(), 1);
    QCOMPARE(widget.month(), 1);
    // The blank entry is current at the start and reads as -1, while day and month begin at their
    // first real value.
    QCOMPARE(widget.year(), -1);
    QCOMPARE(widget.minimumWidth(), 300);
}

void tst_DateWidget::setters_data()
{
    const int now = QDate::currentDate().year();
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // `changes` is the number of dataChanged signals the setter may send.
    QTest::addColumn<int>("changes");
    // The widget starts at day 1, month 1 and the year before `now`.
    QTest::newRow("day 15") << "day" << 15 << 15 << 1;
    QTest::newRow("day 31") << "day" << 31 << 31 << 1;
    // Values below 1 select the first day. It is current already, so nothing is signalled.
    QTest::newRow("day 0 is the first") << "day" << 0 << 1 << 0;
    QTest::newRow("day -4 is the first") << "day" << -4 << 1 << 0;
    // Values above the range leave no current entry: the day then reads as 0, and losing the
    // selection counts as one change.
    QTest::newRow("day 32 is none") << "day" << 32 << 0 << 1;
    QTest::newRow("month 2") << "month" << 2 << 2 << 1;
    QTest::newRow("month 12") << "month" << 12 << 12 << 1;
    QTest::newRow("month 13 is none") << "month" << 13 << 0 << 1;
    QTest::newRow("this year") << "year" << now << now << 1;
    QTest::newRow("oldest year") << "year" << now - 130 << now - 130 << 1;
    // With offset 0 the list ends at now - 130, so 1850 is too old. A positive year that is not
    // listed clears the selection and reads as -1.
    QTest::newRow("1850 is not offered") << "year" << 1850 << -1 << 1;
    QTest::newRow("next year is not offered") << "year" << now + 1 << -1 << 1;
    // Unlike an unlisted year, zero or a negative one keeps the current selection.
    QTest::newRow("year 0 changes nothing") << "year" << 0 << now - 1 << 0;
    QTest::newRow("year -3 changes nothing") << "year" << -3 << now - 1 << 0;
}

void tst_DateWidget::setters()
{
    QFETCH(QString, which);
    QFETCH(int, value);
    QFETCH(int, expected);
    QFETCH(int, changes);
    DateWidget widget(0, nullptr);
    // Set before the spy exists, so it is not counted. Starting from a real year lets the rows for
    // 0 and -3 tell a kept year from the -1 of no selection.
    widget.setYear(QDate::currentDate().year() - 1);
    QSignalSpy changed(&widget, &DateWidget::dataChanged);
    if (which == "day") {
        widget.setDay(value);
        QCOMPARE(widget.day(), expected);
    } else if (which == "month") {
        widget.setMonth(value);
        QCOMPARE(widget.month(), expected);
    } else {
        widget.setYear(value);
        QCOMPARE(widget.year(), expected);
    }
    QCOMPARE(changed.count(), changes);
}

void tst_DateWidget::everyMonthOffersAllDays()
{
    // The day list does not follow the month: a day picked first survives
    // any month chosen after it.
    DateWidget widget(0, nullptr);
    widget.setDay(31);
    for (int m = 1; m <= 12; ++m) {
        // Goes through the short months too: after month 2 the day still reads 31, so the three
        // boxes together need not form a real date.
        widget.setMonth(m);
        QCOMPARE(boxes(widget)[0]->count(), 31);
        QCOMPARE(widget.day(), 31);
    }
}

void tst_DateWidget::resetIsSilent()
{
    DateWidget widget(0, nullptr);
    widget.setDay(12);
    widget.setMonth(7);
    widget.setYear(QDate::currentDate().year() - 20);
    // Created after the setters, so it counts the reset alone. All three boxes are off their
    // defaults by then, so the silence can't come from a lack of change.
    QSignalSpy changed(&widget, &DateWidget::dataChanged);
    widget.reset();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(widget.day(), 1);
    QCOMPARE(widget.month(), 1);
    QCOMPARE(widget.year(), -1);
    // The boxes report again after a reset.
    widget.setMonth(3);
    QCOMPARE(changed.count(), 1);
}

void tst_DateWidget::dayOnlyHidesMonthAndYear()
{
    DateWidget widget(0, nullptr);
    const QList<QComboBox*> list = boxes(widget);
    // isVisible() needs a shown parent; before this call even the day box would fail.
    widget.show();
    struct Step { bool dayOnly; bool others; };
    // The last step repeats the first, so hiding is also checked after the boxes have been brought
    // back.
    for (const Step step : { Step{true, false}, Step{false, true}, Step{true, false} }) {
        widget.setDayOnly(step.dayOnly);
        QVERIFY(list[0]->isVisible());
        QCOMPARE(list[1]->isVisible(), step.others);
        QCOMPARE(list[2]->isVisible(), step.others);
    }
}

QTEST_MAIN(tst_DateWidget)
#include "tst_DateWidget.moc"
