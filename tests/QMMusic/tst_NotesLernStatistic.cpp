/*
 * Drives NotesLernStatistic, a panel that shows a right and a wrong count and collects results per
 * key. The counts are read from the panel's getters, from its child bar and from the two coloured
 * labels, to see that they agree. addResult fills a separate map which leaves the counts alone,
 * while reset empties both. The report button opens a modal dialog on that map, so its test has to
 * register the answer before it clicks.
 */
#include "AppTestMain.h"
#include "ModalDriver.h"

#include <QMMusic/NotesLernBar.h>
#include <QMMusic/NotesLernReportDialog.h>
#include <QMMusic/NotesLernStatistic.h>

#include <QLabel>
#include <QPushButton>

using QMMusic::NotesLernBar;
using QMMusic::NotesLernReportDialog;
using QMMusic::NotesLernStatistic;

namespace {

// Finds a label by its opening colour tag, since the count behind it changes. Without a match it
// returns a null string, which no expected text equals.
QString labelStarting(const QWidget& panel, const QString& start)
{
    for (const QLabel* label : panel.findChildren<QLabel*>())
        if (label->text().startsWith(start))
            return label->text();
    return QString();
}

QString rightLabel(const QWidget& panel) { return labelStarting(panel, "<FONT COLOR='green'>"); }
QString wrongLabel(const QWidget& panel) { return labelStarting(panel, "<FONT COLOR='red'>"); }

QPushButton* reportButton(const QWidget& panel) { return panel.findChild<QPushButton*>("PushButton"); }

using Results = QMap<QString, QPoint>;

} // namespace

class tst_NotesLernStatistic : public QObject
{
    Q_OBJECT
private slots:
    void freshPanelShowsZeroAndAnEmptyBar();
    void countsLiveInTheBar();
    void resultsAddUpPerKey();
    void resetEmptiesCountsAndResults();
    void reportButtonOpensTheCurrentResults();
};

void tst_NotesLernStatistic::freshPanelShowsZeroAndAnEmptyBar()
{
    NotesLernStatistic panel(nullptr);
    QCOMPARE(rightLabel(panel), QString("<FONT COLOR='green'>Right:0</FONT>"));
    QCOMPARE(wrongLabel(panel), QString("<FONT COLOR='red'>Wrong:0</FONT>"));
    QVERIFY(panel.results().isEmpty());
    auto* bar = panel.findChild<NotesLernBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->right() + bar->wrong(), 0);

    QPushButton* button = reportButton(panel);
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Full Report"));
    QCOMPARE(button->minimumHeight(), 32);
}

void tst_NotesLernStatistic::countsLiveInTheBar()
{
    NotesLernStatistic panel(nullptr);
    auto* bar = panel.findChild<NotesLernBar*>();
    for (int i = 0; i < 3; ++i)
        panel.incRight();
    panel.incWrong();
    QCOMPARE(panel.rightCount(), 3);
    QCOMPARE(panel.wrongCount(), 1);
    QCOMPARE(bar->right(), 3);
    QCOMPARE(bar->wrong(), 1);
    QCOMPARE(rightLabel(panel), QString("<FONT COLOR='green'>Right:3</FONT>"));
    QCOMPARE(wrongLabel(panel), QString("<FONT COLOR='red'>Wrong:1</FONT>"));

    // Whatever sets the bar directly is what the panel reports.
    bar->setWrong(12);
    // The getter sees 12 without any call on the panel, whereas the label is compared only after
    // an explicit updateLabels().
    QCOMPARE(panel.wrongCount(), 12);
    panel.updateLabels();
    QCOMPARE(wrongLabel(panel), QString("<FONT COLOR='red'>Wrong:12</FONT>"));
}

void tst_NotesLernStatistic::resultsAddUpPerKey()
{
    NotesLernStatistic panel(nullptr);
    panel.addResult("C", QPoint(1, 0));
    panel.addResult("C", QPoint(1, 0));
    panel.addResult("C", QPoint(0, 1));
    panel.addResult("A#", QPoint(0, 1));
    panel.addResult("B", QPoint(3, 4));
    // Points add up by component: C gets (1,0) + (1,0) + (0,1) = (2,1).
    QCOMPARE(panel.results(), (Results{{"C", QPoint(2, 1)}, {"A#", QPoint(0, 1)}, {"B", QPoint(3, 4)}}));
    QCOMPARE(panel.results().keys(), (QStringList{"A#", "B", "C"}));
    // Results are kept apart from the counts.
    QCOMPARE(panel.rightCount(), 0);
    QCOMPARE(panel.wrongCount(), 0);
}

void tst_NotesLernStatistic::resetEmptiesCountsAndResults()
{
    NotesLernStatistic panel(nullptr);
    panel.incRight();
    panel.incWrong();
    panel.addResult("D", QPoint(0, 1));
    panel.reset();
    QCOMPARE(panel.rightCount(), 0);
    QCOMPARE(panel.wrongCount(), 0);
    QVERIFY(panel.results().isEmpty());
    QCOMPARE(rightLabel(panel), QString("<FONT COLOR='green'>Right:0</FONT>"));
    QCOMPARE(wrongLabel(panel), QString("<FONT COLOR='red'>Wrong:0</FONT>"));
}

void tst_NotesLernStatistic::reportButtonOpensTheCurrentResults()
{
    NotesLernStatistic panel(nullptr);
    panel.addResult("G", QPoint(2, 0));
    panel.addResult("E", QPoint(0, 1));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QStringList shownKeys;
    bool parented = false;
    // Turns null by itself when the dialog is destroyed, so it can be asked after the click
    // without touching a dead object.
    QPointer<QWidget> seen;
    // Must be registered before the click on the report button: the checks right after that click
    // rely on the dialog having been opened, read and answered by then.
    whenModal([&](QWidget* modal) {
        seen = modal;
        parented = modal->parentWidget() == &panel;
        // Any other modal window is closed so that the test can go on. shownKeys then stays empty
        // and its comparison fails.
        if (!qobject_cast<NotesLernReportDialog*>(modal)) {
            modal->close();
            return;
        }
        for (const NotesLernBar* bar : modal->findChildren<NotesLernBar*>())
            shownKeys << QString("%1/%2").arg(bar->right()).arg(bar->wrong());
        QTest::mouseClick(modal->findChild<QPushButton*>("PushButton"), Qt::LeftButton);
    });
    QTest::mouseClick(reportButton(panel), Qt::LeftButton);

    QVERIFY(parented);
    // E comes before G although G was added first, because the rows follow the map's key order.
    // Each entry is right/wrong, so E with (0,1) reads "0/1".
    QCOMPARE(shownKeys, (QStringList{"0/1", "2/0"}));
    // The report is gone once it is answered.
    QVERIFY(seen.isNull());
    QVERIFY(panel.findChildren<NotesLernReportDialog*>().isEmpty());
}

STRUMVALE_APP_TEST_MAIN(tst_NotesLernStatistic)
#include "tst_NotesLernStatistic.moc"
