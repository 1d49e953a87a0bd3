#pragma once

#include "vCardProperty.h"

#include <functional>

// One contact card: its properties in card order. Reads any number of cards
// from vCard 2.1, 3.0 or 4.0 text and writes one card as 2.1 or 3.0 text or
// to a file.
class vCard
{
public:
    vCard() = default;
    explicit vCard(const QList<vCardProperty>& properties);
    vCard(const vCard&) = default;
    vCard& operator=(const vCard&) = default;
    virtual ~vCard() = default;

    QList<vCardProperty> properties() const { return m_properties; }
    int count() const { return m_properties.size(); }
    void addProperty(const vCardProperty& property);
    void addProperties(const QList<vCardProperty>& properties);

    // Whether an equal property (name and values) is on the card.
    bool contains(const vCardProperty& property) const;
    // The first property of that name whose parameters are exactly the
    // given ones in order (strict) or include every given one; an empty
    // property when none matches. Names and parameter values compare
    // without regard to case, as the card formats read them ("tel" finds
    // TEL, "HOME" finds a kind read as "home").
    vCardProperty property(const QString& name, const QList<vCardParameter>& params = QList<vCardParameter>(),
                           bool strict = false) const;
    bool contains(const QString& name, const QList<vCardParameter>& params = QList<vCardParameter>(),
                  bool strict = false) const;

    // A card with properties, every one of them valid.
    bool isValid() const;

    // The card as text of the version (empty for an unknown version).
    // Properties that a reader would take for a card's BEGIN or END are
    // left out, so no value can forge card structure.
    QByteArray toByteArray(int version) const;
    // Writes the 2.1 text. False when the file could not be written, with
    // why in `problem` (in words a user can read after "could not be
    // saved: "); an existing file then keeps its former content.
    bool saveToFile(const QString& fileName, QString* problem = nullptr) const;

    // Told how far a reading has come, in bytes of the text (`done` of
    // `total`), every few hundred kilobytes and at the end; a reading on
    // another thread shows it, and stops when this returns false.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // The cards of a text, in order, in time linear in its length. A card
    // without its END:VCARD line is kept as far as it goes; `warnings` then
    // says so, in a user's words, as it does for lines outside any card and
    // for text that named no character set and was not UTF-8 (read as
    // Windows-1252). None when `progress` stopped the reading.
    static QList<vCard> fromByteArray(const QByteArray& bytes, QStringList* warnings = nullptr,
                                      const Progress& progress = Progress());
    // The cards of a file. None when it cannot be read (a folder, a pipe, a
    // missing file), and `warnings` says why.
    static QList<vCard> fromFile(const QString& fileName, QStringList* warnings = nullptr,
                                 const Progress& progress = Progress());

private:
    int indexOf(const QString& name, const QList<vCardParameter>& params, bool strict) const;

    QList<vCardProperty> m_properties;
};
