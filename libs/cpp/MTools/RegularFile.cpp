/*
 * Opens a path only if it names a regular file within a size limit, and turns each refusal into
 * words for the user. Both public functions go through openRegular, which hands back an open
 * descriptor or -1 with the reason. One closes the descriptor at once and returns just the reason;
 * the other reads the contents in blocks. An empty reason means success throughout.
 */
#include "RegularFile.h"

#include "FileSaver.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MTools {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MTools::RegularFile", text);
}

// Keeps one decimal below 10 MB, so 1572864 bytes gives "1.5" and 10485760 gives "10".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes < 10 * 1024 * 1024 ? 1 : 0);
}

// Opens `path` for reading without waiting on a pipe's writer, and checks
// what it is again on the open descriptor, so that nothing swapped in
// between is read.
int openRegular(const QString& path, qint64 maximumBytes, QString* problem, qint64* size)
{
    if (path.isEmpty()) {
        *problem = tr("no file name was given");
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening some devices already does
    // something (a tape rewinds, a watchdog starts counting).
    struct stat named {};
    if (::stat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        *problem = S_ISDIR(named.st_mode) ? tr("it is a folder") : tr("it is not a regular file");
        return -1;
    }
    // O_NONBLOCK makes opening a pipe return at once, and O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile. A path that stat could not examine also gets here, so that open
    // reports the reason.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = errno == ENOENT ? tr("the file does not exist") : FileSaver::reasonForError(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *problem = FileSaver::reasonForError(errno);
        ::close(fd);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        *problem = tr("it is a folder");
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *problem = tr("it is not a regular file");
        ::close(fd);
        return -1;
    }
    if (maximumBytes >= 0 && info.st_size > maximumBytes) {
        *problem = tr("it is larger than %1 MB").arg(megabytes(maximumBytes));
        ::close(fd);
        return -1;
    }
    *size = info.st_size;
    // From here on the caller owns the descriptor and must close it; the failure paths above have
    // closed theirs.
    return fd;
}

} // namespace

QString RegularFile::problem(const QString& path, qint64 maximumBytes)
{
    QString why;
    qint64 size = 0;
    const int fd = openRegular(path, maximumBytes, &why, &size);
    if (fd >= 0)
        ::close(fd);
    return why;
}

QByteArray RegularFile::read(const QString& path, qint64 maximumBytes, QString* problem)
{
    QString why;
    qint64 size = 0;
    const int fd = openRegular(path, maximumBytes, &why, &size);
    if (fd < 0) {
        if (problem)
            *problem = why;
        return QByteArray();
    }
    // The size can change while reading; never read past the limit.
    const qint64 limit = maximumBytes >= 0 ? maximumBytes : std::numeric_limits<int>::max() - 1;
    QByteArray bytes;
    bytes.reserve(int(qMin(size, limit)));
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            why = FileSaver::reasonForError(errno);
            break;
        }
        if (got == 0)
            break;
        // Tested before appending, so the result never grows past the limit, even by part of a
        // block.
        if (bytes.size() + got > limit) {
            why = tr("it is larger than %1 MB").arg(megabytes(limit));
            break;
        }
        bytes.append(block, int(got));
    }
    ::close(fd);
    if (problem)
        *problem = why;
    // A failure midway discards what was read. An empty file also gives an empty array, so only
    // the reason tells the two apart.
    return why.isEmpty() ? bytes : QByteArray();
}

} // namespace MTools
