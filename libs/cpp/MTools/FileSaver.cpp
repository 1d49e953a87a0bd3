#include "FileSaver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace MTools {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MTools::FileSaver", text);
}

// The system gives up on a chain of links after as many.
constexpr int MaximumLinks = 40;

// Closes the descriptor and removes the unfinished file unless released.
class TemporaryFile
{
public:
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(path.constData());
    }
    int fd = -1;
    QByteArray path;
};

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

// Whether the mode bits give this user write permission: the owner's, the
// group's or everyone else's bits, as the system picks them. The system lets
// root write anything; a file or folder without any write bit is still one
// its user meant to keep as it is.
bool modeLetsWrite(const struct stat& info)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (info.st_uid == user)
        return (info.st_mode & S_IWUSR) != 0;
    if (inGroup(info.st_gid))
        return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

QByteArray folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The name of the file a save writes first, beside the target: a dot, as
// much of the target's name as leaves room, and six random characters.
// Never longer than the target's own name where that is longer than the
// pattern, so it fits wherever the target's name fits.
QByteArray temporaryPattern(const QByteArray& folder, const QByteArray& baseName)
{
    static const QByteArray suffix = ".XXXXXX";
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    int keep = int(qMin<long>(baseName.size(), nameMax - 1 - suffix.size()));
    // Cut between characters, not inside one (UTF-8 continuation bytes
    // are 10xxxxxx).
    while (keep > 0 && keep < baseName.size() && (uchar(baseName.at(keep)) & 0xC0) == 0x80)
        --keep;
    const QByteArray prefix = folder == "/" ? folder : folder + '/';
    return prefix + '.' + baseName.left(qMax(keep, 0)) + suffix;
}

// The extended attributes of a file (its access control list among them),
// name and value, read without opening it: a file its user may write but
// not read has them too.
struct Attribute
{
    QByteArray name;
    QByteArray value;
};

// 0 when the names could be read (none where the file system keeps none),
// else the system's error number.
int attributeNames(const QByteArray& path, int fd, QList<QByteArray>* names)
{
    names->clear();
    QByteArray list;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        if (size == 0)
            return 0;
        list.resize(int(size));
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(size))
                                    : ::llistxattr(path.constData(), list.data(), size_t(size));
        if (got >= 0) {
            list.truncate(int(got));
            for (const QByteArray& name : list.split('\0')) {
                if (!name.isEmpty())
                    names->append(name);
            }
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

int attributeValue(const QByteArray& path, int fd, const QByteArray& name, QByteArray* value, bool* present)
{
    *present = true;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.constData(), nullptr, 0)
                                     : ::lgetxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0) {
            // Gone since the names were read.
            if (errno == ENODATA) {
                *present = false;
                return 0;
            }
            return errno;
        }
        value->resize(int(size));
        const ssize_t got = fd >= 0 ? ::fgetxattr(fd, name.constData(), value->data(), size_t(size))
                                    : ::lgetxattr(path.constData(), name.constData(), value->data(), size_t(size));
        if (got >= 0) {
            value->truncate(int(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

int attributesOf(const QByteArray& path, QList<Attribute>* attributes)
{
    attributes->clear();
    QList<QByteArray> names;
    if (const int error = attributeNames(path, -1, &names))
        return error;
    for (const QByteArray& name : qAsConst(names)) {
        Attribute attribute{ name, QByteArray() };
        bool present = true;
        if (const int error = attributeValue(path, -1, name, &attribute.value, &present))
            return error;
        if (present)
            attributes->append(attribute);
    }
    return 0;
}

// Gives the new file exactly the attributes of the one it replaces: those
// it lacks are set, those the folder gave it that the file did not have
// (an inherited access list) are taken off. Only what differs is written,
// so a label the system gave both alike needs no permission to set.
// 0 when done, else the system's error number.
int carryAttributes(const QList<Attribute>& attributes, int fd)
{
    QList<QByteArray> present;
    if (const int error = attributeNames(QByteArray(), fd, &present))
        return attributes.isEmpty() ? 0 : error;
    for (const Attribute& attribute : attributes) {
        if (present.contains(attribute.name)) {
            QByteArray value;
            bool there = true;
            if (attributeValue(QByteArray(), fd, attribute.name, &value, &there) == 0 && there
                && value == attribute.value)
                continue;
        }
        if (::fsetxattr(fd, attribute.name.constData(), attribute.value.constData(), size_t(attribute.value.size()), 0)
            != 0)
            return errno;
    }
    for (const QByteArray& name : qAsConst(present)) {
        bool kept = false;
        for (const Attribute& attribute : attributes)
            kept = kept || attribute.name == name;
        if (!kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    return 0;
}

// The file a save writes: the path with its links followed.
struct Target
{
    QByteArray path;
    bool exists = false;
    struct stat info {};
};

// Follows the links from `path` one by one (a link's target may be
// relative to its own folder); empty when there is a file or a free name
// at the end, else why the save cannot go there.
QString resolve(const QString& path, Target* target)
{
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT)
                return FileSaver::reasonForError(error);
            // A link to nothing is refused rather than written through: the
            // name it gives may lie anywhere, and the user saved to the link.
            if (links > 0)
                return tr("it is a link to %1, which does not exist").arg(QFile::decodeName(current));
            target->path = current;
            return QString();
        }
        if (!S_ISLNK(info.st_mode)) {
            target->path = current;
            target->exists = true;
            target->info = info;
            return QString();
        }
        if (links == MaximumLinks)
            return FileSaver::reasonForError(ELOOP);
        char text[PATH_MAX + 1];
        const ssize_t size = ::readlink(current.constData(), text, PATH_MAX);
        if (size < 0)
            return FileSaver::reasonForError(errno);
        const QByteArray next(text, int(size));
        current = next.startsWith('/') ? next : folderOf(current) + '/' + next;
    }
}

bool readsBack(int fd, const QByteArray& bytes, int* error)
{
    char block[65536];
    qint64 offset = 0;
    while (offset < bytes.size()) {
        const ssize_t got = ::pread(fd, block, size_t(qMin<qint64>(sizeof block, bytes.size() - offset)), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            *error = got < 0 ? errno : EIO;
            return false;
        }
        if (std::memcmp(block, bytes.constData() + offset, size_t(got)) != 0) {
            *error = EIO;
            return false;
        }
        offset += got;
    }
    return true;
}

bool readWhole(int fd, qint64 size, QByteArray* bytes, int* error)
{
    if (size > qint64(INT_MAX) - 1) {
        *error = EFBIG;
        return false;
    }
    bytes->resize(int(size));
    qint64 offset = 0;
    while (offset < size) {
        const ssize_t got = ::pread(fd, bytes->data() + offset, size_t(size - offset), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            return false;
        }
        if (got == 0)
            break;
        offset += got;
    }
    bytes->truncate(int(offset));
    return true;
}

// The file's contents replaced by `bytes`, on the disk.
bool overwrite(int fd, const QByteArray& bytes, int* error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        *error = errno;
        return false;
    }
    if (!FileSaver::writeAll(fd, bytes, error))
        return false;
    if (::ftruncate(fd, bytes.size()) != 0 || (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)) {
        *error = errno;
        return false;
    }
    return true;
}

// Gives the temporary file a name the user can find beside the file;
// returns the name it has.
QByteArray keepForTheUser(TemporaryFile& temporary, const QByteArray& targetPath)
{
    QByteArray kept = temporary.path;
    for (int n = 1; n <= 100; ++n) {
        const QByteArray candidate = targetPath + ".new" + (n == 1 ? QByteArray() : "-" + QByteArray::number(n));
        if (::link(temporary.path.constData(), candidate.constData()) == 0) {
            ::unlink(temporary.path.constData());
            kept = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    temporary.path.clear();
    return kept;
}

// Writes the file itself, so that its other names (hard links) and its
// owner stay as they were. The copy beside it has shown that the bytes can
// be written and read back; the room the longer contents need is taken
// before anything is overwritten, and should the write fail all the same,
// the earlier contents are put back.
QString writeInPlace(const Target& target, TemporaryFile& temporary, const QByteArray& bytes)
{
    int error = 0;
    if (!readsBack(temporary.fd, bytes, &error))
        return FileSaver::reasonForError(error);
    const Descriptor file(::open(target.path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.fd < 0)
        return FileSaver::reasonForError(errno);
    struct stat now {};
    if (::fstat(file.fd, &now) != 0)
        return FileSaver::reasonForError(errno);
    if (now.st_dev != target.info.st_dev || now.st_ino != target.info.st_ino || !S_ISREG(now.st_mode))
        return tr("the file was replaced while it was being saved");
    QByteArray earlier;
    if (!readWhole(file.fd, now.st_size, &earlier, &error))
        return FileSaver::reasonForError(error);
    if (bytes.size() > earlier.size() && ::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        return FileSaver::reasonForError(errno);
    if (overwrite(file.fd, bytes, &error))
        return QString();
    int again = 0;
    if (overwrite(file.fd, earlier, &again))
        return FileSaver::reasonForError(error);
    const QByteArray kept = keepForTheUser(temporary, target.path);
    return tr("%1; the file may be damaged, its new contents are kept in %2")
        .arg(FileSaver::reasonForError(error), QFile::decodeName(kept));
}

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
    case ELOOP:
        return tr("its links lead round in a circle");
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
    return save(path, bytes, QString());
}

QString FileSaver::save(const QString& path, const QByteArray& bytes, const QString& keepEarlierAs)
{
    if (path.isEmpty())
        return tr("no file name was given");
    Target target;
    const QString unreachable = resolve(path, &target);
    if (!unreachable.isEmpty())
        return unreachable;
    if (target.exists) {
        if (S_ISDIR(target.info.st_mode))
            return reasonForError(EISDIR);
        if (!S_ISREG(target.info.st_mode))
            return tr("it is not a regular file");
        if (!modeLetsWrite(target.info))
            return tr("the file is read-only");
        // Access lists and read-only mounts have their say as well.
        if (::access(target.path.constData(), W_OK) != 0)
            return reasonForError(errno);
    }
    const QByteArray folder = folderOf(target.path);
    struct stat folderInfo {};
    if (::stat(folder.constData(), &folderInfo) != 0)
        return reasonForError(errno);
    if (!S_ISDIR(folderInfo.st_mode))
        return reasonForError(ENOTDIR);
    if (!modeLetsWrite(folderInfo))
        return tr("the folder is read-only");

    // Written beside the target and renamed over it only when every byte is
    // known to be on the disk, so a failure at any step keeps the earlier
    // file whole.
    TemporaryFile temporary;
    const QByteArray baseName = target.path.mid(target.path.lastIndexOf('/') + 1);
    QByteArray name = temporaryPattern(folder, baseName);
    temporary.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (temporary.fd < 0)
        return reasonForError(errno);
    temporary.path = name;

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

    if (target.exists) {
        // A new file in its place would leave the other names with the
        // earlier contents, or hand the file to another owner.
        bool inPlace = target.info.st_nlink > 1;
        if (!inPlace && (written.st_uid != target.info.st_uid || written.st_gid != target.info.st_gid))
            inPlace = ::fchown(temporary.fd, target.info.st_uid, target.info.st_gid) != 0;
        if (!inPlace) {
            // The access list and the other extended attributes go with the
            // file; where they cannot be read or given to the new file, the
            // file itself is written, so that none is lost.
            ::fchmod(temporary.fd, target.info.st_mode & 07777);
            QList<Attribute> attributes;
            inPlace = attributesOf(target.path, &attributes) != 0 || carryAttributes(attributes, temporary.fd) != 0;
        }
        if (inPlace) {
            // Written in place, the earlier contents are gone.
            if (!keepEarlierAs.isEmpty())
                return tr("the earlier file cannot be kept under a second name");
            return writeInPlace(target, temporary, bytes);
        }
    }

    // A file saved over keeps who may read it; a new one gets the usual
    // rights of the user's files.
    mode_t mode = 0666;
    if (target.exists) {
        mode = target.info.st_mode & 07777;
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
    QByteArray kept;
    if (target.exists && !keepEarlierAs.isEmpty()) {
        kept = QFile::encodeName(keepEarlierAs);
        if (::link(target.path.constData(), kept.constData()) != 0)
            return reasonForError(errno);
    }
    if (::rename(name.constData(), target.path.constData()) != 0) {
        const int error = errno;
        if (!kept.isEmpty())
            ::unlink(kept.constData());
        return reasonForError(error);
    }
    temporary.path.clear();
    // The new name reaches the disk with the folder.
    const Descriptor folderFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.fd >= 0)
        ::fsync(folderFd.fd);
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
