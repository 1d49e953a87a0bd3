/*
 * Checks the application style sheet first as text, where the filled template may keep no
 * placeholder and the two screen sizes may differ in two rules only, then on real buttons, whose
 * object names pick the rules. The widget test collects Qt's warnings while the sheet is applied,
 * since a sheet that cannot be parsed is reported only that way. The last test works on the
 * application object and clears its sheet afterwards.
 */
#include "AppTestMain.h"

#include <QMMusic/AppStyleSheet.h>

#include <QPushButton>

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
    g_previous(type, context, message);
}
} // namespace

class tst_AppStyleSheet : public QObject
{
    Q_OBJECT
private slots:
    void placeholdersAreFilled_data();
    void placeholdersAreFilled();
    void onlyTheSmallScreenSizesChange();
    void sizesReachTheWidgets_data();
    void sizesReachTheWidgets();
    void applyingTwiceKeepsTheSheet();
};

void tst_AppStyleSheet::placeholdersAreFilled_data()
{
    QTest::addColumn<bool>("small");
    QTest::newRow("normal") << false;
    QTest::newRow("small screen") << true;
}

void tst_AppStyleSheet::placeholdersAreFilled()
{
    QFETCH(bool, small);
    const QString sheet = QMMusic::filledAppStyleSheet(small);
    QVERIFY(!sheet.contains("<!"));
    QVERIFY(!sheet.contains('\n'));
    // Shows that the template does hold placeholders; without one, the search for "<!" above would
    // pass with nothing filled.
    QVERIFY(QMMusic::appStyleSheetTemplate().contains("<!TabHeight!>"));
}

void tst_AppStyleSheet::onlyTheSmallScreenSizesChange()
{
    QString normal = QMMusic::filledAppStyleSheet(false);
    QString small = QMMusic::filledAppStyleSheet(true);
    // If the flag were ignored, the replacements below would find nothing and the final comparison
    // would still pass.
    QVERIFY(normal != small);
    // Undo the two small-screen sizes the template uses; the rest must agree.
    small.replace("min-width: 28px; min-height: 28px", "min-width: 32px; min-height: 32px");
    small.replace("font: bold 11px", "font: bold 14px");
    QCOMPARE(small, normal);
}

void tst_AppStyleSheet::sizesReachTheWidgets_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("panelSide");
    QTest::addColumn<int>("transposerFont");
    QTest::newRow("1024 x 768") << false << 32 << 14;
    QTest::newRow("height 460") << true << 28 << 11;
}

void tst_AppStyleSheet::sizesReachTheWidgets()
{
    QFETCH(bool, small);
    QFETCH(int, panelSide);
    QFETCH(int, transposerFont);

    g_warnings.clear();
    g_previous = qInstallMessageHandler(collectWarnings);
    QWidget page;
    page.setStyleSheet(QMMusic::filledAppStyleSheet(small));
    auto* panelButton = new QPushButton("A", &page);
    panelButton->setObjectName("PanelButton");
    auto* transposerButton = new QPushButton("+1", &page);
    transposerButton->setObjectName("TransposerButton");
    auto* pushButton = new QPushButton("Save", &page);
    pushButton->setObjectName("PushButton");
    page.show();
    panelButton->ensurePolished();
    transposerButton->ensurePolished();
    pushButton->ensurePolished();
    // Restored before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the collector installed.
    qInstallMessageHandler(g_previous);

    QVERIFY2(g_warnings.filter("parse").isEmpty(), qPrintable(g_warnings.join('\n')));
    QCOMPARE(panelButton->minimumSize(), QSize(panelSide, panelSide));
    QCOMPARE(transposerButton->font().pixelSize(), transposerFont);
    QVERIFY(transposerButton->font().bold());
    // Push buttons have one fixed height, whatever the screen.
    static int pushButtonHeight = 0;
    QCOMPARE(pushButton->minimumHeight(), pushButton->maximumHeight());
    // The static outlives a data row: the first row finds 0 and only stores its height, the second
    // compares its own with that.
    if (pushButtonHeight)
        QCOMPARE(pushButton->minimumHeight(), pushButtonHeight);
    pushButtonHeight = pushButton->minimumHeight();
    QVERIFY(pushButtonHeight >= 32);
}

void tst_AppStyleSheet::applyingTwiceKeepsTheSheet()
{
    QMMusic::applyAppStyleSheet();
    const QString first = qApp->styleSheet();
    QMMusic::applyAppStyleSheet();
    QCOMPARE(qApp->styleSheet(), first);
    QVERIFY(!first.isEmpty());
    qApp->setStyleSheet(QString());
}

STRUMVALE_APP_TEST_MAIN(tst_AppStyleSheet)
#include "tst_AppStyleSheet.moc"
