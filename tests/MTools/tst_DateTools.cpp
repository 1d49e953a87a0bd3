/*
 * Checks the date helpers against tables of known answers: names of days and months, ages, zodiac
 * signs and their epithets, the moon's age and phase, and times made from milliseconds and
 * microseconds. Each _data function fills the rows that its namesake then fetches and compares.
 * The moon tests count from the new moon of 6 January 2000 and then walk two centuries to check
 * the range. Out-of-range input has a fixed answer too: "Unknown", an empty string or an invalid
 * QTime.
 */
#include <MTools/DateTools.h>

#include <QtTest>

class tst_DateTools : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void age_data();
    void age();
    void ageToday();
    void zodiac_data();
    void zodiac();
    void epithets_data();
    void epithets();
    void moonAgeFollowsTheLunation();
    void moonPhases_data();
    void moonPhases();
    void moonAgeStaysInRange();
    void timeConversions_data();
    void timeConversions();
};

void tst_DateTools::names_data()
{
    QTest::addColumn<bool>("weekday");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Weekdays count from 0 for Monday, months from 1 for January, so 0 is a valid day but not a
    // valid month.
    QTest::newRow("day 0") << true << 0 << "Monday";
    QTest::newRow("day 3") << true << 3 << "Thursday";
    QTest::newRow("day 6") << true << 6 << "Sunday";
    QTest::newRow("day 7") << true << 7 << "Unknown";
    QTest::newRow("day -1") << true << -1 << "Unknown";
    QTest::newRow("month 1") << false << 1 << "January";
    QTest::newRow("month 5") << false << 5 << "May";
    QTest::newRow("month 12") << false << 12 << "December";
    QTest::newRow("month 0") << false << 0 << "Unknown";
    QTest::newRow("month 13") << false << 13 << "Unknown";
    QTest::newRow("month -2") << false << -2 << "Unknown";
}

void tst_DateTools::names()
{
    QFETCH(bool, weekday);
    QFETCH(int, number);
    QFETCH(QString, name);
    // The weekday column picks the function, so one table serves both numberings.
    QCOMPARE(weekday ? MTools::weekdayName(number) : MTools::monthName(number), name);
}

void tst_DateTools::age_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("years");
    const QDate today(2024, 6, 15);
    QTest::newRow("birthday today") << QDate(1994, 6, 15) << today << 30;
    // 2024 - 1994 is 30, less one because 16 June has not come yet on 15 June.
    QTest::newRow("birthday tomorrow") << QDate(1994, 6, 16) << today << 29;
    QTest::newRow("birthday next month") << QDate(1994, 7, 1) << today << 29;
    // The month decides before the day: 30 May is past by 15 June although 30 is greater than 15.
    QTest::newRow("birthday last month, later day") << QDate(1994, 5, 30) << today << 30;
    QTest::newRow("born today") << today << today << 0;
    // Someone born on 29 February turns a year older on 1 March in a common year, so 28 February
    // 2023 still gives 22.
    QTest::newRow("leap day, 28 Feb") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << 22;
    QTest::newRow("leap day, 1 Mar") << QDate(2000, 2, 29) << QDate(2023, 3, 1) << 23;
}

void tst_DateTools::age()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, today);
    QFETCH(int, years);
    QCOMPARE(MTools::age(birth, today), years);
}

void tst_DateTools::ageToday()
{
    const QDate today = QDate::currentDate();
    QCOMPARE(MTools::age(today.addYears(-30)), 30);
    const QDate tomorrow = today.addDays(1);
    // Over a new year, tomorrow's birthday 30 years back is already a year on.
    const int expected = tomorrow.year() == today.year() ? 29 : 30;
    QCOMPARE(MTools::age(tomorrow.addYears(-30)), expected);
}

void tst_DateTools::zodiac_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("sign");
    // Most rows come in pairs, the last day of one sign and the first day of the next, so a
    // boundary moved by one day fails.
    QTest::newRow("20 Mar") << QDate(1990, 3, 20) << "Pisces";
    QTest::newRow("21 Mar") << QDate(1990, 3, 21) << "Aries";
    QTest::newRow("20 Apr") << QDate(1990, 4, 20) << "Aries";
    QTest::newRow("21 Apr") << QDate(1990, 4, 21) << "Taurus";
    QTest::newRow("21 May") << QDate(1990, 5, 21) << "Taurus";
    QTest::newRow("22 May") << QDate(1990, 5, 22) << "Gemini";
    QTest::newRow("22 Jun") << QDate(1990, 6, 22) << "Cancer";
    QTest::newRow("23 Jul") << QDate(1990, 7, 23) << "Leo";
    QTest::newRow("23 Aug") << QDate(1990, 8, 23) << "Leo";
    QTest::newRow("24 Aug") << QDate(1990, 8, 24) << "Virgo";
    QTest::newRow("24 Sep") << QDate(1990, 9, 24) << "Libra";
    QTest::newRow("24 Oct") << QDate(1990, 10, 24) << "Scorpio";
    QTest::newRow("22 Nov") << QDate(1990, 11, 22) << "Scorpio";
    QTest::newRow("23 Nov") << QDate(1990, 11, 23) << "Sagittarius";
    QTest::newRow("21 Dec") << QDate(1990, 12, 21) << "Sagittarius";
    // This sign runs over the new year, from 22 December to 23 January, so its range cannot be
    // tested as a start below an end within one year.
    QTest::newRow("22 Dec") << QDate(1990, 12, 22) << "Capricom";
    QTest::newRow("31 Dec") << QDate(1990, 12, 31) << "Capricom";
    QTest::newRow("1 Jan") << QDate(1991, 1, 1) << "Capricom";
    QTest::newRow("23 Jan") << QDate(1991, 1, 23) << "Capricom";
    QTest::newRow("24 Jan") << QDate(1991, 1, 24) << "Aquarius";
    QTest::newRow("19 Feb") << QDate(1991, 2, 19) << "Aquarius";
    QTest::newRow("20 Feb") << QDate(1991, 2, 20) << "Pisces";
    QTest::newRow("29 Feb") << QDate(1992, 2, 29) << "Pisces";
    // A null QDate must give an empty string, not a sign.
    QTest::newRow("invalid date") << QDate() << "";
}

void tst_DateTools::zodiac()
{
    QFETCH(QDate, date);
    QFETCH(QString, sign);
    QCOMPARE(MTools::zodiacSign(date), sign);
}

void tst_DateTools::epithets_data()
{
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("epithet");
    QTest::newRow("Aries") << "Aries" << "The Ram";
    // The epithet is looked up by the exact text that zodiacSign returns, so both tables must use
    // the same spelling. Other spellings and other letter case give an empty string.
    QTest::newRow("Capricom") << "Capricom" << "The Sea-Goat";
    QTest::newRow("Aquarius") << "Aquarius" << "The Water-Bearer";
    QTest::newRow("Pisces") << "Pisces" << "The Fishes";
    QTest::newRow("lower case") << "aries" << "";
    QTest::newRow("correct spelling is unknown") << "Capricorn" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_DateTools::epithets()
{
    QFETCH(QString, sign);
    QFETCH(QString, epithet);
    QCOMPARE(MTools::zodiacEpithet(sign), epithet);
}

void tst_DateTools::moonAgeFollowsTheLunation()
{
    // New moons fell on 6 January and 5 February 2000; the age counts up
    // one a day from the first and starts again at the second.
    const QDate newMoon(2000, 1, 6);
    // The last step, k = 29, is 4 February, the day before the second new moon.
    for (int k = 0; k < 30; ++k)
        QCOMPARE(MTools::moonAge(newMoon.addDays(k)), k);
    QCOMPARE(MTools::moonAge(QDate(2000, 2, 5)), 0);
    // Full moon of 21 January 2000.
    QCOMPARE(MTools::moonPhase(QDate(2000, 1, 21)), 5);
}

void tst_DateTools::moonPhases_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("phase");
    // The index is the age in days. The numbers do not rise steadily: age 21 is phase 7, while 22
    // to 27 are phase 6. Ages 28 and 29 already share phase 0 with the new moon.
    const int phases[30] = { 0, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 4,
                             5, 5, 5, 5, 5, 5, 7, 6, 6, 6, 6, 6, 6, 0, 0 };
    for (int age = 0; age < 30; ++age)
        QTest::addRow("age %d", age) << age << phases[age];
}

void tst_DateTools::moonPhases()
{
    QFETCH(int, age);
    QFETCH(int, phase);
    const QDate date = QDate(2000, 1, 6).addDays(age);
    // The age is compared first, so a wrong age is not mistaken for a wrong phase.
    QCOMPARE(MTools::moonAge(date), age);
    QCOMPARE(MTools::moonPhase(date), phase);
}

void tst_DateTools::moonAgeStaysInRange()
{
    // This covers every day from 1900 to 2099, so dates before the 2000 new moon are tested as
    // well, where a plain remainder could turn negative.
    for (QDate date(1900, 1, 1); date.year() < 2100; date = date.addDays(1)) {
        const int age = MTools::moonAge(date);
        QVERIFY2(age >= 0 && age <= 29, qPrintable(date.toString(Qt::ISODate) + " " + QString::number(age)));
    }
}

void tst_DateTools::timeConversions_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QTime>("time");
    QTest::newRow("zero") << qint64(0) << QTime(0, 0, 0);
    // 3723999 is 3600000 + 120000 + 3000 + 999; the last 999 ms are dropped, not rounded up.
    QTest::newRow("1:02:03.999") << qint64(3723999) << QTime(1, 2, 3);
    QTest::newRow("just under a day") << qint64(86399999) << QTime(23, 59, 59);
    // A QTime ends before 24:00, so a full day gives an invalid time instead of wrapping to
    // midnight.
    QTest::newRow("a day") << qint64(86400000) << QTime();
    QTest::newRow("minus a second") << qint64(-1000) << QTime();
}

void tst_DateTools::timeConversions()
{
    QFETCH(qint64, ms);
    QFETCH(QTime, time);
    const QTime fromMs = MTools::timeFromMsecs(ms);
    // The extra 999 microseconds must be dropped as well. Even in the row just under a day they
    // add up to 86399999999, still one short of the limit.
    const QTime fromUs = MTools::timeFromUsecs(ms * 1000 + (ms >= 0 ? 999 : 0));
    QCOMPARE(fromMs.isValid(), time.isValid());
    QCOMPARE(fromUs.isValid(), time.isValid());
    if (time.isValid()) {
        QCOMPARE(fromMs, time);
        QCOMPARE(fromUs, time);
        QCOMPARE(fromMs.msec(), 0);
    }
}

QTEST_GUILESS_MAIN(tst_DateTools)
#include "tst_DateTools.moc"
