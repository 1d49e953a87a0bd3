#include "vCard.h"

#include "vCardText.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

const QLatin1String BeginLine("BEGIN:VCARD");
const QLatin1String EndLine("END:VCARD");

bool knownVersion(int version)
{
    return version == vCardVersion21 || version == vCardVersion30;
}

// Folded PHOTO values joined into one line each. A new list is built in one
// pass: removing continuation lines one by one would cost time in the square
// of a large photograph's lines.
QList<QByteArray> unfoldPhotos(const QList<QByteArray>& lines)
{
    QList<QByteArray> unfolded;
    unfolded.reserve(lines.size());
    const int count = lines.size();
    int i = 0;
    while (i < count) {
        const QByteArray& line = lines.at(i);
        if (!line.startsWith("PHOTO")) {
            unfolded << line;
            ++i;
            continue;
        }
        int next = i + 1;
        while (next < count && lines.at(next).startsWith(' '))
            ++next;
        if (next == count) {
            // A run the text never closes is left as it stands.
            for (; i < count; ++i)
                unfolded << lines.at(i);
            break;
        }
        QByteArray joined = line.simplified();
        for (int k = i + 1; k < next; ++k)
            joined += lines.at(k).simplified();
        unfolded << joined;
        i = next;
    }
    return unfolded;
}

// A reader decodes and simplifies a line and drops its group prefix before
// it looks for a card's BEGIN or END; a written property that it would read
// under one of those names could open or close a card.
bool readAsCardBoundary(const QByteArray& line)
{
    const QString read = vCardText::decode(vCardText::withoutGroupPrefix(line)).simplified();
    QString name = read.left(read.indexOf(QLatin1Char(':')));
    name = name.left(name.indexOf(QLatin1Char(';'))).trimmed().toUpper();
    return name == QLatin1String("BEGIN") || name == QLatin1String("END");
}

} // namespace

vCard::vCard(const QList<vCardProperty>& properties)
    : m_properties(properties)
{
}

void vCard::addProperty(const vCardProperty& property)
{
    m_properties << property;
}

void vCard::addProperties(const QList<vCardProperty>& properties)
{
    m_properties << properties;
}

bool vCard::contains(const vCardProperty& property) const
{
    return m_properties.contains(property);
}

vCardProperty vCard::property(const QString& name, const QList<vCardParameter>& params, bool strict) const
{
    const int index = indexOf(name, params, strict);
    return index < 0 ? vCardProperty() : m_properties.at(index);
}

bool vCard::contains(const QString& name, const QList<vCardParameter>& params, bool strict) const
{
    return indexOf(name, params, strict) >= 0;
}

int vCard::indexOf(const QString& name, const QList<vCardParameter>& params, bool strict) const
{
    for (int i = 0; i < m_properties.size(); ++i) {
        const vCardProperty& candidate = m_properties.at(i);
        if (candidate.name() != name)
            continue;
        const QList<vCardParameter> held = candidate.params();
        const bool matches = strict ? held == params
                                    : std::all_of(params.begin(), params.end(),
                                                  [&held](const vCardParameter& p) { return held.contains(p); });
        if (matches)
            return i;
    }
    return -1;
}

bool vCard::isValid() const
{
    if (m_properties.isEmpty())
        return false;
    return std::all_of(m_properties.begin(), m_properties.end(),
                       [](const vCardProperty& property) { return property.isValid(); });
}

QByteArray vCard::toByteArray(int version) const
{
    if (!knownVersion(version))
        return QByteArray();
    QList<QByteArray> lines;
    lines << QByteArray(BeginLine.data())
          << vCardProperty(QStringLiteral("VERSION"), QStringList(version == vCardVersion21 ? "2.1" : "3.0"))
                 .toByteArray(version);
    for (const vCardProperty& property : m_properties) {
        const QByteArray line = property.toByteArray(version);
        if (!readAsCardBoundary(line))
            lines << line;
    }
    lines << QByteArray(EndLine.data());
    QByteArray text;
    for (const QByteArray& line : lines) {
        if (!text.isEmpty())
            text += '\n';
        text += line;
    }
    return text;
}

bool vCard::saveToFile(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = toByteArray(vCardVersion21);
    // Without a commit the former file stays as it was.
    return file.write(text) == text.size() && file.commit();
}

QList<vCard> vCard::fromByteArray(const QByteArray& bytes)
{
    QList<vCard> cards;
    QList<vCardProperty> properties;
    bool inCard = false;
    for (const QByteArray& raw : unfoldPhotos(bytes.split('\n'))) {
        const QString line = vCardText::decode(vCardText::withoutGroupPrefix(raw)).simplified();
        if (!inCard) {
            if (line == BeginLine) {
                inCard = true;
                properties.clear();
            }
        } else if (line == EndLine) {
            cards << vCard(properties);
            inCard = false;
        } else {
            vCardProperty::appendFromLine(line, properties);
        }
    }
    return cards;
}

QList<vCard> vCard::fromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QList<vCard>();
    return fromByteArray(file.readAll());
}
