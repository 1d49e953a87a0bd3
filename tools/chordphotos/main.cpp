// Renders the chord photographs of one instrument: a square JPEG for every
// distinct fingering of its chord table, named "<instrument>_<code>.jpg",
// the name the chord view looks up.
//
//   chordphotos --instrument <id> [--threads <n>] [--contact-sheet <png>]
//               <table.csv> <output-dir>
//
// Beside the photographs it writes layout.txt: where each photograph shows
// its strings, frets and keys (see PhotoLayout.h), so that the photograph
// test can read every picture as a player would.
//
// The contact sheet, all photographs on one page with their codes, is for
// looking the set over; the build does not make it.

#include "ChordTable.h"
#include "Profile.h"
#include "Scene.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace photo;

namespace {

// Always returns 1, so a caller can report and leave main in one statement; bad usage exits with 2
// instead.
int fail(const QString& message)
{
    std::fprintf(stderr, "chordphotos: %s\n", qPrintable(message));
    return 1;
}

QImage contactSheet(const std::vector<std::pair<QString, QImage>>& photos, const QString& title)
{
    const int cell = 136, label = 14, cols = 12;
    // Rounds up so that a part-filled last row still gets its space: 13 photographs give (13 + 11)
    // / 12 = 2 rows.
    const int rows = int(photos.size() + cols - 1) / cols;
    QImage sheet(cols * cell, rows * (cell + label) + 24, QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font;
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, sheet.width(), 22), Qt::AlignCenter, title);
    for (size_t i = 0; i < photos.size(); ++i) {
        // Fills row by row below the 24 pixel title band; photograph 13 lands in column 1 of row
        // 1, at x = 136, y = 24 + 150 = 174.
        const int x = int(i % cols) * cell, y = 24 + int(i / cols) * (cell + label);
        p.drawImage(QRect(x + 4, y, cell - 8, cell - 8), photos[i].second);
        // The caption starts where the picture ends, at y + 128, and its 18 pixels end at y + 146,
        // inside the row's pitch of 150.
        p.drawText(QRect(x, y + cell - 8, cell, label + 4), Qt::AlignCenter, photos[i].first);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Labels on the contact sheet need fonts, and fonts a GUI application;
    // no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable above has to be set
    // before it.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString instrument, sheetPath;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. The
    // cap of 8 holds for this default only; --threads can exceed it.
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option given last, without its value, fails this test and is reported below as
        // unknown.
        if ((a == "--instrument" || a == "--threads" || a == "--contact-sheet") && i + 1 < args.size()) {
            const QString value = args.at(++i);
            if (a == "--instrument")
                instrument = value;
            else if (a == "--contact-sheet")
                sheetPath = value;
            else {
                bool ok = false;
                threads = value.toUInt(&ok);
                if (!ok || threads == 0)
                    return fail("--threads wants a positive number, not \"" + value + "\"");
            }
        } else if (a.startsWith("--")) {
            return fail("unknown option " + a);
        } else {
            positional << a;
        }
    }
    if (instrument.isEmpty() || positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: chordphotos --instrument <id> [--threads <n>] [--contact-sheet <png>] "
                     "<table.csv> <output-dir>\ninstruments: %s\n",
                     qPrintable(profileIds().join(", ")));
        return 2;
    }
    const InstrumentProfile* profile = findProfile(instrument);
    if (!profile)
        return fail("no instrument \"" + instrument + "\"; there are " + profileIds().join(", "));

    QString error;
    const std::unique_ptr<Scene> scene = makeScene(*profile, &error);
    if (!scene)
        return fail(error);
    // The map keeps one entry per code, sorted, which fixes the order of the photographs in
    // layout.txt and on the contact sheet whatever order the threads finish in.
    std::map<QString, std::vector<int>> fingerings;
    if (!readChordTable(positional.at(0), *profile, &fingerings, &error))
        return fail(error);
    const QString outDir = positional.at(1);
    if (!QDir().mkpath(outDir))
        return fail("cannot create " + outDir);

    std::vector<std::pair<QString, std::vector<int>>> jobs(fingerings.begin(), fingerings.end());
    // Both result vectors get their full size before any thread starts. Each worker then writes
    // only the elements of the index it claimed, so no lock is needed; growing them while the pool
    // runs would break that.
    std::vector<QImage> photos(jobs.size());
    std::vector<QStringList> layouts(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. Each worker stops at its
        // first index past the end, so 3 jobs on 2 threads leave next at 5.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            // All workers share one scene, so render must tolerate concurrent calls on the same
            // object.
            photos[i] = scene->render(jobs[i].second, &layouts[i]);
            const QString path = outDir + "/" + profile->id + "_" + jobs[i].first + ".jpg";
            QImageWriter writer(path, "jpg");
            writer.setQuality(90);
            writer.setOptimizedWrite(true);
            if (!writer.write(photos[i])) {
                std::fprintf(stderr, "chordphotos: cannot write %s: %s\n", qPrintable(path),
                             qPrintable(writer.errorString()));
                // A failed write does not stop the others; it only turns the exit code to 1 at the
                // end.
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    // The images and layouts may be read only after every join, which also makes the workers'
    // writes visible here.
    for (std::thread& t : pool)
        t.join();

    QFile layout(outDir + "/layout.txt");
    if (!layout.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return fail("cannot write " + layout.fileName());
    for (size_t i = 0; i < jobs.size(); ++i) {
        // One block per photograph: a line with its code, the lines render supplied, then "end".
        const QString block = "photo " + jobs[i].first + "\n" + layouts[i].join('\n') + "\nend\n";
        layout.write(block.toUtf8());
    }
    // Writes are buffered, so a full disk may show only here; close returns no result to test.
    if (!layout.flush())
        return fail("cannot write " + layout.fileName());
    layout.close();

    if (!sheetPath.isEmpty()) {
        std::vector<std::pair<QString, QImage>> all;
        for (size_t i = 0; i < jobs.size(); ++i)
            all.push_back({jobs[i].first, photos[i]});
        const QString title = QStringLiteral("%1: %2 fingerings").arg(profile->id).arg(jobs.size());
        if (!contactSheet(all, title).save(sheetPath))
            return fail("cannot write " + sheetPath);
    }
    return failed ? 1 : 0;
}
