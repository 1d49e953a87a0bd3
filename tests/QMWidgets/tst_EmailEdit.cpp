// EmailEdit: the send buttons follow whether the text is a whole address,
// and each sends the text unchanged.

#include <QMWidgets/EmailEdit.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::EmailEdit;

// Every test makes its own EmailEdit, so no text or button state carries over from one row or test
// to the next.
class tst_EmailEdit : public QObject
{
    Q_OBJECT
private slots:
    void buttonsFollowTheAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at sign") << "john.doe" << false;
        QTest::newRow("one-letter top level") << "a@b.c" << false;
        QTest::newRow("address") << "a@b.co" << true;
        QTest::newRow("numeric host") << "a@1.2.3.4" << true;
        QTest::newRow("address and more") << "a@b.co x" << false;
    }

    void buttonsFollowTheAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        EmailEdit edit;
        // Starting from a valid address makes the rows that expect disabled buttons test a change.
        // Without it the empty row would set the text a new edit already has.
        edit.setText("x@y.org");
        edit.setText(text);
        auto* card = edit.findChild<QPushButton*>("CardEditButton");
        auto* mail = edit.findChild<QPushButton*>("EmailEditButton");
        QVERIFY(card && mail);
        QCOMPARE(card->isEnabled(), enabled);
        QCOMPARE(mail->isEnabled(), enabled);
        QCOMPARE(edit.text(), text);
    }

    void buttonsSendTheText()
    {
        EmailEdit edit;
        QSignalSpy mails(&edit, &EmailEdit::sendEmail);
        QSignalSpy cards(&edit, &EmailEdit::sendECard);
        QSignalSpy changes(&edit, &EmailEdit::textChanged);
        // The mixed case would reveal any lower-casing on the way to the signals.
        edit.setText("Ann@Example.org");
        QCOMPARE(changes.count(), 1);
        edit.findChild<QPushButton*>("EmailEditButton")->click();
        edit.findChild<QPushButton*>("CardEditButton")->click();
        QCOMPARE(mails.count(), 1);
        QCOMPARE(mails.at(0).at(0).toString(), QString("Ann@Example.org"));
        QCOMPARE(cards.count(), 1);
        QCOMPARE(cards.at(0).at(0).toString(), QString("Ann@Example.org"));
    }
};

QTEST_MAIN(tst_EmailEdit)
#include "tst_EmailEdit.moc"
