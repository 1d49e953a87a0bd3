#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace QMWidgets {

// Looks at a settings file before Qt's reader sees it. A value that holds a
// serialised Qt value ("@Variant(...)") is read by Qt through a decoder that
// can be made to ask for gigabytes or to recurse past the end of the stack,
// in whatever group and key it stands, read or not; the program never
// stores such values. Such lines, keys nested deeper than any the program
// makes and lines or files of absurd length make a file damaged. A damaged
// file is renamed to "<name>.damaged-<date>" and replaced by every line
// that can be kept, the lines whose key matches `keptFirst` taking the
// room first when the file was too large. A healthy file is not touched.
class SettingsFileCheck
{
public:
    static constexpr qint64 maximumFileSize = 8 * 1024 * 1024;
    static constexpr int maximumLineLength = 1024 * 1024;
    static constexpr int maximumKeyDepth = 32;

    struct Outcome
    {
        bool damaged = false;
        // Where the damaged file now is; empty when it could not be moved.
        QString setAsidePath;
        int linesDropped = 0;
        int linesKept = 0;
    };

    static Outcome repair(const QString& path, const QRegularExpression& keptFirst = QRegularExpression());

    // Whether Qt's reader would decode a serialised value from the raw text
    // after "=" in a settings line (escapes, quotes and lists taken as Qt
    // takes them; in doubt, yes).
    static bool holdsSerialisedValue(const QByteArray& rawValue);
};

} // namespace QMWidgets
