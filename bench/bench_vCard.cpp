// Reading an address book stays linear in its size: a 10 MB book of 20,000
// cards with folded photographs is read against decoding and splitting the
// same bytes into lines, and twice the book against the book; a card whose
// line carries a chain of 50,000 to 400,000 "item1." group prefixes (2.4 MB
// at the longest) is read at each length; books of short cards of 1 to 8 MB
// are read with each line end (LF, CR LF, a lone CR as old Macs wrote, the
// three mixed); and a card of one 200 MB line (a note, and a photograph
// folded as address books fold it) is read with progress, and stopped half
// way.
// Goals: reading <= 10x the decode-and-split, twice the book <= 2.2x, the
// 400,000-prefix chain <= 12x the 50,000 one (8x is linear); every line end
// <= 1.5x LF at each size, 8 MB <= 10x 1 MB (8x is linear); the long line
// told at least every 5% of it, and a stop heard within 1% of its read time
// (at least 50 ms).
// Usage: bench_vCard [book] [chain] [lineends] [longline] (all when none)

#include "ProcessFigures.h"

#include <graphics/vCard.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Cards of about `bytesPerCard` bytes, most of it a photograph folded into
// lines of 76 characters as address books write them.
QByteArray makeBook(int cards, int bytesPerCard)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray book;
    book.reserve(cards * (bytesPerCard + 80));
    quint32 seed = 12345;
    for (int i = 0; i < cards; ++i) {
        const int start = book.size();
        const QByteArray n = QByteArray::number(i);
        book += "BEGIN:VCARD\nVERSION:2.1\nN:Player" + n + ";Ada;;;\nFN:Ada Player" + n
            + "\nTEL;HOME;VOICE:+49 89 " + n + "\nEMAIL;INTERNET:ada" + n + "@example.org\n"
            + "PHOTO;ENCODING=BASE64;TYPE=JPEG:";
        int column = 0;
        while (book.size() - start < bytesPerCard - 10) {
            if (column == 76) {
                book += "\n ";
                column = 0;
            }
            seed = seed * 1103515245u + 12345u;
            book += alphabet[(seed >> 16) % 64];
            ++column;
        }
        book += "\n\nEND:VCARD\n";
    }
    return book;
}

// The best of several runs, in milliseconds.
double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

// One card whose telephone line stands behind `prefixes` group prefixes.
QByteArray prefixChain(int prefixes)
{
    return "BEGIN:VCARD\nVERSION:3.0\n" + QByteArray("item1.").repeated(prefixes) + "TEL:1\nEND:VCARD\n";
}

// Short cards of `bytes` bytes with their lines ended by `lineEnd`, or by
// LF, CR LF and CR in turn when it is empty; a folded note in each.
QByteArray shortCards(int bytes, const QByteArray& lineEnd)
{
    static const QList<QByteArray> lines{"BEGIN:VCARD", "VERSION:3.0", "N:Doe;John;;;", "FN:John Doe",
                                         "TEL;TYPE=home,voice:+49 89 1", "NOTE:Plays the banjo in",
                                         " open G on Thursdays", "END:VCARD"};
    static const QList<QByteArray> mixed{"\n", "\r\n", "\r"};
    QByteArray book;
    book.reserve(bytes + 200);
    int turn = 0;
    while (book.size() < bytes) {
        for (const QByteArray& line : lines) {
            book += line;
            book += lineEnd.isEmpty() ? mixed.at(turn++ % 3) : lineEnd;
        }
    }
    return book;
}

struct Section
{
    bool met = true;
};

void book(QTextStream& out, Section& section)
{
    const int cards = 20000;
    const QByteArray book = makeBook(cards, 10 * 1000 * 1000 / cards);
    const QByteArray twice = book + book;

    int lines = 0;
    const double split = bestOf(7, [&] { lines = QString::fromUtf8(book).split('\n').size(); });
    int read = 0;
    const double one = bestOf(7, [&] { read = vCard::fromByteArray(book).size(); });
    int readTwice = 0;
    const double two = bestOf(7, [&] { readTwice = vCard::fromByteArray(twice).size(); });

    const double againstSplit = one / split;
    const double growth = two / one;
    out << "book: " << book.size() << " bytes, " << lines << " lines, " << read << " cards\n"
        << "decode and split: " << split << " ms\n"
        << "vCard::fromByteArray: " << one << " ms (" << againstSplit << "x, goal <= 10x)\n"
        << "twice the book (" << readTwice << " cards): " << two << " ms (" << growth << "x, goal <= 2.2x)\n";
    section.met = read == cards && readTwice == 2 * cards && againstSplit <= 10 && growth <= 2.2;
}

void chain(QTextStream& out, Section& section)
{
    QList<double> chain;
    bool chainRead = true;
    for (const int prefixes : {50000, 100000, 200000, 400000}) {
        const QByteArray text = prefixChain(prefixes);
        const double ms = bestOf(3, [&] {
            const QList<vCard> cards = vCard::fromByteArray(text);
            chainRead = chainRead && cards.size() == 1 && cards.first().property("TEL").value() == "1";
        });
        chain << ms;
        out << "chain of " << prefixes << " prefixes (" << text.size() << " bytes): " << ms << " ms\n";
    }
    const double chainGrowth = chain.last() / chain.first();
    out << "400,000 prefixes against 50,000: " << chainGrowth << "x (goal <= 12x, linear 8x)\n";
    section.met = chainRead && chainGrowth <= 12;
}

void lineEnds(QTextStream& out, Section& section)
{
    const QList<QPair<const char*, QByteArray>> ends{{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"mixed", ""}};
    QList<double> firstSize;
    for (const int megabytes : {1, 2, 4, 8}) {
        double lf = 0;
        out << megabytes << " MB:";
        for (int e = 0; e < ends.size(); ++e) {
            const QByteArray text = shortCards(megabytes << 20, ends.at(e).second);
            int cards = 0;
            // A reading of seconds is timed once: a square of the length.
            double ms = bestOf(1, [&] { cards = vCard::fromByteArray(text).size(); });
            if (ms < 2000)
                ms = std::min(ms, bestOf(2, [&] { cards = vCard::fromByteArray(text).size(); }));
            const int expected = text.count("END:VCARD");
            if (e == 0)
                lf = ms;
            if (megabytes == 1)
                firstSize << ms;
            out << "  " << ends.at(e).first << " " << ms << " ms";
            out.flush();
            if (e > 0) {
                out << " (" << ms / lf << "x)";
                section.met = section.met && ms <= 1.5 * lf;
            }
            section.met = section.met && cards == expected;
            if (megabytes == 8) {
                const double growth = ms / firstSize.at(e);
                out << " [" << growth << "x 1 MB]";
                section.met = section.met && growth <= 10;
            }
        }
        out << "\n";
        out.flush();
    }
    out << "(goals: every line end <= 1.5x LF, 8 MB <= 10x 1 MB)\n";
}

// One card around a value of `bytes` bytes: a note in one line, or a
// photograph folded into lines of 76 characters.
QByteArray longLine(int bytes, bool folded)
{
    QByteArray text = folded ? "BEGIN:VCARD\nVERSION:3.0\nPHOTO;ENCODING=b;TYPE=JPEG:"
                             : "BEGIN:VCARD\nVERSION:3.0\nNOTE:";
    text.reserve(bytes + bytes / 76 * 2 + 100);
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    int column = 0;
    for (int i = 0; i < bytes; ++i) {
        if (folded && column == 76) {
            text += "\n ";
            column = 0;
        }
        text += alphabet[(i * 7 + i / 64) & 63];
        ++column;
    }
    text += "\nEND:VCARD\n";
    return text;
}

void longLines(QTextStream& out, Section& section)
{
    for (const bool folded : {false, true}) {
        const int bytes = 200 << 20;
        QByteArray text = longLine(bytes, folded);
        const long before = bench::procStatus("VmRSS:");
        const long peakBefore = bench::procStatus("VmHWM:");
        QElapsedTimer clock;
        clock.start();
        QList<qint64> times;
        QList<qint64> told;
        int cards = 0;
        qint64 valueSize = 0;
        {
            const QList<vCard> read = vCard::fromByteArray(text, nullptr, [&](qint64 done, qint64) {
                times << clock.nsecsElapsed();
                told << done;
                return true;
            });
            cards = read.size();
            valueSize = cards == 1 ? read.first().properties().value(0).value().size() : 0;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        const long peak = bench::procStatus("VmHWM:");
        // The largest share of the text between two reports, and the
        // longest time without one.
        qint64 widest = told.value(0);
        qint64 longest = times.value(0);
        for (int i = 1; i < told.size(); ++i) {
            widest = std::max(widest, told.at(i) - told.at(i - 1));
            longest = std::max(longest, times.at(i) - times.at(i - 1));
        }
        // Stopped once half the text is told.
        qint64 askedAt = 0;
        QElapsedTimer stopClock;
        stopClock.start();
        const QList<vCard> stopped = vCard::fromByteArray(text, nullptr, [&](qint64 done, qint64 total) {
            if (done < total / 2)
                return true;
            if (askedAt == 0)
                askedAt = stopClock.nsecsElapsed();
            return false;
        });
        const double heard = (stopClock.nsecsElapsed() - askedAt) / 1e6;
        out << (folded ? "200 MB photograph, folded: " : "200 MB note in one line: ") << ms << " ms, " << told.size()
            << " reports, at most " << 100.0 * double(widest) / double(text.size()) << "% of the text and "
            << longest / 1e6 << " ms apart; stop heard in " << heard << " ms; value " << valueSize
            << " characters; memory " << before / 1024 << " MB before (the text " << text.size() / (1 << 20)
            << " MB), peak " << std::max(peak, peakBefore) / 1024 << " MB\n";
        section.met = section.met && cards == 1 && valueSize == bytes && stopped.isEmpty()
            && double(widest) <= 0.05 * double(text.size()) && heard <= std::max(50.0, ms / 100) && askedAt > 0;
    }
    out << "(goals: told at least every 5% of the text, a stop heard within 1% of the read time or 50 ms)\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList wanted = app.arguments().mid(1);
    const QStringList all{"book", "chain", "lineends", "longline"};
    if (wanted.isEmpty())
        wanted = all;
    bool met = true;
    for (const QString& name : wanted) {
        Section section;
        if (name == "book")
            book(out, section);
        else if (name == "chain")
            chain(out, section);
        else if (name == "lineends")
            lineEnds(out, section);
        else if (name == "longline")
            longLines(out, section);
        else {
            out << "unknown section " << name << " (" << all.join(' ') << ")\n";
            return 2;
        }
        out << name << ": " << (section.met ? "goals met" : "GOALS MISSED") << "\n";
        out.flush();
        met = met && section.met;
    }
    out << (met ? "goals met\n" : "GOALS MISSED\n");
    return met ? 0 : 1;
}
