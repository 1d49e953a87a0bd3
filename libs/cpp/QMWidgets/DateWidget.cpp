/*
 * Keeps a date as the current entries of three independent drop-down lists, with no separate copy
 * of the values. Day and month are derived from list positions, while the year is read from the
 * entry's text because its list starts with an empty entry and runs downwards. Changes by the user
 * or a setter are reported through one signal, which reset() holds back. The combination is not
 * checked, so 31 February can be returned.
 */
#include "DateWidget.h"

#include <MTools/DateTools.h>

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>

namespace QMWidgets {

namespace {
// How many years the year list offers below the newest one.
constexpr int yearSpan = 130;
} // namespace

DateWidget::DateWidget(int yearOffset, QWidget* parent)
    : QWidget(parent)
    , dayBox(new QComboBox)
    , monthBox(new QComboBox)
    , yearBox(new QComboBox)
{
    setMinimumWidth(300);
    dayBox->setMaximumWidth(80);
    monthBox->setMaximumWidth(110);
    yearBox->setMaximumWidth(90);
    dayBox->setMinimumWidth(50);
    monthBox->setMinimumWidth(90);
    yearBox->setMinimumWidth(70);

    // Connected before the lists are filled, so the first item added to each already emits
    // dataChanged. No host can be connected yet at that point.
    connect(dayBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateWidget::dataChanged);
    connect(monthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateWidget::dataChanged);
    connect(yearBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateWidget::dataChanged);

    for (int month = 1; month <= 12; ++month)
        monthBox->addItem(MTools::monthName(month));
    connect(monthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DateWidget::slotMonthChanged);

    yearBox->addItem(QString(""));
    // With a current year of 2024 and an offset of 0, the list runs from 2024 down to 1894, both
    // included.
    const int top = QDate::currentDate().year() + yearOffset;
    for (int year = top; year >= top - yearSpan; --year)
        yearBox->addItem(QString::number(year));

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(dayBox);
    layout->addWidget(monthBox);
    layout->addWidget(yearBox);
    layout->addStretch(1);
    setLayout(layout);

    slotMonthChanged(0);
    for (int day = 1; day <= 31; ++day)
        dayBox->addItem(QString::number(day));
}

int DateWidget::day() const
{
    // Without a current entry the index is -1, which gives 0. The order of the items therefore
    // must stay 1 to 31 without gaps.
    return dayBox->currentIndex() + 1;
}

int DateWidget::month() const
{
    return monthBox->currentIndex() + 1;
}

int DateWidget::year() const
{
    bool ok = false;
    // The empty first entry, like a missing current entry, does not parse as a number and so
    // becomes -1.
    const int value = yearBox->currentText().toInt(&ok, 10);
    return ok ? value : -1;
}

void DateWidget::setDay(const int& day)
{
    dayBox->setCurrentIndex(day <= 0 ? 0 : day - 1);
}

void DateWidget::setMonth(const int& month)
{
    monthBox->setCurrentIndex(month <= 0 ? 0 : month - 1);
}

void DateWidget::setYear(const int& year)
{
    // The year already chosen stays; the list does not go back to its empty entry.
    if (year <= 0)
        return;
    // Looked up by displayed text, so neither the empty entry nor yearOffset enters the
    // calculation. A failed search returns -1, which clears the current entry.
    yearBox->setCurrentIndex(yearBox->findData(QString::number(year), Qt::DisplayRole,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void DateWidget::setDayOnly(bool dayOnly)
{
    // Hidden lists keep their entries, so month() and year() still return their values.
    monthBox->setVisible(!dayOnly);
    yearBox->setVisible(!dayOnly);
}

void DateWidget::reset()
{
    // The earlier blocking states are kept and put back, so that a caller who had already blocked
    // a list finds it still blocked.
    const bool dayBlocked = dayBox->blockSignals(true);
    const bool monthBlocked = monthBox->blockSignals(true);
    const bool yearBlocked = yearBox->blockSignals(true);
    yearBox->setCurrentIndex(0);
    monthBox->setCurrentIndex(0);
    dayBox->setCurrentIndex(0);
    yearBox->blockSignals(yearBlocked);
    monthBox->blockSignals(monthBlocked);
    dayBox->blockSignals(dayBlocked);
}

void DateWidget::slotMonthChanged(int index)
{
    // The day list deliberately keeps all 31 days for every month: a host
    // reading the three values gets the day the user picked and checks the
    // whole date itself, and a day chosen first is never lost by a later
    // change of the month.
    Q_UNUSED(index);
}

} // namespace QMWidgets
