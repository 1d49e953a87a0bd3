/*
 * Runs sample addresses through the expression from emailRegExp and checks which ones it accepts
 * as a whole. The match settings are checked too, because the pattern's meaning depends on them.
 */
#include <MTools/EmailPattern.h>

#include <QtTest>

class tst_EmailPattern : public QObject
{
    Q_OBJECT
private slots:
    void wholeTextMatch_data();
    void wholeTextMatch();
};

void tst_EmailPattern::wholeTextMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "player@halvory.example.com" << true;
    QTest::newRow("dots, dashes, underscores") << "first.last-name_2@mail.sub-domain.org" << true;
    // The limit is on the last label: two to four letters or one to three digits. Earlier labels
    // may be longer, as "halvory" above shows.
    QTest::newRow("four-letter label") << "a@b.info" << true;
    QTest::newRow("numeric label") << "root@192.168.0.1" << true;
    QTest::newRow("one digit") << "x@host.7" << true;
    QTest::newRow("no at sign") << "player.example.com" << false;
    QTest::newRow("domain without dot") << "player@localhost" << false;
    QTest::newRow("five-letter label") << "a@b.music" << false;
    QTest::newRow("one-letter label") << "a@b.c" << false;
    QTest::newRow("four digits") << "a@b.1234" << false;
    QTest::newRow("empty local part") << "@example.com" << false;
    QTest::newRow("space") << "a b@example.com" << false;
    QTest::newRow("plus sign") << "a+b@example.com" << false;
    QTest::newRow("trailing text") << "a@example.com and more" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_EmailPattern::wholeTextMatch()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QRegExp pattern = MTools::emailRegExp();
    // exactMatch must use up the whole text, so a valid address followed by more words fails.
    QCOMPARE(pattern.exactMatch(text), valid);
    QCOMPARE(pattern.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(pattern.patternSyntax(), QRegExp::RegExp);
}

QTEST_APPLESS_MAIN(tst_EmailPattern)
#include "tst_EmailPattern.moc"
