// What hovering the staff costs: one mouse move into a new step plus the
// repaint that resolves and labels the note, on a staff 900 pixels high; and
// what a resize costs, when the position table is rebuilt and the clefs and
// head are scaled anew for the next paint.

#include <QMMusic/NotesWidget.h>
#include <QMMusic/StaffGeometry.h>
#include <QMWidgets/App.h>

#include <QMouseEvent>
#include <QtTest>

namespace {

void move(QWidget* staff, const QPoint& at)
{
    QMouseEvent event(QEvent::MouseMove, at, staff->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(staff, &event);
}

} // namespace

class bench_NotesWidget : public QObject
{
    Q_OBJECT
private slots:
    void hover_data();
    void hover();
    void resizeAndFirstPaint_data();
    void resizeAndFirstPaint();
};

void bench_NotesWidget::hover_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("labelToo");
    for (const char* page : {"piano", "Banjo", "Bass"}) {
        QTest::addRow("%s, staff only", page) << page << false;
        QTest::addRow("%s, with the label's repaint", page) << page << true;
    }
}

void bench_NotesWidget::hover()
{
    QFETCH(QString, page);
    QFETCH(bool, labelToo);
    QMMusic::NotesWidget staff;
    QMMusic::applyStaffGeometry(&staff, QMMusic::staffGeometry(page));
    staff.resize(700, 900);
    staff.show();
    QVERIFY(QTest::qWaitForWindowExposed(&staff));
    QSignalSpy changed(&staff, &QMMusic::NotesWidget::noteChanged);
    // Two places a few steps apart, so that every move names a new note.
    const QPoint places[] = {QPoint(350, 450), QPoint(350, 520)};
    move(&staff, places[1]);
    staff.repaint();
    int next = 0;
    QBENCHMARK {
        move(&staff, places[next]);
        staff.repaint();
        if (labelToo)
            QCoreApplication::processEvents();
        next = 1 - next;
    }
    QVERIFY(changed.count() > 1);
}

void bench_NotesWidget::resizeAndFirstPaint_data()
{
    QTest::addColumn<QString>("page");
    for (const char* page : {"piano", "Ukulele", "Bass"})
        QTest::newRow(page) << page;
}

void bench_NotesWidget::resizeAndFirstPaint()
{
    QFETCH(QString, page);
    QMMusic::NotesWidget staff;
    QMMusic::applyStaffGeometry(&staff, QMMusic::staffGeometry(page));
    staff.resize(700, 900);
    staff.show();
    QVERIFY(QTest::qWaitForWindowExposed(&staff));
    move(&staff, QPoint(350, 450));
    int height = 900;
    QBENCHMARK {
        height = height == 900 ? 901 : 900;
        staff.resize(700, height);
        staff.repaint();
    }
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    bench_NotesWidget bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_NotesWidget.moc"
