#pragma once

#include "SettingsFileCheck.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

namespace QMWidgets {

// The program's settings file: the INI text Qt writes and reads, in the
// same place, but read and written here. Reading goes through the settings
// check, so a serialised value ("@Variant(...)") never reaches Qt's
// decoder, whatever the file holds and whether or not it could be repaired
// on disk. Writing goes to the descriptor and to the disk before Qt commits
// the file, so a write that fails (a full disk) fails the save and leaves
// the earlier file; Qt's own writer reports such a save as done and leaves
// an empty file.
class SettingsFileFormat
{
public:
    // The format, registered with Qt on first use.
    static QSettings::Format format();
    // The keys whose entries take the room first when a file too large is
    // read (the user's favourites).
    static void setKeptFirst(const QRegularExpression& pattern);

    static bool read(QIODevice& device, QSettings::SettingsMap& map);
    // Whether the last reading of the file at `path` found it damaged (and
    // read only what could be kept).
    static bool wasDamaged(const QString& path);
    static bool write(QIODevice& device, const QSettings::SettingsMap& map);

    // The file's text for `map`, as Qt's INI writer makes it.
    static QByteArray text(const QSettings::SettingsMap& map);
    // One settings text that reads as the texts read one behind the other
    // as Qt's fallbacks read files: a key takes its value from the first
    // text that has it.
    static QByteArray merged(const QList<QByteArray>& texts);
    // The value a settings entry stands for, as Qt's INI reader makes it;
    // false for a serialised value, which is not read.
    static bool valueOf(const SettingsFileCheck::Entry& entry, QVariant* value);

    // What became of the last write of a settings file since forgetWrites().
    struct WriteResult
    {
        bool attempted = false;
        bool done = false;
        int error = 0;       // the system's error number when not done
        qint64 bytes = 0;    // what was written when done
    };
    static void forgetWrites();
    static WriteResult lastWrite(const QString& path);
};

} // namespace QMWidgets
