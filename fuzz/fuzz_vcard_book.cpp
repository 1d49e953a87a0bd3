#include "vCardRoundTrip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Contact files up to a megabyte, made from small inputs: the first two
// bytes give the sizes of a head and a piece, the rest is the head, the
// piece and a tail, and the text is the head, the piece repeated and the
// tail, from a kilobyte to a megabyte long. The length follows from the
// whole input, so that every mutation draws it afresh: half the inputs are
// a kilobyte long, each doubling half as many, one in a thousand a
// megabyte, and a million runs take an hour or two rather than days.
// Reading must take time in proportion to the length: the text is read
// against its eighth, made the same way, and a reading far slower than
// eight times the eighth stops the run (a chain of group prefixes once took
// minutes). The first and last cards read must write and read back as they
// were (vCardRoundTrip.h).
namespace {

constexpr int HeaderBytes = 2;

struct Book
{
    QByteArray head;
    QByteArray piece;
    QByteArray tail;
    int length = 0;

    QByteArray text(int repeats) const { return head + piece.repeated(repeats) + tail; }
    int repeatsFor(int bytes) const { return qMax(1, (bytes - head.size() - tail.size()) / qMax(1, piece.size())); }
};

Book bookOf(const uint8_t* data, size_t size)
{
    Book book;
    if (size < HeaderBytes)
        return book;
    const char* rest = reinterpret_cast<const char*>(data) + HeaderBytes;
    const int restSize = int(size) - HeaderBytes;
    const int headSize = qMin<int>(data[0], restSize);
    const int pieceSize = qMin<int>(qMax<int>(data[1], 1), restSize - headSize);
    book.head = QByteArray(rest, headSize);
    book.piece = QByteArray(rest + headSize, pieceSize);
    book.tail = QByteArray(rest + headSize + pieceSize, restSize - headSize - pieceSize);
    // FNV-1a of the input; a kilobyte doubled once for each trailing zero
    // bit of its upper half, ten times at most.
    quint32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    book.length = 1024 << __builtin_ctz((hash >> 16) | 1u << 10);
    return book;
}

// The reading's own processor time, not the wall clock's: on a loaded
// machine (a parallel run, a build beside it) a linear reading was once
// held up past the margin between the eighth and the whole.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double millisecondsToRead(const QByteArray& text, QList<vCard>* cards)
{
    const double start = threadMilliseconds();
    QStringList warnings;
    *cards = vCard::fromByteArray(text, &warnings);
    return threadMilliseconds() - start;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Book book = bookOf(data, size);
    if (book.piece.isEmpty())
        return 0;
    const int repeats = book.repeatsFor(book.length);
    const QByteArray text = book.text(repeats);
    QList<vCard> cards;
    if (repeats >= 64) {
        // The eighth first, so that the first use of what the reading needs
        // is not counted against the whole.
        const QByteArray eighthText = book.text(repeats / 8);
        QList<vCard> fewer;
        double eighth = millisecondsToRead(eighthText, &fewer);
        double whole = millisecondsToRead(text, &cards);
        // Eight times the eighth is linear; the margin takes in a loaded
        // machine and the allocator, not a square (64 times). A reading
        // that looks slow is timed again before it counts.
        for (int again = 0; again < 2 && whole > 200 + 30 * eighth; ++again) {
            eighth = qMin(eighth, millisecondsToRead(eighthText, &fewer));
            whole = qMin(whole, millisecondsToRead(text, &cards));
        }
        if (whole > 200 + 30 * eighth) {
            std::fprintf(stderr, "reading %d bytes took %.0f ms, an eighth of them %.1f ms\n", text.size(), whole,
                         eighth);
            std::abort();
        }
    } else {
        millisecondsToRead(text, &cards);
    }
    for (int i = 0; i < cards.size(); ++i) {
        if (i >= 3 && i < cards.size() - 3)
            i = cards.size() - 3;
        for (int version : {vCardVersion21, vCardVersion30})
            vCardRoundTrip::check(cards.at(i), version);
    }
    return 0;
}
