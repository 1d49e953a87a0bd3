// Autostart on Linux: an XDG autostart entry in this user's configuration
// folder, which every desktop session reads when it opens. It is per user on
// purpose: a machine-wide entry needs administrator rights that a desktop
// program does not have.
#include "Os.h"

#include <MTools/FileSaver.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/autostart/Velmoro.desktop");
}

// Values of string type escape backslashes and control characters.
QString escapeString(const QString& text)
{
    QString value;
    value.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': value += QLatin1String("\\\\"); break;
        case '\n': value += QLatin1String("\\n"); break;
        case '\t': value += QLatin1String("\\t"); break;
        case '\r': value += QLatin1String("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

// The program path as one quoted argument of an Exec line, so that spaces,
// quotes, "$", "`", "\" and "%" reach the program unchanged: inside double
// quotes the first four take a backslash, "%" is doubled (it would start a
// field code), and the string escapes apply on top.
QString execLine(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeString(quoted);
}

} // namespace

bool Os::isAutoStartEnabled()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    bool hidden = false;
    QString exec;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    // A hidden entry is one the user switched off in the desktop's own
    // settings: the session ignores it, so the program does not start.
    return !exec.isEmpty() && !hidden;
}

QString Os::setAutoStart(bool on)
{
    const QString path = entryPath();
    if (!on) {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            return MTools::FileSaver::reasonForError(errno);
        return QString();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("Velmoro");
    // The path the process runs from: the first argument is often relative
    // and would name nothing once the session starts elsewhere.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                              .arg(escapeString(name), execLine(QCoreApplication::applicationFilePath()));
    // A session that finds half an entry (a full disk) would not start the
    // program, or worse; the earlier entry stays unless all of it is written.
    return MTools::FileSaver::save(path, entry.toUtf8());
}
