/*
 * Turns the compiled-in string table into Qt rows and finds a page's row by name.
 */
#include "TunerStringTable.h"

namespace QMMusic {

namespace {

struct Entry
{
    const char* page;
    const char* picture;
    const char* prefix;
    const char* strings; // note names separated by spaces
};

const Entry kEntries[] = {
#include <QMMusic/TunerStringTable.inc>
};

} // namespace

const QVector<TunerStringTable::Row>& TunerStringTable::rows()
{
    // Built on the first call and kept, so the returned reference stays valid; a strings field of
    // "G D A E" becomes four labels.
    static const QVector<Row> table = [] {
        QVector<Row> rows;
        for (const Entry& e : kEntries) {
            rows.append({QString::fromLatin1(e.page), QString::fromLatin1(e.picture), QString::fromLatin1(e.prefix),
                         QString::fromLatin1(e.strings).split(' ', Qt::SkipEmptyParts)});
        }
        return rows;
    }();
    return table;
}

TunerStringTable::Row TunerStringTable::row(const QString& page)
{
    // The first match wins should a name occur twice.
    for (const Row& r : rows())
        if (r.page == page)
            return r;
    return {};
}

} // namespace QMMusic
