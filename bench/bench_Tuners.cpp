// How long building and showing the tuners window with its eleven pages
// takes (the target is under 300 ms), and how long a press on a string
// repaints the page: the instrument picture is scaled once per size, so a
// repaint only draws it.

#include <QMMusic/GuitarTuner.h>
#include <QMMusic/TuneButton.h>
#include <QMMusic/TunersMainPage.h>
#include <QMWidgets/App.h>

#include <QElapsedTimer>
#include <QtTest>

class bench_Tuners : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QMWidgets::App::instance()->setValue("Width", 736); }

    void buildAndShowWindow()
    {
        QBENCHMARK {
            QMMusic::TunersMainPage page;
            page.resize(736, 636);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            page.grab();
        }
    }

    void repaintAfterPress()
    {
        QMMusic::GuitarTuner page;
        page.resize(480, 636);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.grab();
        QBENCHMARK {
            page.button(0)->setDown(true);
            page.repaint();
            page.button(0)->setDown(false);
        }
    }
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    bench_Tuners bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_Tuners.moc"
