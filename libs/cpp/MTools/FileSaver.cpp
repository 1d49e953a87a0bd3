#include "FileSaver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MTools {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MTools::FileSaver", text);
}

// Closes the descriptor and removes the unfinished file unless released.
class TemporaryFile
{
public:
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
    int fd = -1;
    QString path;
};

} // namespace

bool FileSaver::writeAll(int fd, const QByteArray& bytes, int* error)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (written == 0) {
            *error = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QString FileSaver::reasonForError(int error)
{
    switch (error) {
    case ENOSPC:
        return tr("no space left on the device");
#ifdef EDQUOT
    case EDQUOT:
        return tr("the disk quota is used up");
#endif
    case EFBIG:
        return tr("the file would be larger than allowed");
    case EACCES:
    case EPERM:
        return tr("permission denied");
    case EROFS:
        return tr("the device is read-only");
    case ENOENT:
    case ENOTDIR:
        return tr("the folder does not exist");
    case EISDIR:
        return tr("a folder has that name");
    case EIO:
        return tr("the device reported an input/output error");
    default: {
        QString text = QString::fromLocal8Bit(std::strerror(error));
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    }
    }
}

QString FileSaver::save(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return tr("no file name was given");
    QFileInfo target(path);
    // A link keeps pointing at the file it named: the new bytes go there.
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    if (target.isDir())
        return reasonForError(EISDIR);
    if (target.exists() && !target.isFile())
        return tr("it is not a regular file");

    // Written beside the target and renamed over it only when every byte is
    // known to be on the disk, so a failure at any step keeps the earlier
    // file whole.
    TemporaryFile temporary;
    const QByteArray pattern = QFile::encodeName(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    QByteArray name = pattern;
    temporary.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (temporary.fd < 0)
        return reasonForError(errno);
    temporary.path = QFile::decodeName(name);

    int error = 0;
    if (!writeAll(temporary.fd, bytes, &error))
        return reasonForError(error);
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(temporary.fd) != 0 && errno != EINVAL && errno != EROFS)
        return reasonForError(errno);
    struct stat written {};
    if (::fstat(temporary.fd, &written) != 0)
        return reasonForError(errno);
    if (written.st_size != bytes.size())
        return reasonForError(ENOSPC);

    // A file saved over keeps who may read it; a new one gets the usual
    // rights of the user's files.
    struct stat earlier {};
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    mode_t mode = 0666;
    if (::stat(targetName.constData(), &earlier) == 0) {
        mode = earlier.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(temporary.fd, mode);

    const int fd = temporary.fd;
    temporary.fd = -1;
    if (::close(fd) != 0)
        return reasonForError(errno);
    if (::rename(name.constData(), targetName.constData()) != 0)
        return reasonForError(errno);
    temporary.path.clear();
    return QString();
}

QString FileSaver::save(const QString& path, const std::function<bool(QIODevice&)>& write,
                        const QString& failureReason)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        return failureReason.isEmpty() ? tr("the data could not be prepared") : failureReason;
    buffer.close();
    return save(path, bytes);
}

} // namespace MTools
