#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Calendar texts and simple date arithmetic.
namespace MTools {

// 0 is Monday ... 6 is Sunday; anything else is "Unknown".
QString weekdayName(int day);
// 1 is January ... 12 is December; anything else is "Unknown".
QString monthName(int month);

// Completed years between birth and today (or the given day).
int age(const QDate& birth);
int age(const QDate& birth, const QDate& today);

QString zodiacSign(const QDate& date);
QString zodiacEpithet(const QString& sign);

// Whole days since the last new moon, 0 to 29, and the phase index 0 to 7.
int moonAge(const QDate& date);
int moonPhase(const QDate& date);

// A duration as a time of day; the sub-second part is dropped. A day or
// more gives an invalid time.
QTime timeFromMsecs(qint64 ms);
QTime timeFromUsecs(qint64 us);

} // namespace MTools
