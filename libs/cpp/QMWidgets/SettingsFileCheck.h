#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace QMWidgets {

// Looks at a settings file before Qt's reader sees it. A value that holds a
// serialised Qt value ("@Variant(...)") is read by Qt through a decoder that
// can be made to ask for gigabytes or to recurse past the end of the stack,
// in whatever group and key it stands, read or not; the program never
// stores such values. Such entries, keys nested deeper than any the program
// makes and lines or files of absurd length make a file damaged.
//
// The file is read as Qt's INI reader reads it, byte for byte: a line goes
// on while a double quote is open or its end is escaped, an "=" inside
// quotes belongs to the key, a ";" outside quotes starts a comment, and
// values are unescaped and split into lists as Qt does. So what the check
// judges is exactly what Qt would decode.
//
// A damaged file is kept as "<name>.damaged-<date>" (the file itself under
// a second name, or, where it has other names that must see the repair, a
// copy of no more than it holds) and replaced by every entry that can be
// kept, those whose key matches `keptFirst` taking the room first when the
// file was too large. A healthy file is not touched.
// Where the repair cannot be written (a folder that cannot be written, a
// full disk), the file stays as it was and the caller runs on the kept text
// instead of handing the file to Qt.
class SettingsFileCheck
{
public:
    static constexpr qint64 maximumFileSize = 8 * 1024 * 1024;
    // How much of a file too large is read for what can be kept: enough to
    // find the favourites behind a few megabytes too many, never the whole
    // of a file that claims a gigabyte (a sparse one costs nothing to make).
    static constexpr qint64 maximumReadSize = 2 * maximumFileSize;
    static constexpr int maximumLineLength = 1024 * 1024;
    static constexpr int maximumKeyDepth = 32;

    struct Outcome
    {
        bool damaged = false;
        // Where the damaged file is kept; empty when it could not be.
        QString setAsidePath;
        int linesDropped = 0;
        int linesKept = 0;
        // What can be kept of a damaged file, as a settings text.
        QByteArray keptText;
        // Why the repair could not be written over the file, in words a user
        // can read after "could not be repaired: "; empty when it was.
        QString repairProblem;
    };

    static Outcome repair(const QString& path, const QRegularExpression& keptFirst = QRegularExpression());

    // What a settings path is when it is no settings file that can be read
    // and written: "a named pipe", "a folder", "a device", a link to one of
    // them, a link to nothing or a circle of links. Empty for a regular file,
    // a link to one, or a free name. Looked at without opening it: opening a
    // pipe waits for a writer, and opening a device can set it going.
    static QString notAFile(const QString& path);
    // Moves such a path out of the way as "<name>.damaged-<date>" (the link
    // itself, not what it names), so that the store makes a new file there.
    // Empty when it was moved, with the new name in `asidePath`; else why
    // not, in words a user can read after "could not be moved aside: ".
    static QString setAside(const QString& path, QString* asidePath);
    // The text of a settings file that is not the user's to repair (one of
    // the system's): empty, with the text in `text`, when it is a regular
    // file of at most maximumFileSize bytes with nothing in it that harms;
    // else why it is not to be read, in words a user can read after the
    // path ("is a named pipe"). Nothing but a regular file is opened, and
    // nothing past the limit is read. `missing` tells a free name.
    static QString readWhole(const QString& path, QByteArray* text, bool* missing = nullptr);
    // The same judgement, leaving the file alone.
    static Outcome examine(const QString& path, const QRegularExpression& keptFirst = QRegularExpression());
    // The judgement of a settings text read from `device`, which holds
    // `size` bytes; with `entries`, also the entries of what can be kept,
    // as entries() gives them.
    struct Entry;
    static Outcome examine(QIODevice& device, qint64 size,
                           const QRegularExpression& keptFirst = QRegularExpression(),
                           QVector<Entry>* entries = nullptr);

    // Whether Qt's reader would decode a serialised value from the raw text
    // after "=" in a settings line.
    static bool holdsSerialisedValue(const QByteArray& rawValue);

    // One "key=value" of a settings text as Qt's reader takes it.
    struct Entry
    {
        // With its section in front, as Qt forms it ("Strumvale/Width").
        QString key;
        // The unescaped text, or the elements when the value is a list.
        QString text;
        QStringList list;
        bool isList = false;
    };
    // The entries of a settings text in the order Qt's reader applies them:
    // sections by name, each section's lines in file order; of entries with
    // the same key the last counts.
    static QVector<Entry> entries(const QByteArray& text);
};

} // namespace QMWidgets
