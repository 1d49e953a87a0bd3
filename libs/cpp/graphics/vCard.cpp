#include "vCard.h"

#include "vCardLineReader.h"
#include "vCardText.h"

#include <MTools/FileSaver.h>
#include <MTools/RegularFile.h>

#include <QCoreApplication>

#include <algorithm>

namespace {

using vCardText::Boundary;

// An address book with a photograph on every card runs to tens of
// megabytes; a file far beyond that is not one, and would take the memory
// of several times its size to read.
constexpr qint64 MaximumFileBytes = 256 * 1024 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("vCard", text);
}

bool isBlank(const QByteArray& line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\v' && c != '\f')
            return false;
    }
    return true;
}

// Whether a reader would find a card's BEGIN or END in written text.
bool readsAsCardBoundary(const QByteArray& text, bool version21)
{
    vCardLineReader lines(text);
    lines.setVersion21(version21);
    QByteArray line;
    while (lines.next(line)) {
        if (vCardText::boundary(line, version21) != Boundary::None)
            return true;
    }
    return false;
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
    const bool version21 = version == vCardVersion21;
    QByteArray text = QByteArray(vCardText::BeginLine.data()) + '\n';
    text += vCardProperty(QStringLiteral("VERSION"), QStringList(version21 ? "2.1" : "3.0")).toByteArray(version);
    text += '\n';
    for (const vCardProperty& property : m_properties) {
        const QByteArray written = property.toByteArray(version);
        if (readsAsCardBoundary(written, version21))
            continue;
        text += written;
        text += '\n';
        // 2.1 readers take a blank line as the end of a base64 value.
        if (version21 && vCardText::transferOf(property.params()) == vCardText::Transfer::Base64)
            text += '\n';
    }
    text += vCardText::EndLine.data();
    return text;
}

bool vCard::saveToFile(const QString& fileName, QString* problem) const
{
    const QString why = MTools::FileSaver::save(fileName, toByteArray(vCardVersion21));
    if (problem)
        *problem = why;
    return why.isEmpty();
}

QList<vCard> vCard::fromByteArray(const QByteArray& bytes, QStringList* warnings)
{
    QList<vCard> cards;
    QList<vCardProperty> properties;
    bool inCard = false;
    int skipped = 0;
    vCardLineReader lines(bytes);
    QByteArray line;
    bool version21 = false;
    const auto startCard = [&]() {
        inCard = true;
        properties.clear();
        version21 = false;
        lines.setVersion21(false);
    };
    while (lines.next(line)) {
        const Boundary boundary = vCardText::boundary(line, version21);
        if (boundary == Boundary::Begin) {
            if (inCard) {
                // The card before was cut short; what it has is kept.
                cards << vCard(properties);
                if (warnings)
                    *warnings << tr("Card %1 has no END:VCARD line; it was read up to the next card.")
                                     .arg(cards.size());
            }
            startCard();
            continue;
        }
        if (!inCard) {
            if (!isBlank(line))
                ++skipped;
            continue;
        }
        if (boundary == Boundary::End) {
            cards << vCard(properties);
            inCard = false;
            continue;
        }
        vCardProperty property;
        QByteArray version;
        switch (vCardProperty::fromLine(line, version21, &property, &version)) {
        case vCardProperty::Line::Property: properties << property; break;
        case vCardProperty::Line::Version:
            version21 = version == "2.1";
            lines.setVersion21(version21);
            break;
        case vCardProperty::Line::Nothing: break;
        }
    }
    if (inCard) {
        cards << vCard(properties);
        if (warnings)
            *warnings << tr("Card %1 has no END:VCARD line; it was read to the end of the text.").arg(cards.size());
    }
    if (skipped > 0 && warnings)
        *warnings << (skipped == 1 ? tr("1 line outside the cards was skipped.")
                                   : tr("%1 lines outside the cards were skipped.").arg(skipped));
    return cards;
}

QList<vCard> vCard::fromFile(const QString& fileName, QStringList* warnings)
{
    QString problem;
    const QByteArray bytes = MTools::RegularFile::read(fileName, MaximumFileBytes, &problem);
    if (!problem.isEmpty()) {
        if (warnings)
            *warnings << tr("The contact file could not be opened: %1.").arg(problem);
        return QList<vCard>();
    }
    return fromByteArray(bytes, warnings);
}
