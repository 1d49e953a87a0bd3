/*
 * Checks the FTP window from outside, finding its widgets through Qt's object tree instead of
 * through accessors. One test pins the initial content and layout. The other puts a known listing
 * in the tree, performs one action per data row, and compares the top-level names that remain.
 * Each row gets a fresh window, so the actions cannot influence one another.
 */
#include <QMRequest/FtpClient.h>
#include <QMRequest/FtpGuiClient.h>

#include <QtTest>

#include <QHostAddress>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using QMRequest::FtpGuiClient;

namespace {

// The match is on the whole text, mnemonic ampersand included, so "Login" would not find "&Login".
// Gives null when no button matches; windowContent checks that the four texts used by the click
// tests are found.
QPushButton* button(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Reads column 0 only and keeps the tree's order, so a comparison checks names, count and order
// together.
QStringList topLevelTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

} // namespace

class tst_FtpGuiClient : public QObject
{
    Q_OBJECT

private slots:
    void windowContent();
    void navigationLeavesOnlyTheParentEntry_data();
    void navigationLeavesOnlyTheParentEntry();
};

void tst_FtpGuiClient::windowContent()
{
    FtpGuiClient window;
    // The indexes below rely on the order in which findChildren meets the edits: host, user,
    // password, path. Adding an edit or changing their order in the window shifts them.
    const QList<QLineEdit*> edits = window.findChildren<QLineEdit*>();
    QCOMPARE(edits.size(), 4);
    // A server on the local network.
    QVERIFY(QHostAddress(edits[0]->text()).isInSubnet(QHostAddress::parseSubnet("192.168.0.0/16")));
    QCOMPARE(edits[1]->text(), QStringLiteral("ftpuser"));
    QCOMPARE(edits[2]->text(), QStringLiteral("tarnwip"));
    QCOMPARE(edits[2]->echoMode(), QLineEdit::Normal);
    QVERIFY(edits[3]->text().startsWith(QLatin1Char('/')));

    for (const char* text : { "&Login", "&Go", "Rfr", "Test" })
        QVERIFY2(button(window, QString::fromLatin1(text)), text);
    QStringList labels;
    for (QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    QCOMPARE(labels, QStringList({ "Host:", "User:", "Password:", "Path:" }));

    QTreeWidget* tree = window.findChild<QTreeWidget*>();
    QVERIFY(tree);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Name"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("LastModified"));
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The window holds its client as a child object, and exactly one of them.
    QCOMPARE(window.findChildren<QMRequest::FtpClient*>().size(), 1);

    QLayout* column = window.layout();
    QVERIFY(column);
    QCOMPARE(column->spacing(), 0);
    QCOMPARE(column->contentsMargins(), QMargins());
    QCOMPARE(column->count(), 4);
}

void tst_FtpGuiClient::navigationLeavesOnlyTheParentEntry_data()
{
    QTest::addColumn<QString>("action");
    // QTest stores a plain string literal as a QString, which matches the column type.
    QTest::newRow("Go") << "Go";
    QTest::newRow("Rfr") << "Rfr";
    QTest::newRow("cd") << "cd";
    QTest::newRow("double click") << "double click";
    QTest::newRow("Login changes nothing") << "Login";
    QTest::newRow("Test changes nothing") << "Test";
}

void tst_FtpGuiClient::navigationLeavesOnlyTheParentEntry()
{
    QFETCH(QString, action);
    FtpGuiClient window;
    QTreeWidget* tree = window.findChild<QTreeWidget*>();
    // Start from a listing with more in it than the parent entry.
    QMetaObject::invokeMethod(&window, "slotRefresh");
    // The tree now holds ".." at index 0 and "songs" at index 1, and it owns the new item. The
    // extra entry makes a rebuilt list distinguishable from an untouched one.
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList() << "songs"));

    // Buttons get real clicks. "cd" calls the slot by name, and the double click is imitated by
    // emitting the tree's own signal for "songs" at index 1, which must lead to the same result.
    if (action == "Go")
        QTest::mouseClick(button(window, "&Go"), Qt::LeftButton);
    else if (action == "Rfr")
        QTest::mouseClick(button(window, "Rfr"), Qt::LeftButton);
    else if (action == "cd")
        QVERIFY(QMetaObject::invokeMethod(&window, "slotCd", Q_ARG(QString, "/pub")));
    else if (action == "double click")
        emit tree->itemDoubleClicked(tree->topLevelItem(1), 1);
    else if (action == "Login")
        QTest::mouseClick(button(window, "&Login"), Qt::LeftButton);
    else
        QTest::mouseClick(button(window, "Test"), Qt::LeftButton);

    // Four of the six actions rebuild the list, which drops "songs" and leaves "..". Login and
    // Test must keep both entries, which also proves that slotRefresh put ".." there beforehand.
    const bool navigates = action != "Login" && action != "Test";
    const QStringList expected = navigates ? QStringList { ".." } : QStringList { "..", "songs" };
    QCOMPARE(topLevelTexts(tree), expected);
}

QTEST_MAIN(tst_FtpGuiClient)
#include "tst_FtpGuiClient.moc"
