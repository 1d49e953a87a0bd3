// The about box: title, the info text with build date and rights notice, and
// the switch to the legal notices that keeps the window's size.

#include "AppTestMain.h"

#include <QMWidgets/AboutDialog.h>
#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

using namespace QMWidgets;

class tst_AboutDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void infoText();
    void legalNoticesSwapKeepingTheSize();
    void logoPicture();

private:
    static QPushButton* button(QDialog* dialog, const QString& text);
};

void tst_AboutDialog::initTestCase()
{
    QCoreApplication::setApplicationVersion("1.3");
}

QPushButton* tst_AboutDialog::button(QDialog* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void tst_AboutDialog::infoText()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Strumvale Info"));
    QCOMPARE(dialog.objectName(), QString("AboutDialog"));
    QCOMPARE(int(dialog.windowFlags()), 33566721);

    const QDate built = App::instance()->buildDate();
    QVERIFY(built.isValid());
    const QString site = MakerAddresses::site;
    const QString bare = QString(site).remove("http://");
    QLabel* info = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith("<BODY"))
            info = label;
    }
    QVERIFY(info);
    const QString expected = "<BODY BGCOLOR=#000000><FONT COLOR=#00A0E0 SIZE=2><CENTER>Strumvale v1.3 Build: "
                             + built.toString("dd.MM.yyyy") + "<BR>" + QChar(0x00A9) + " "
                             + QString::number(built.year()) + " Halvory<BR><a HREF=\"" + site + "\">" + bare
                             + "</a><BR><IMG SRC=\":/pix/halvorylogo.png\"></CENTER>";
    QCOMPARE(info->text(), expected);
    QVERIFY(info->openExternalLinks());
    QCOMPARE(info->height(), 85);

    QLabel* logo = dialog.findChild<QLabel*>("LogoLabel");
    QVERIFY(logo);
    QCOMPARE(logo->size(), QSize(290, 290));
}

void tst_AboutDialog::legalNoticesSwapKeepingTheSize()
{
    AboutDialog dialog;
    dialog.show();
    const QSize size = dialog.size();
    QPushButton* legal = button(&dialog, "&Legal Notices");
    QVERIFY(legal);
    auto* browser = dialog.findChild<QTextBrowser*>();
    QLabel* logo = dialog.findChild<QLabel*>("LogoLabel");
    QVERIFY(browser && !browser->isVisible());
    QVERIFY(browser->openExternalLinks());

    legal->click();
    QCOMPARE(legal->text(), QString("&Hide"));
    QVERIFY(browser->isVisible());
    QVERIFY(!logo->isVisible());
    QVERIFY(browser->toPlainText().contains("Qt 5 Framework"));
    QVERIFY(browser->toHtml().contains(MakerAddresses::qtSite));
    QCOMPARE(dialog.size(), size);

    legal->click();
    QCOMPARE(legal->text(), QString("&Legal Notices"));
    QVERIFY(!browser->isVisible());
    QVERIFY(logo->isVisible());
    QCOMPARE(dialog.size(), size);

    // "Ok" closes and brings the normal view back for the next showing.
    legal->click();
    button(&dialog, "&Ok")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(legal->text(), QString("&Legal Notices"));
    QVERIFY(!logo->isHidden());
    QVERIFY(browser->isHidden());
}

void tst_AboutDialog::logoPicture()
{
    const QImage logo(":/pix/halvorylogo.png");
    QVERIFY(!logo.isNull());
    // It has to fit under three lines of text in the 85-pixel info label.
    QVERIFY(logo.height() <= 32);
}

STRUMVALE_APP_TEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
