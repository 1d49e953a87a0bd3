// The about box: title, the info text with build date and rights notice, and
// the switch to the legal notices that keeps the window's size.

#include "AppTestMain.h"

#include <QMWidgets/AboutDialog.h>
#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <cmath>

using namespace QMWidgets;

class tst_AboutDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void infoText();
    void legalNoticesSwapKeepingTheSize();
    void logoPicture();
    void linksReadableOnTheirBackground_data();
    void linksReadableOnTheirBackground();

private:
    static QPushButton* button(QDialog* dialog, const QString& text);
};

void tst_AboutDialog::initTestCase()
{
    // Set before a dialog is built, as infoText expects "v1.3" in the label.
    QCoreApplication::setApplicationVersion("1.3");
}

// Matches the whole text, ampersand included, and returns null if no button has it. The legal
// notices button reads "&Hide" while the notices are open, so a test that clicks it twice keeps
// the pointer.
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
    // The link shows the address without its scheme, while the HREF keeps it.
    const QString bare = QString(site).remove("http://");
    QLabel* info = nullptr;
    // The info label is told from the others by its opening markup, not by an object name.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().startsWith("<BODY"))
            info = label;
    }
    QVERIFY(info);
    // Compared as a whole, so a change to a tag or a space fails as well. The date comes from the
    // same buildDate() call, in full and as the year of the rights notice.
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
    // Taken after show(), when the layout has given the dialog its real size; both switches are
    // measured against it.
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
    // Children of a closed window all report isVisible() as false. isHidden() tells whether the
    // widget itself was hidden, and so what the next showing will bring.
    QVERIFY(!logo->isHidden());
    QVERIFY(browser->isHidden());
}

void tst_AboutDialog::logoPicture()
{
    // A picture missing from the resources loads as a null image, which would otherwise pass the
    // height check with 0.
    const QImage logo(":/pix/halvorylogo.png");
    QVERIFY(!logo.isNull());
    // It has to fit under three lines of text in the 85-pixel info label.
    QVERIFY(logo.height() <= 32);
}


namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
// weights add up to 1, so black gives 0 and white 1.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the colours does not matter. The result runs from 1 for equal luminance to 21 for
// white on black (1.05 / 0.05). Pure blue on black gives (0.0722 + 0.05) / 0.05, about 2.4, well
// under the 4.5 asked for below.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

// The web link on the info text's black, and the toolkit's link in the
// legal notices, read at the contrast text needs (4.5:1): the palette's
// default dark blue on black could hardly be seen. The same under a style
// sheet that darkens the browser, as the tuners' own sheet does.
void tst_AboutDialog::linksReadableOnTheirBackground_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("no style sheet") << QString();
    QTest::newRow("dark browser") << QString("QTextBrowser { background: rgb(40, 40, 40); color: white; }");
    QTest::newRow("light browser, dark dialog")
        << QString("QDialog { background: rgb(71, 71, 71); } QTextBrowser { background: white; color: black; }");
}

void tst_AboutDialog::linksReadableOnTheirBackground()
{
    QFETCH(QString, sheet);
    qApp->setStyleSheet(sheet);
    AboutDialog dialog;
    dialog.show();
    // Style sheets reach a widget's palette when it is polished, at the latest on showing, so the
    // colours are read only after that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel* info = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains("<a HREF"))
            info = label;
    QVERIFY(info);
    // Black is given outright because the label's background comes from its BODY markup, not from
    // its palette.
    const double onInfo = contrastRatio(info->palette().color(QPalette::Link), Qt::black);

    button(&dialog, "&Legal Notices")->click();
    auto* legal = dialog.findChild<QTextBrowser*>();
    QVERIFY(legal && legal->isVisible());
    // Without a link in the page the contrast measured below would say nothing about it.
    QVERIFY(legal->toHtml().contains("href", Qt::CaseInsensitive));
    QWidget* page = legal->viewport();
    // A text browser paints its page on the viewport, so the background is looked up there, by the
    // role the viewport itself uses.
    const QColor background = page->palette().color(page->backgroundRole());
    const double onLegal = contrastRatio(legal->palette().color(QPalette::Link), background);
    // The sheet belongs to the whole application. It is cleared before the two contrast checks
    // because a failing QVERIFY2 returns at once and would leave it set.
    qApp->setStyleSheet(QString());
    QVERIFY2(onInfo >= 4.5, qPrintable(QString::number(onInfo)));
    QVERIFY2(onLegal >= 4.5, qPrintable(QString("%1 on %2").arg(onLegal).arg(background.name())));
}
STRUMVALE_APP_TEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
