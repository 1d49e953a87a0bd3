/*
 * Builds NotesLernReportDialog from small maps of key name to a point holding right and wrong
 * counts, then reads the report back out of the dialog's layout. The helpers take the first layout
 * item as the box of rows, walk its grids and flatten them into plain values that the tests
 * compare. The nesting and order of the layouts are therefore part of what is tested. Only the
 * last test shows the dialog, because it needs a window to click in.
 */
#include "AppTestMain.h"

#include <QMMusic/NotesLernBar.h>
#include <QMMusic/NotesLernReportDialog.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using QMMusic::NotesLernBar;
using QMMusic::NotesLernReportDialog;

namespace {

using Results = QMap<QString, QPoint>;

// One report row as the user reads it: key, bar counts, green and red labels.
struct Row
{
    QString key;
    QWidget* bar = nullptr;
    QString green;
    QString red;
};

// The first item of the dialog's layout must be a nested layout. The empty report has it too, with
// a count of 0.
QLayout* rowsBox(const NotesLernReportDialog& dialog) { return dialog.layout()->itemAt(0)->layout(); }

// Each report row is a grid of its own, yet its widgets sit in grid row i, not row 0, so one index
// serves for both. An item that is no grid yields an empty list, which the callers' comparisons
// then report.
QList<Row> rows(const NotesLernReportDialog& dialog)
{
    QList<Row> result;
    QLayout* box = rowsBox(dialog);
    for (int i = 0; i < box->count(); ++i) {
        auto* grid = qobject_cast<QGridLayout*>(box->itemAt(i)->layout());
        if (!grid)
            return {};
        auto text = [&](int column) {
            QLayoutItem* item = grid->itemAtPosition(i, column);
            auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString("<none>");
        };
        QLayoutItem* barItem = grid->itemAtPosition(i, 1);
        result << Row{text(0), barItem ? barItem->widget() : nullptr, text(2), text(3)};
    }
    return result;
}

} // namespace

class tst_NotesLernReportDialog : public QObject
{
    Q_OBJECT
private slots:
    void listsKeysInMapOrder();
    void rowShowsItsCounts();
    void emptyReportSaysSoAboveTheButton();
    void okAccepts();
};

void tst_NotesLernReportDialog::listsKeysInMapOrder()
{
    // Given as C, A#, B: a QMap iterates by ascending key, which puts A# first.
    const Results results{{"C", QPoint(1, 0)}, {"A#", QPoint(0, 2)}, {"B", QPoint(1, 1)}};
    NotesLernReportDialog dialog(results, nullptr);
    QStringList keys;
    for (const Row& row : rows(dialog))
        keys << row.key;
    QCOMPARE(keys, (QStringList{"A#", "B", "C"}));
    QCOMPARE(dialog.minimumWidth(), 300);
    QCOMPARE(dialog.windowTitle(), QString());
    // With answers there is no empty-report heading.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY(!label->text().contains("No report data"));
}

void tst_NotesLernReportDialog::rowShowsItsCounts()
{
    Results results{{"C", QPoint(2, 1)}, {"F#", QPoint(0, 3)}};
    NotesLernReportDialog dialog(results, nullptr);
    // Built from a copy: later changes stay out of an open report.
    results["C"] = QPoint(9, 9);
    const QList<Row> shown = rows(dialog);
    // A failed QCOMPARE leaves the test here, before at(0) and at(1) could reach past a shorter
    // list.
    QCOMPARE(shown.size(), 2);

    const Row& c = shown.at(0);
    QCOMPARE(c.key, QString("C"));
    QCOMPARE(c.green, QString("<FONT COLOR='#00FF00'>2</FONT>"));
    QCOMPARE(c.red, QString("<FONT COLOR='#FF0000'>1</FONT>"));
    auto* bar = qobject_cast<NotesLernBar*>(c.bar);
    QVERIFY(bar);
    QCOMPARE(bar->right(), 2);
    QCOMPARE(bar->wrong(), 1);
    QCOMPARE(bar->minimumWidth(), 175);

    const Row& fs = shown.at(1);
    QCOMPARE(fs.key, QString("F#"));
    QCOMPARE(fs.green, QString("<FONT COLOR='#00FF00'>0</FONT>"));
    QCOMPARE(fs.red, QString("<FONT COLOR='#FF0000'>3</FONT>"));
}

void tst_NotesLernReportDialog::emptyReportSaysSoAboveTheButton()
{
    NotesLernReportDialog dialog(Results(), nullptr);
    QLayout* layout = dialog.layout();
    // Rows box, heading and button. The box keeps its place even without rows, so the indexes 1
    // and 2 below hold.
    QCOMPARE(layout->count(), 3);
    QCOMPARE(rowsBox(dialog)->count(), 0);
    auto* heading = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
    QVERIFY(heading);
    QCOMPARE(heading->text(), QString("<CENTER><H2>No report data is available</H2></CENTER>"));
    auto* button = qobject_cast<QPushButton*>(layout->itemAt(2)->widget());
    QVERIFY(button);
    QCOMPARE(button->text(), QString("&Ok"));
    QCOMPARE(button->objectName(), QString("PushButton"));
    QCOMPARE(button->minimumHeight(), 32);
    QCOMPARE(button->maximumHeight(), 32);
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
}

void tst_NotesLernReportDialog::okAccepts()
{
    NotesLernReportDialog dialog(Results{{"E", QPoint(1, 0)}}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>("PushButton"), Qt::LeftButton);
    // A new QDialog's result is Rejected, so Accepted can only come from the click.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

STRUMVALE_APP_TEST_MAIN(tst_NotesLernReportDialog)
#include "tst_NotesLernReportDialog.moc"
