#pragma once

#include <QWidget>

class QComboBox;

namespace QMWidgets {

// A day, month and year picker made of three drop-down lists. The day list
// always offers 1 to 31, whatever the month; the year list starts with an
// empty entry (no year chosen), then 131 years, newest first.
class DateWidget : public QWidget
{
    Q_OBJECT
public:
    // The newest year offered is the current year plus yearOffset.
    explicit DateWidget(int yearOffset = 0, QWidget* parent = nullptr);

    // 1 to 31 and 1 to 12; 0 when the list has no current entry.
    int day() const;
    int month() const;
    // -1 when no year is chosen.
    int year() const;

    // A value of 0 or less picks the first entry; one past the list's end
    // leaves the list without a current entry.
    void setDay(const int& day);
    void setMonth(const int& month);
    // Nothing happens for 0 or less; a year not offered leaves the year list
    // without a current entry.
    void setYear(const int& year);
    void setDayOnly(bool dayOnly);
    // Back to the first entries without reporting a change.
    void reset();

signals:
    // Any of the three lists changed its current entry.
    void dataChanged();

private slots:
    void slotMonthChanged(int index);

private:
    QComboBox* dayBox;
    QComboBox* monthBox;
    QComboBox* yearBox;
};

} // namespace QMWidgets
