#include "SettingsFileFormat.h"

#include <MTools/FileSaver.h>

#include <QDataStream>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cerrno>
#include <unistd.h>

namespace QMWidgets {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

QMutex& stateMutex()
{
    static QMutex mutex;
    return mutex;
}

QRegularExpression& keptFirstPattern()
{
    static QRegularExpression pattern;
    return pattern;
}

// Whether the last reading of each file found it damaged.
QHash<QString, bool>& damagedReads()
{
    static QHash<QString, bool> reads;
    return reads;
}

QHash<QString, SettingsFileFormat::WriteResult>& writeResults()
{
    static QHash<QString, SettingsFileFormat::WriteResult> results;
    return results;
}

// Qt's INI writer, in its own steps: keys with "\" for "/" and "%XX" for
// anything but letters, digits, "_", "-" and "."; values with C escapes,
// quoted where they hold ";", "," or "=" or begin or end with a blank.
void escapedKey(const QString& key, QByteArray& result)
{
    result.reserve(result.size() + key.size() * 3 / 2);
    for (const QChar c : key) {
        uint ch = c.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += hexDigits[ch / 16];
            result += hexDigits[ch % 16];
        } else {
            result += "%U";
            QByteArray hexCode;
            for (int i = 0; i < 4; ++i) {
                hexCode.prepend(hexDigits[ch % 16]);
                ch >>= 4;
            }
            result += hexCode;
        }
    }
}

void escapedString(const QString& text, QByteArray& result)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const int startPos = result.size();
    result.reserve(startPos + text.size() * 3 / 2);
    for (const QChar c : text) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A hexadecimal escape takes every hexadecimal digit after it.
        if (escapeNextIfDigit
            && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }
    if (needsQuotes
        || (startPos < result.size() && (result.at(startPos) == ' ' || result.at(result.size() - 1) == ' '))) {
        result.insert(startPos, '"');
        result += '"';
    }
}

QString variantToString(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString result = v.toString();
        if (result.contains(QChar::Null))
            result = QLatin1String("@String(") + result + QLatin1Char(')');
        else if (result.startsWith(QLatin1Char('@')))
            result.prepend(QLatin1Char('@'));
        return result;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        // Written as Qt writes it, so that the file stays Qt's; the program
        // stores no such values and does not read them back.
        QDataStream::Version version = QDataStream::Qt_4_0;
        const char* typeSpec = "@Variant(";
        if (v.userType() == QMetaType::QDateTime) {
            version = QDataStream::Qt_5_6;
            typeSpec = "@DateTime(";
        }
        QByteArray a;
        {
            QDataStream s(&a, QIODevice::WriteOnly);
            s.setVersion(version);
            s << v;
        }
        return QLatin1String(typeSpec) + QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
    }
    }
}

QStringList splitArgs(const QString& s, int idx)
{
    QStringList result;
    QString item;
    for (++idx; idx < s.size(); ++idx) {
        const QChar c = s.at(idx);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

bool isSerialised(const QString& s)
{
    return s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("));
}

// Qt's reading of one text.
QVariant stringToVariant(const QString& s)
{
    if (s.startsWith(QLatin1Char('@'))) {
        if (s.endsWith(QLatin1Char(')'))) {
            if (s.startsWith(QLatin1String("@ByteArray("))) {
                return QVariant(s.midRef(11, s.size() - 12).toLatin1());
            } else if (s.startsWith(QLatin1String("@String("))) {
                return QVariant(s.midRef(8, s.size() - 9).toString());
            } else if (s.startsWith(QLatin1String("@Rect("))) {
                const QStringList args = splitArgs(s, 5);
                if (args.size() == 4)
                    return QVariant(QRect(args[0].toInt(), args[1].toInt(), args[2].toInt(), args[3].toInt()));
            } else if (s.startsWith(QLatin1String("@Size("))) {
                const QStringList args = splitArgs(s, 5);
                if (args.size() == 2)
                    return QVariant(QSize(args[0].toInt(), args[1].toInt()));
            } else if (s.startsWith(QLatin1String("@Point("))) {
                const QStringList args = splitArgs(s, 6);
                if (args.size() == 2)
                    return QVariant(QPoint(args[0].toInt(), args[1].toInt()));
            } else if (s == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        if (s.startsWith(QLatin1String("@@")))
            return QVariant(s.mid(1));
    }
    return QVariant(s);
}

} // namespace

QSettings::Format SettingsFileFormat::format()
{
    // INI keys are case-sensitive on this platform, as Qt's native format's are.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("conf"), &SettingsFileFormat::read, &SettingsFileFormat::write,
                                  Qt::CaseSensitive);
    return registered;
}

void SettingsFileFormat::setKeptFirst(const QRegularExpression& pattern)
{
    QMutexLocker locker(&stateMutex());
    keptFirstPattern() = pattern;
}

bool SettingsFileFormat::valueOf(const SettingsFileCheck::Entry& entry, QVariant* value)
{
    if (!entry.isList) {
        if (isSerialised(entry.text))
            return false;
        *value = stringToVariant(entry.text);
        return true;
    }
    bool typed = false;
    for (const QString& element : entry.list) {
        if (isSerialised(element))
            return false;
        if (element.startsWith(QLatin1Char('@')) && !element.startsWith(QLatin1String("@@")))
            typed = true;
    }
    if (typed) {
        QVariantList list;
        list.reserve(entry.list.size());
        for (const QString& element : entry.list)
            list.append(stringToVariant(element));
        *value = list;
        return true;
    }
    QStringList list = entry.list;
    for (QString& element : list) {
        if (element.startsWith(QLatin1String("@@")))
            element.remove(0, 1);
    }
    *value = list;
    return true;
}

QByteArray SettingsFileFormat::merged(const QList<QByteArray>& texts)
{
    QSettings::SettingsMap map;
    for (const QByteArray& text : texts) {
        QSettings::SettingsMap own;
        for (const SettingsFileCheck::Entry& entry : SettingsFileCheck::entries(text)) {
            QVariant value;
            if (valueOf(entry, &value))
                own.insert(entry.key, value);
        }
        for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
            if (!map.contains(it.key()))
                map.insert(it.key(), it.value());
        }
    }
    return SettingsFileFormat::text(map);
}

bool SettingsFileFormat::read(QIODevice& device, QSettings::SettingsMap& map)
{
    QRegularExpression keptFirst;
    {
        QMutexLocker locker(&stateMutex());
        keptFirst = keptFirstPattern();
    }
    QVector<SettingsFileCheck::Entry> entries;
    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::examine(device, device.size(), keptFirst, &entries);
    for (const SettingsFileCheck::Entry& entry : qAsConst(entries)) {
        QVariant value;
        if (valueOf(entry, &value))
            map.insert(entry.key, value);
    }
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        QMutexLocker locker(&stateMutex());
        damagedReads().insert(QFileInfo(file->fileName()).absoluteFilePath(), outcome.damaged);
    }
    // Lines Qt would call malformed are passed over, as Qt passes them;
    // the file is not a format error for that.
    return true;
}

bool SettingsFileFormat::wasDamaged(const QString& path)
{
    QMutexLocker locker(&stateMutex());
    return damagedReads().value(QFileInfo(path).absoluteFilePath(), false);
}

QByteArray SettingsFileFormat::text(const QSettings::SettingsMap& map)
{
    // Grouped by the part before the first "/", the sections in name order.
    QMap<QString, QVector<QPair<QString, QVariant>>> sections;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString& key = it.key();
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].append(qMakePair(key, it.value()));
        else
            sections[key.left(slash)].append(qMakePair(key.mid(slash + 1), it.value()));
    }
    QByteArray result;
    bool firstSection = true;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        QByteArray header;
        escapedKey(section.key(), header);
        if (header.isEmpty()) {
            header = "[General]";
        } else if (header.compare("general", Qt::CaseInsensitive) == 0) {
            header = "[%General]";
        } else {
            header.prepend('[');
            header.append(']');
        }
        if (!firstSection)
            result += '\n';
        firstSection = false;
        result += header;
        result += '\n';
        for (const auto& entry : section.value()) {
            // Each line is made on its own: the escapes reserve room as they
            // go, which in one growing text would copy it at every line.
            QByteArray block;
            escapedKey(entry.first, block);
            block += '=';
            const QVariant& value = entry.second;
            // A list of one is written as a serialised list: a single text
            // would read back as a text, not a list.
            if (value.userType() == QMetaType::QStringList
                || (value.userType() == QMetaType::QVariantList && value.toList().size() != 1)) {
                const QVariantList list = value.toList();
                if (list.isEmpty()) {
                    // An empty list and a list holding one empty text differ.
                    block += "@Invalid()";
                } else {
                    for (int i = 0; i < list.size(); ++i) {
                        if (i != 0)
                            block += ", ";
                        escapedString(variantToString(list.at(i)), block);
                    }
                }
            } else {
                escapedString(variantToString(value), block);
            }
            block += '\n';
            result += block;
        }
    }
    return result;
}

bool SettingsFileFormat::write(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray bytes = text(map);
    auto* file = qobject_cast<QFileDevice*>(&device);
    WriteResult result;
    result.attempted = true;
    if (file && file->handle() >= 0) {
        // Past Qt's buffer, so that every failure is seen here, and to the
        // disk before Qt renames the file into place.
        file->flush();
        int error = 0;
        if (!MTools::FileSaver::writeAll(file->handle(), bytes, &error)) {
            result.error = error;
        } else if (::fsync(file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
            result.error = errno;
        } else {
            result.done = true;
            result.bytes = bytes.size();
        }
    } else if (device.write(bytes) == bytes.size()) {
        result.done = true;
        result.bytes = bytes.size();
    } else {
        result.error = EIO;
    }
    if (file) {
        QMutexLocker locker(&stateMutex());
        writeResults().insert(QFileInfo(file->fileName()).absoluteFilePath(), result);
    }
    return result.done;
}

void SettingsFileFormat::forgetWrites()
{
    QMutexLocker locker(&stateMutex());
    writeResults().clear();
}

SettingsFileFormat::WriteResult SettingsFileFormat::lastWrite(const QString& path)
{
    QMutexLocker locker(&stateMutex());
    return writeResults().value(QFileInfo(path).absoluteFilePath());
}

} // namespace QMWidgets
