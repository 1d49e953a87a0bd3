// Reading an address book stays linear in its size: a 10 MB book of 20,000
// cards with folded photographs is read against decoding and splitting the
// same bytes into lines, and twice the book against the book; and a card
// whose line carries a chain of 50,000 to 400,000 "item1." group prefixes
// (2.4 MB at the longest) is read at each length.
// Goals: reading <= 10x the decode-and-split, twice the book <= 2.2x, the
// 400,000-prefix chain <= 12x the 50,000 one (8x is linear).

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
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
    out << "book: " << book.size() << " bytes, " << lines << " lines, " << read << " cards\n"
        << "decode and split: " << split << " ms\n"
        << "vCard::fromByteArray: " << one << " ms (" << againstSplit << "x, goal <= 10x)\n"
        << "twice the book (" << readTwice << " cards): " << two << " ms (" << growth << "x, goal <= 2.2x)\n";
    const bool met = read == cards && readTwice == 2 * cards && againstSplit <= 10 && growth <= 2.2 && chainRead
        && chainGrowth <= 12;
    out << (met ? "goals met\n" : "GOALS MISSED\n");
    return met ? 0 : 1;
}
