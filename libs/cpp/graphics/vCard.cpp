#include "vCard.h"

#include "vCardText.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

using vCardText::BeginLine;
using vCardText::EndLine;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Appends the text with leading and trailing white space removed and inner
// runs of it turned into one space.
void appendSimplified(QByteArray& out, const char* begin, const char* end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    while (begin < end) {
        const char* word = begin;
        while (begin < end && !isBlank(*begin))
            ++begin;
        out.append(word, int(begin - word));
        if (begin < end)
            out += ' ';
        while (begin < end && isBlank(*begin))
            ++begin;
    }
}

// Hands `take` every line of the text (split at line feeds, empty lines
// kept) with folded PHOTO values joined into one line each. One pass over
// the bytes, no list of lines: an address book is mostly photographs, and
// copying or removing their continuation lines one by one would cost more
// than all the rest.
template <typename Take>
void forEachUnfoldedLine(const QByteArray& bytes, Take take)
{
    const char* const text = bytes.constData();
    const int size = bytes.size();
    // Start of the next line, or -1 after the last one.
    int next = 0;
    const auto nextLine = [&]() {
        const int start = next;
        const int end = bytes.indexOf('\n', start);
        next = end < 0 ? -1 : end + 1;
        return QByteArray::fromRawData(text + start, (end < 0 ? size : end) - start);
    };
    QByteArray pending;
    int pendingStart = -1;
    while (next >= 0) {
        const int start = next;
        const QByteArray line = nextLine();
        if (pendingStart >= 0) {
            if (line.startsWith(' ')) {
                appendSimplified(pending, line.constData(), line.constData() + line.size());
                continue;
            }
            take(pending);
            pendingStart = -1;
        }
        if (line.startsWith("PHOTO")) {
            pendingStart = start;
            pending.clear();
            appendSimplified(pending, line.constData(), line.constData() + line.size());
            continue;
        }
        take(line);
    }
    if (pendingStart >= 0) {
        // A run the text never closes is left as it stands.
        next = pendingStart;
        while (next >= 0)
            take(nextLine());
    }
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
    if (!vCardText::isKnownVersion(version))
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
    forEachUnfoldedLine(bytes, [&](const QByteArray& raw) {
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
    });
    return cards;
}

QList<vCard> vCard::fromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QList<vCard>();
    return fromByteArray(file.readAll());
}
