/*
 * Keeps a card as an ordered list of properties and turns it into text and back. Writing puts the
 * properties between a BEGIN and an END line, after a VERSION line made for the version asked for.
 * Reading converts marked Unicode text first, then takes logical lines from vCardLineReader and
 * sorts each into card boundary, line outside a card, or card content; a VERSION line changes how
 * the lines after it are unfolded. One progress meter is shared by conversion, unfolding and
 * decoding, and once it is stopped the result is an empty list.
 */
#include "vCard.h"

#include "vCardLineReader.h"
#include "vCardProgress.h"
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

// vCard is no QObject and has no tr() of its own, so the texts here are looked up under the
// context "vCard"; translations must be filed under that name.
QString tr(const char* text)
{
    return QCoreApplication::translate("vCard", text);
}

// The type has to agree as well as the value: "BASE64" held as a Type does not match "BASE64"
// asked for as an Encoding.
bool sameKind(const vCardParameter& held, const vCardParameter& asked)
{
    return held.type() == asked.type() && held.value().compare(asked.value(), Qt::CaseInsensitive) == 0;
}

// An empty line counts as blank too, so spacing between cards is not reported as skipped lines.
bool isBlank(const QByteArray& line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\v' && c != '\f')
            return false;
    }
    return true;
}

// The character sets values named, as a warning names them
// ("CHARSET=UTF-8 or CHARSET=utf8").
QString charsetNames(const QStringList& sets)
{
    QStringList named;
    for (const QString& set : sets)
        named << QStringLiteral("CHARSET=") + set;
    return named.join(QStringLiteral(" or "));
}

// Whether a reader would find a card's BEGIN or END in written text.
bool readsAsCardBoundary(const QByteArray& text, bool version21)
{
    // Reading the text back through the line reader undoes folds and soft breaks first, so a
    // boundary is found as a logical line even where the written bytes spread it over several.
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
    const QString wanted = vCardText::upperName(name);
    for (int i = 0; i < m_properties.size(); ++i) {
        const vCardProperty& candidate = m_properties.at(i);
        if (vCardText::upperName(candidate.name()) != wanted)
            continue;
        // With TEL;HOME;VOICE held, asking for VOICE, HOME matches loosely but not strictly, since
        // strict compares position by position. With no parameters asked for, the loose search
        // takes the first property of that name, while strict takes only one that has no
        // parameters.
        const QList<vCardParameter> held = candidate.params();
        const auto holds = [&held](const vCardParameter& asked) {
            return std::any_of(held.begin(), held.end(),
                               [&asked](const vCardParameter& one) { return sameKind(one, asked); });
        };
        bool matches = false;
        if (strict) {
            matches = held.size() == params.size();
            for (int k = 0; matches && k < held.size(); ++k)
                matches = sameKind(held.at(k), params.at(k));
        } else {
            matches = std::all_of(params.begin(), params.end(), holds);
        }
        if (matches)
            return i;
    }
    return -1;
}

bool vCard::isValid() const
{
    // std::all_of is true for an empty list, so a card without properties has to be refused here.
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
    // The version comes from the argument, not from the card: fromByteArray() uses a VERSION line
    // to set the reading rules and does not store it, so a card read as 3.0 and written as 2.1
    // gets one matching line.
    text += vCardProperty(QStringLiteral("VERSION"), QStringList(version21 ? "2.1" : "3.0")).toByteArray(version);
    text += '\n';
    for (const vCardProperty& property : m_properties) {
        const QByteArray written = property.toByteArray(version);
        // The written bytes are tested rather than the values, because encoding and folding decide
        // what a reader will see. A property that fails is left out whole, and the caller is not
        // told.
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
    // On success this stores an empty text, so a message from an earlier attempt does not linger.
    if (problem)
        *problem = why;
    return why.isEmpty();
}

QList<vCard> vCard::fromByteArray(const QByteArray& bytes, QStringList* warnings, const Progress& progress)
{
    vCardProgress meter(progress, bytes.size());
    QByteArray converted;
    QString encoding;
    int notEncoded = 0;
    const bool marked = vCardText::fromUnicodeWithMark(bytes, &converted, &encoding, &notEncoded, &meter);
    // A stopped conversion may have left only part of the text, so nothing is read from it.
    if (meter.stopped())
        return QList<vCard>();
    const QByteArray& text = marked ? converted : bytes;
    if (marked) {
        // Conversion counts as a tenth of the work and the converted text is stretched over the
        // rest. For 1000 bytes that become 500, the share is 100 and each converted byte counts
        // 1.8, so the end comes to 100 + 500 × 1.8 = 1000. The zero for an empty text avoids a
        // division by zero.
        const qint64 share = bytes.size() / 10;
        meter.setScale(share, text.isEmpty() ? 0.0 : double(bytes.size() - share) / double(text.size()));
        if (notEncoded > 0 && warnings)
            *warnings << (notEncoded == 1 ? tr("The file is %1 text; 1 place in it is not, and was read as \uFFFD.")
                                                .arg(encoding)
                                          : tr("The file is %1 text; %2 places in it are not, and were read as \uFFFD.")
                                                .arg(encoding)
                                                .arg(notEncoded));
    }

    QList<vCard> cards;
    QList<vCardProperty> properties;
    bool inCard = false;
    // These counts run over the whole text, not one card, so each kind of trouble gives a single
    // warning at the end.
    int skipped = 0;
    int westernEuropean = 0;
    int notUtf8 = 0;
    QStringList notUtf8Sets;
    int undecodable = 0;
    QStringList undecodableSets;
    vCardLineReader lines(text, &meter);
    QByteArray line;
    bool version21 = false;
    // A new card starts under the 3.0 and 4.0 rules until its own VERSION line is read; otherwise
    // a 3.0 card after a 2.1 card would keep the fold characters in its first lines. The local
    // flag and the reader's flag have to change together.
    const auto startCard = [&]() {
        inCard = true;
        properties.clear();
        version21 = false;
        lines.setVersion21(false);
    };
    qint64 lineStart = 0;
    while (lines.next(line)) {
        const qint64 lineEnd = lines.position();
        // Decoding a long line's value is told from where unfolding it
        // (told as half the way) left off.
        meter.setPiece(qMax(lineStart, meter.reached()), lineEnd);
        lineStart = lineEnd;
        const Boundary boundary = vCardText::boundary(line, version21);
        if (boundary == Boundary::Begin) {
            // Cards do not nest. BEGIN, a name, BEGIN, a name, END, END gives two cards, one
            // warning about the first, and one skipped line for the second END.
            if (inCard) {
                // The card before was cut short; what it has is kept.
                cards << vCard(properties);
                if (warnings)
                    *warnings << tr("Card %1 has no END:VCARD line; it was read up to the next card.")
                                     .arg(cards.size());
            }
            startCard();
        } else if (!inCard) {
            // An END with no card open also lands here and is counted.
            if (!isBlank(line))
                ++skipped;
        } else if (boundary == Boundary::End) {
            // A card without any property is kept as well; isValid() tells it apart.
            cards << vCard(properties);
            inCard = false;
        } else {
            vCardProperty property;
            QByteArray version;
            vCardText::Guesses guesses;
            switch (vCardProperty::fromLine(line, version21, &property, &version, &guesses, &meter)) {
            case vCardProperty::Line::Property:
                properties << property;
                westernEuropean += guesses.windows1252 ? 1 : 0;
                if (guesses.notUtf8) {
                    ++notUtf8;
                    if (!notUtf8Sets.contains(guesses.charset, Qt::CaseInsensitive))
                        notUtf8Sets << guesses.charset;
                }
                if (guesses.undecodable) {
                    ++undecodable;
                    if (!undecodableSets.contains(guesses.charset, Qt::CaseInsensitive))
                        undecodableSets << guesses.charset;
                }
                break;
            case vCardProperty::Line::Version:
                // Any version other than exactly "2.1" is read by the later rules, as is a card
                // with no VERSION line.
                version21 = version == "2.1";
                lines.setVersion21(version21);
                break;
            case vCardProperty::Line::Nothing: break;
            }
        }
        if (!meter.at(lineEnd))
            return QList<vCard>();
    }
    // The reader's next() returns false both at the end of the text and when the progress was
    // stopped. Without this test, a stopped reading would pass for a finished one and the open
    // card would be kept with a false warning.
    if (meter.stopped())
        return QList<vCard>();
    if (inCard) {
        cards << vCard(properties);
        if (warnings)
            *warnings << tr("Card %1 has no END:VCARD line; it was read to the end of the text.").arg(cards.size());
    }
    if (warnings) {
        if (skipped > 0)
            *warnings << (skipped == 1 ? tr("1 line outside the cards was skipped.")
                                       : tr("%1 lines outside the cards were skipped.").arg(skipped));
        if (westernEuropean > 0)
            *warnings << (westernEuropean == 1
                              ? tr("1 value named no character set and was not UTF-8; it was read as "
                                   "Windows-1252 (Western European).")
                              : tr("%1 values named no character set and were not UTF-8; they were read as "
                                   "Windows-1252 (Western European).")
                                    .arg(westernEuropean));
        // The singular text holds no count, so its %1 is the character set names; in the plural %1
        // is the count and %2 the names, and the arg() calls must keep that order.
        if (notUtf8 > 0)
            *warnings << (notUtf8 == 1 ? tr("1 value marked %1 held bytes that are not UTF-8; they were read as "
                                            "Windows-1252 (Western European).")
                                             .arg(charsetNames(notUtf8Sets))
                                       : tr("%1 values marked %2 held bytes that are not UTF-8; they were read as "
                                            "Windows-1252 (Western European).")
                                             .arg(notUtf8)
                                             .arg(charsetNames(notUtf8Sets)));
        if (undecodable > 0)
            *warnings << (undecodable == 1
                              ? tr("1 value marked %1 held bytes that character set does not have; they "
                                   "could not be read.")
                                    .arg(charsetNames(undecodableSets))
                              : tr("%1 values marked %2 held bytes that their character set does not have; "
                                   "they could not be read.")
                                    .arg(undecodable)
                                    .arg(charsetNames(undecodableSets)));
    }
    // The last report can still stop the reading: the cards are then dropped, but warnings already
    // added stay in the caller's list.
    if (!meter.finish())
        return QList<vCard>();
    return cards;
}

QList<vCard> vCard::fromFile(const QString& fileName, QStringList* warnings, const Progress& progress)
{
    QString problem;
    // The size limit holds for files only; fromByteArray() sets none. Failure is told by the
    // problem text, not by empty bytes, so an empty result alone is not treated as an error.
    const QByteArray bytes = MTools::RegularFile::read(fileName, MaximumFileBytes, &problem);
    if (!problem.isEmpty()) {
        if (warnings)
            *warnings << tr("The contact file could not be opened: %1.").arg(problem);
        return QList<vCard>();
    }
    return fromByteArray(bytes, warnings, progress);
}
