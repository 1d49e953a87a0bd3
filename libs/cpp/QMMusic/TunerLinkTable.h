#pragma once

#include <QLocale>
#include <QStringList>

namespace QMMusic {

// The six web links of each tuner page, by the country of a locale: the
// shops' own rows for the instruments that have chord pages, and rows of
// their own for the viola, cello, double bass and dombra, all in one table.
class TunerLinkTable
{
public:
    enum Instrument {
        Violin, Viola, Cello, DoubleBass, Guitar, BassGuitar, Ukulele, Banjo, Balalaika, Mandolin, Dombra
    };

    // "Must Have", "Nice to Have", "Read", "Hear", "See", "Wikipedia".
    static QStringList links(Instrument instrument, const QLocale& locale);
};

} // namespace QMMusic
