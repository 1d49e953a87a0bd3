#pragma once

// Settings-file text that Qt's reader cannot survive: serialised values that
// claim 2^31-1 list items or nest lists tens of thousands deep, written as
// QSettings writes a value it serialises ("@Variant(" and the escaped bytes
// of a QDataStream).

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QVariant>

namespace DamagedSettings {

// Every byte as "\xHH": what Qt's reader turns back into those bytes.
inline QByteArray escaped(const QByteArray& bytes)
{
    QByteArray text;
    text.reserve(bytes.size() * 4);
    for (const char c : bytes)
        text += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return text;
}

inline QByteArray serialised(const QByteArray& streamBytes)
{
    return "@Variant(" + escaped(streamBytes) + ")";
}

// A string list that says it holds 2^31-1 strings and holds none.
inline QByteArray hugeList()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << quint32(QMetaType::QStringList) << quint8(0) << quint32(0x7fffffff);
    return serialised(bytes);
}

// A list holding a list holding a list ... `depth` deep.
inline QByteArray deepList(int depth)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    for (int i = 0; i < depth; ++i)
        out << quint32(QMetaType::QVariantList) << quint8(0) << quint32(1);
    out << quint32(QMetaType::Int) << quint8(0) << qint32(7);
    return serialised(bytes);
}

// A settings file's bytes as they stand on disk; "<absent>" for none.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Writes a settings file byte for byte, as a damaged one would be found.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace DamagedSettings
