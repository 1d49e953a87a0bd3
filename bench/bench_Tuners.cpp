// How long building and showing the tuners window takes (the target is under
// 300 ms to the first frame), how long switching to another instrument's page
// takes the first time, page and picture built (the target is under 30 ms),
// and how long a press on a string repaints the page: the instrument picture
// is scaled once per size, so a repaint only draws it. Run as it is, the
// window is built once, in a fresh process, with Qt's own first-use work
// (fonts, the style sheet engine, decoding the pictures); with
// "-iterations 5" it shows a window built again. BENCH_EACH=1 in the
// environment prints every page's switch.

#include <QMMusic/GuitarTuner.h>
#include <QMMusic/TuneButton.h>
#include <QMMusic/TunersMainPage.h>
#include <QMWidgets/App.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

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

    // A click on the chooser to the page painted, picture and all: first
    // for each page as it is built, then again for pages already built.
    void switchPage()
    {
        QMMusic::TunersMainPage page;
        page.resize(736, 636);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* stack = page.findChild<QStackedWidget*>();
        const QStringList buttons = {"BassGuitarButton", "UkuleleButton", "BanjoButton",     "ViolinButton",
                                     "ViolaButton",      "CelloButton",   "DoubleBassButton", "BalalaikaButton",
                                     "MandolinButton",   "DombraButton",  "GuitarButton"};
        for (const char* pass : {"first", "again"}) {
            QVector<double> wall, cpu;
            for (const QString& name : buttons) {
                QPushButton* button = page.findChild<QPushButton*>(name);
                QVERIFY(button);
                QCoreApplication::processEvents();
                QElapsedTimer clock;
                const double cpu0 = threadCpuMs();
                clock.start();
                button->click();
                stack->repaint();
                wall << clock.nsecsElapsed() / 1e6;
                cpu << threadCpuMs() - cpu0;
                if (qEnvironmentVariableIsSet("BENCH_EACH"))
                    qInfo("  %s %s: %.1f ms (processor %.1f ms)", pass, qPrintable(name), wall.last(), cpu.last());
            }
            std::sort(wall.begin(), wall.end());
            std::sort(cpu.begin(), cpu.end());
            qInfo("switching page, %s showing: median %.1f ms (processor %.1f ms), worst %.1f ms (processor %.1f ms)",
                  pass, wall.at(wall.size() / 2), cpu.at(cpu.size() / 2), wall.last(), cpu.last());
            if (QLatin1String(pass) == QLatin1String("first"))
                QTest::setBenchmarkResult(wall.at(wall.size() / 2), QTest::WalltimeMilliseconds);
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
