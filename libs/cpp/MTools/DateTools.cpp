/*
 * Turns calendar values into names, ages, zodiac and moon figures, and durations into clock times.
 * The functions keep no state and can be called in any order. Both zodiac lookups scan one
 * constant table, and the name the first returns is the key for the second. The moon phase is read
 * off the moon age, so a change to that arithmetic moves both.
 */
#include "DateTools.h"

#include <QObject>

#include <cmath>

namespace MTools {

QString weekdayName(int day)
{
    switch (day) {
    case 0: return QObject::tr("Monday");
    case 1: return QObject::tr("Tuesday");
    case 2: return QObject::tr("Wednesday");
    case 3: return QObject::tr("Thursday");
    case 4: return QObject::tr("Friday");
    case 5: return QObject::tr("Saturday");
    case 6: return QObject::tr("Sunday");
    // Not passed through tr, so this fallback stays English in every language.
    default: return QStringLiteral("Unknown");
    }
}

QString monthName(int month)
{
    switch (month) {
    case 1: return QObject::tr("January");
    case 2: return QObject::tr("February");
    case 3: return QObject::tr("March");
    case 4: return QObject::tr("April");
    case 5: return QObject::tr("May");
    case 6: return QObject::tr("June");
    case 7: return QObject::tr("July");
    case 8: return QObject::tr("August");
    case 9: return QObject::tr("September");
    case 10: return QObject::tr("October");
    case 11: return QObject::tr("November");
    case 12: return QObject::tr("December");
    default: return QStringLiteral("Unknown");
    }
}

int age(const QDate& birth) { return age(birth, QDate::currentDate()); }

int age(const QDate& birth, const QDate& today)
{
    int years = today.year() - birth.year();
    // The year difference counts a birthday still to come, so it is taken back. Born 29 February
    // 2000: on 28 February 2023 the result is 22, on 1 March it is 23.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

namespace {

struct ZodiacRange
{
    // Both ends are inclusive and must not cross the year's end, since the lookup needs from <=
    // key <= to; hence one sign has two rows.
    int fromMonth, fromDay, toMonth, toDay;
    const char* name;
    const char* epithet;
};

// The names stay as they have always been written, "Capricom" included.
const ZodiacRange zodiacRanges[] = {
    { 3, 21, 4, 20, "Aries", "The Ram" },
    { 4, 21, 5, 21, "Taurus", "The Bull" },
    { 5, 22, 6, 21, "Gemini", "The Twins" },
    { 6, 22, 7, 22, "Cancer", "The Crab" },
    { 7, 23, 8, 23, "Leo", "The Lion" },
    { 8, 24, 9, 23, "Virgo", "The Maiden" },
    { 9, 24, 10, 23, "Libra", "The Scales" },
    { 10, 24, 11, 22, "Scorpio", "The Scorpion" },
    { 11, 23, 12, 21, "Sagittarius", "The Archer" },
    { 12, 22, 12, 31, "Capricom", "The Sea-Goat" },
    { 1, 1, 1, 23, "Capricom", "The Sea-Goat" },
    { 1, 24, 2, 19, "Aquarius", "The Water-Bearer" },
    { 2, 20, 3, 20, "Pisces", "The Fishes" },
};

} // namespace

QString zodiacSign(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Compared by month and day alone, so 29 February is Pisces in any year.
    const int key = date.month() * 100 + date.day();
    for (const ZodiacRange& range : zodiacRanges) {
        // 5 January gives key 105, which falls in the row from 101 to 123.
        if (key >= range.fromMonth * 100 + range.fromDay && key <= range.toMonth * 100 + range.toDay)
            return QLatin1String(range.name);
    }
    return QString();
}

QString zodiacEpithet(const QString& sign)
{
    for (const ZodiacRange& range : zodiacRanges) {
        // An exact, case-sensitive match on the untranslated table name; a translated sign finds
        // nothing.
        if (sign == QLatin1String(range.name))
            return QLatin1String(range.epithet);
    }
    return QString();
}

int moonAge(const QDate& date)
{
    // Single precision throughout, with every floor nudged by 0.001, so the
    // ages stay those the program has always shown.
    const float y = float(date.year());
    const float m = float(date.month());
    const float d = float(date.day());
    // 1 for January and February, otherwise 0: those two count as months 11 and 12 of the year
    // before, which puts the leap day at the year's end.
    const float a = std::floor((14.0f - m) / 12.0f + 0.001f);
    const float e = std::floor((y + 4800.0f - a) * 1461.0f * 0.25f + 0.001f);
    const float f = std::floor((m - 2.0f + 12.0f * a) * 367.0f / 12.0f + 0.001f);
    // The three century leap days that the Gregorian calendar leaves out of every 400 years.
    const float g = std::floor((y + 4900.0f - a) * 3.0f / 400.0f + 0.001f);
    float days = d - 2447095.0f;
    days = days + e;
    days = days + f;
    days = days - g;
    days = days - 23743.0f;
    const float cycle = 29.530588f;
    // 6 January 2000 gives 12787 days, hence 433 whole cycles (about 12786.74 days) and age 0.
    float cycles = std::floor(days / cycle + 0.001f);
    // The nudge can round a day just before new moon into the next cycle,
    // which would make the age negative: that day belongs to the old one.
    if (days - cycles * cycle + 0.001f < 0.0f)
        cycles -= 1.0f;
    return int(std::floor(days - cycles * cycle + 0.001f));
}

int moonPhase(const QDate& date)
{
    const int age = moonAge(date);
    if (age == 0)
        return 0;
    if (age >= 1 && age <= 6)
        return 1;
    if (age == 7)
        return 2;
    if (age >= 8 && age <= 13)
        return 3;
    if (age == 14)
        return 4;
    if (age >= 15 && age <= 20)
        return 5;
    if (age == 21)
        return 7;
    if (age >= 22 && age <= 27)
        return 6;
    // Ages 28 and 29 end here, sharing index 0 with the new moon.
    return 0;
}

QTime timeFromMsecs(qint64 ms)
{
    // 3725999 ms gives 1 h, 2 min and 5 s; the remaining 999 ms are dropped.
    return QTime(int(ms / 3600000), int((ms % 3600000) / 60000), int((ms % 60000) / 1000), 0);
}

QTime timeFromUsecs(qint64 us)
{
    // An hour in microseconds exceeds a 32-bit int, so narrowing comes only after the division.
    return QTime(int(us / 3600000000LL), int((us % 3600000000LL) / 60000000), int((us % 60000000) / 1000000), 0);
}

} // namespace MTools
