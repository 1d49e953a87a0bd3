// How long a start takes with many stored favourites: the settings read
// and the main window built, shown and painted, against the same start with
// the default favourite only; then opening the favourites menu and saving
// one more favourite.
//
//   bench_Favorites [count]     (default 200000; run from build/app)

#include "MainPage.h"

#include <QMMusic/Transposer.h>
#include <QMWidgets/App.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

using QMWidgets::App;

namespace {

// The settings file as the program writes it, with `count` short
// favourites: 200,000 of them make the 5.5 MB file of the report.
void writeSettings(const QString& path, int count)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text = "[Strumvale]\n";
    for (int i = 0; i < count; ++i)
        text += "Favorite" + QByteArray::number(i) + "=F" + QByteArray::number(i) + ":C\\n\n";
    // As a start after an earlier one finds it: with the window's size.
    text += "FavoritesCount=" + QByteArray::number(count) + "\nHeight=600\nNeverShowItAgain=true\nWidth=480\n";
    file.write(text);
    static bool told = false;
    if (!told && count > 0) {
        told = true;
        QTextStream(stdout) << "settings file of " << text.size() << " bytes\n";
    }
}

// Settings read, window built, shown and painted once; the first part
// alone in `reading`.
qint64 timedStart(App& app, qint64* reading = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    app.reopenSettings();
    if (reading)
        *reading = clock.elapsed();
    MainPage page;
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        qFatal("the window did not show");
    page.repaint();
    return clock.elapsed();
}

int offeredCount(MainPage& page)
{
    QMenu* menu = page.findChild<QMenu*>("FavoritesMenu");
    emit menu->aboutToShow();
    int count = 0;
    QList<QMenu*> menus{ menu };
    while (!menus.isEmpty()) {
        QMenu* m = menus.takeFirst();
        emit m->aboutToShow();
        for (QAction* action : m->actions()) {
            if (action->menu())
                menus << action->menu();
            else if (action->data().isValid())
                ++count;
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    App app(argc, argv, "Halvory", "Strumvale");
    app.setLibraryPath("libs/cpp/QMMusic/");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const QString path = App::settingsFilePath("Halvory", "Strumvale");
    QTextStream out(stdout);

    for (const int stored : { 0, count }) {
        writeSettings(path, stored);
        // The first start of a process pays for fonts and styles once.
        if (stored == 0)
            timedStart(app);
        qint64 best = -1;
        qint64 bestReading = -1;
        for (int round = 0; round < 3; ++round) {
            writeSettings(path, stored);
            qint64 reading = 0;
            const qint64 ms = timedStart(app, &reading);
            best = best < 0 ? ms : qMin(best, ms);
            bestReading = bestReading < 0 ? reading : qMin(bestReading, reading);
        }
        out << "start with " << stored << " favourites: " << best << " ms (best of 3), of which reading the settings "
            << bestReading << " ms\n";
        out.flush();
    }

    writeSettings(path, count);
    app.reopenSettings();
    {
        QElapsedTimer strip;
        strip.start();
        QMMusic::Transposer alone;
        out << "the transposer strip alone, built on " << count << " favourites: " << strip.elapsed() << " ms\n";
    }
    MainPage page;
    page.show();
    QTest::qWaitForWindowExposed(&page);
    QElapsedTimer clock;
    clock.start();
    const int offered = offeredCount(page);
    out << "favourites menu opened, " << offered << " offered: " << clock.elapsed() << " ms\n";

    auto* strip = page.findChild<QMMusic::Transposer*>();
    strip->setChords({ "C\n", "G\n7" });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->setTextValue("One more");
            dialog->accept();
        }
    });
    answer.start(5);
    clock.restart();
    for (QAction* action : page.findChild<QMenu*>("FavoritesMenu")->actions()) {
        if (action->text() == "&Save...") {
            action->trigger();
            break;
        }
    }
    out << "one more favourite saved: " << clock.elapsed() << " ms\n";
    QSettings check(path, QSettings::IniFormat);
    out << "stored afterwards: " << check.value("Strumvale/FavoritesCount").toInt() << "\n";
    return 0;
}
