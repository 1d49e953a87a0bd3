// Draws an instrument board's pictures from its table.
//
//   boardpictures <Word> <table.csv> <output-dir>
//
// A string board's table ("note,x,y,string,fret") gives <Word>_0@2x.jpg and
// one overlay <Word>_<file name note>@2x.png per note; a keyboard's table
// ("key,n,lowFrom,lowTo,upFrom,upTo") gives <Word>_0@2x.jpg and <Word>_<n>.png
// per key. All pictures are 1600 x 388, the tables' frame at twice its size;
// an overlay file keeps only its marked pieces and their places on them.

#include "KeyboardPicture.h"
#include "NeckLooks.h"
#include "NeckPicture.h"
#include "Overlays.h"
#include "Parallel.h"
#include "Tables.h"

#include <QMMusic/BoardOverlay.h>
#include <QMMusic/NoteNames.h>

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "boardpictures: %s\n", qPrintable(message));
    return 1;
}

bool save(const QImage& image, const QString& path, const char* format, int quality)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "boardpictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail("usage: boardpictures <Word> <table.csv> <output-dir>");
    const QString word = args[1];
    const QDir out(args[3]);
    if (!QDir().mkpath(out.path()))
        return fail("cannot create " + out.path());

    QVector<BoardPoint> points;
    QVector<KeyboardKey> keys;
    QString error;
    const TableKind kind = readTable(args[2], &points, &keys, &error);
    if (kind == TableKind::Unknown)
        return fail(error);

    // The board picture and the overlays, each written by whichever thread
    // gets to it first.
    struct Job
    {
        QString file;
        std::function<QImage()> draw;
    };
    QVector<Job> jobs;
    if (kind == TableKind::Points) {
        const NeckLook* look = neckLook(word);
        if (!look)
            return fail("no look for the instrument \"" + word + "\" (see NeckLooks.cpp)");
        jobs.append({word + "_0@2x.jpg", [&, look] { return drawNeckPicture(*look, points, &error); }});
        // The marks sit on the strings the board picture draws.
        QMap<int, StringPath> paths;
        for (const BoardPoint& p : points)
            if (!paths.contains(p.string))
                paths.insert(p.string, stringPath(points, p.string));
        const auto stringY = [paths](int string, float x) { return paths.value(string).y(x); };
        QStringList notes;
        for (const BoardPoint& p : points)
            if (!notes.contains(p.note))
                notes << p.note;
        for (const QString& note : notes) {
            QVector<BoardPoint> run;
            for (const BoardPoint& p : points)
                if (p.note == note)
                    run.append(p);
            jobs.append({word + "_" + QMMusic::boardNoteToFileName(note) + "@2x.png", [run, stringY] {
                             return QMMusic::BoardOverlay::packed(drawNoteOverlay(run, stringY));
                         }});
        }
    } else {
        jobs.append({word + "_0@2x.jpg", [&] { return drawKeyboardPicture(keys, &error); }});
        for (const KeyboardKey& key : keys)
            jobs.append({word + "_" + QString::number(key.number) + ".png",
                         [key] { return QMMusic::BoardOverlay::packed(drawKeyOverlay(key, kKeysTop)); }});
    }

    std::atomic<bool> ok{true};
    // The board picture is the longest job; it goes first.
    parallelFor(jobs.size(), [&](int i) {
        const Job& job = jobs[i];
        const QImage image = job.draw();
        const bool jpeg = job.file.endsWith(".jpg");
        if (image.isNull() || !save(image, out.filePath(job.file), jpeg ? "jpg" : "png", jpeg ? 92 : -1))
            ok = false;
    });
    if (!ok)
        return fail(error.isEmpty() ? "some pictures could not be drawn" : error);
    return 0;
}
