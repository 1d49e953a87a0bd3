// Draws the note-finding pages' side pictures from the pages' table.
//
//   sidepictures <NoteFindingPages.csv> <output-dir>
//
// For each row, the right picture (the instrument's head, or the treble end
// of a keyboard) and the left one (its body, or the bass end) under the file
// names of their resource paths; ".jpg" names are written as JPEG, others
// as PNG.

#include "Parallel.h"
#include "SidePicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "sidepictures: %s\n", qPrintable(message));
    return 1;
}

struct Job
{
    QString instrument;
    bool head;
    QString file;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail("usage: sidepictures <NoteFindingPages.csv> <output-dir>");
    QFile table(args[1]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail("cannot read " + args[1]);
    const QDir out(args[2]);
    if (!QDir().mkpath(out.path()))
        return fail("cannot create " + out.path());

    QVector<Job> jobs;
    const QStringList lines = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].trimmed().split(',');
        if (cells.size() != 7)
            return fail("line " + QString::number(i + 1) + " does not have 7 fields");
        for (int column : {2, 3}) {
            if (!cells[column].startsWith(":/"))
                return fail("\"" + cells[column] + "\" is not a resource path");
            jobs.append({cells[0], column == 2, cells[column].mid(2)});
        }
    }

    std::atomic<bool> ok{true};
    parallelFor(jobs.size(), [&](int i) {
        const Job& job = jobs[i];
        const QImage picture = drawSidePicture(job.instrument, job.head);
        if (picture.isNull()) {
            std::fprintf(stderr, "sidepictures: no look for \"%s\"\n", qPrintable(job.instrument));
            ok = false;
            return;
        }
        const bool jpeg = job.file.endsWith(".jpg");
        QImageWriter writer(out.filePath(job.file), jpeg ? "jpg" : "png");
        writer.setQuality(jpeg ? 90 : -1);
        if (!writer.write(picture)) {
            std::fprintf(stderr, "sidepictures: cannot write %s: %s\n", qPrintable(job.file),
                         qPrintable(writer.errorString()));
            ok = false;
        }
    });
    return ok ? 0 : 1;
}
