#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace MTools {

// Replaces a file's contents so that either the new bytes are all on the
// disk or the earlier file is left exactly as it was. Qt's own QSaveFile
// misses a write that fails while its last buffered bytes are flushed (a
// full disk then gives an empty file reported as saved), so every save of
// the libraries goes through here instead.
//
// What the user protected stays protected, whoever runs the program (root
// writes anything the system lets it): a file or folder whose mode bits
// give the user no write permission is refused, not replaced. A link is
// saved through to the file it names; a link to nothing, a circle of links
// or a link to what is not a file is refused. A file with more than one
// name (a hard link), or whose owner the program could not keep, is
// written in place once its new contents have been written and verified
// beside it, so that every name keeps seeing the same file.
class FileSaver
{
public:
    // Writes `bytes` to `path`. Returns an empty string on success, else
    // why it failed, in words a user can read after "could not be saved: "
    // ("no space left on the device", "the file is read-only").
    static QString save(const QString& path, const QByteArray& bytes);

    // Saves as above and keeps the earlier file, untouched, under the new
    // name `keepEarlierAs` in the same folder: it gets that second name just
    // before the new file takes its place, so nothing is copied. Where that
    // cannot be (the file has other names, or would be written in place, or
    // the folder gives no second names), nothing is touched and the reason
    // is returned; with no earlier file this is a plain save.
    static QString save(const QString& path, const QByteArray& bytes, const QString& keepEarlierAs);

    // Lets `write` produce the bytes (a picture's save into a device, for
    // example) and saves them as above; a `write` that returns false fails
    // the save with `failureReason`.
    static QString save(const QString& path, const std::function<bool(QIODevice&)>& write,
                        const QString& failureReason = QString());

    // The user's words for a system error number, as save() returns them.
    static QString reasonForError(int error);

    // Writes all of `bytes` to an open file, past any buffer, so that every
    // failure is seen; false with the system error number in `error`.
    static bool writeAll(int fd, const QByteArray& bytes, int* error);
};

} // namespace MTools
