#pragma once

#include <QByteArray>
#include <QString>

namespace MTools {

// Reads a file the user chose only when it is a regular file of a sane
// size: a named pipe or a device chosen in a file dialog would otherwise
// block the window until something writes to it, or never end.
class RegularFile
{
public:
    // The whole file in `path` when it is a regular file of at most
    // `maximumBytes` bytes. Otherwise empty, with `problem` set to why, in
    // words a user can read after "could not be opened: ".
    static QByteArray read(const QString& path, qint64 maximumBytes, QString* problem = nullptr);

    // Empty when `path` names a regular file of at most `maximumBytes`
    // bytes (any size for a negative limit); else why not, as read() says.
    // Opening without waiting tells a pipe from a file without blocking.
    static QString problem(const QString& path, qint64 maximumBytes = -1);
};

} // namespace MTools
