#include "vCardLineReader.h"

#include "vCardProgress.h"
#include "vCardText.h"

#include <cstring>

namespace {

// Where `c` next stands in [from, size), or size.
int nextOf(const char* data, int from, int size, char c)
{
    const void* found = std::memchr(data + from, c, size_t(size - from));
    return found ? int(static_cast<const char*>(found) - data) : size;
}

bool isFoldBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

vCardLineReader::vCardLineReader(const QByteArray& text, vCardProgress* progress)
    : m_text(text)
    , m_progress(progress)
{
}

void vCardLineReader::physical(int* start, int* end, int* after)
{
    const char* const data = m_text.constData();
    const int size = m_text.size();
    *start = m_pos;
    if (m_nextLf < m_pos)
        m_nextLf = nextOf(data, m_pos, size, '\n');
    if (m_nextCr < m_pos)
        m_nextCr = nextOf(data, m_pos, size, '\r');
    // A lone CR ends a line as well (old Mac address books).
    const int stop = qMin(m_nextLf, m_nextCr);
    *end = stop;
    if (stop == size)
        *after = size;
    else if (data[stop] == '\r' && stop + 1 < size && data[stop + 1] == '\n')
        *after = stop + 2;
    else
        *after = stop + 1;
}

int vCardLineReader::declaresQuotedPrintable(const QByteArray& line) const
{
    int nameEnd = 0;
    int paramsStart = 0;
    int colon = 0;
    if (!vCardText::splitLine(line, &nameEnd, &paramsStart, &colon))
        return -1; // the head goes on in a folded line
    if (paramsStart == colon)
        return 0;
    const QByteArray params = QByteArray::fromRawData(line.constData() + paramsStart, colon - paramsStart);
    return vCardText::transferOf(vCardParameter::fromByteArray(params)) == vCardText::Transfer::QuotedPrintable;
}

bool vCardLineReader::next(QByteArray& line)
{
    const char* const data = m_text.constData();
    const int size = m_text.size();
    if (m_pos >= size || (m_progress && m_progress->stopped()))
        return false;
    const int lineStart = m_pos;
    int start = 0;
    int end = 0;
    int after = 0;
    physical(&start, &end, &after);
    m_pos = after;
    line = QByteArray::fromRawData(data + start, end - start);
    bool copied = false;
    int quotedPrintable = -1; // not yet known
    // The line holds no ":" before this: until one comes there is no whole
    // head to look at, and looking again at every fold of a line of folds
    // took time in the square of its length.
    int colonFreeUpTo = 0;
    // The line's last character that is not a space or a tab is before
    // this; what the folds add is looked at once, not the whole line again.
    int trimmed = end - start;
    while (trimmed > 0 && isFoldBlank(line.at(trimmed - 1)))
        --trimmed;
    // The same for the line without its last character that is not white
    // space, -1 until it is needed: a soft break's "=" goes, and what stood
    // before it decides. Looking back over the white space before the "="
    // at every break, where folds between the breaks added more of it each
    // time, took time in the square of the line's length.
    int trimmedBefore = -1;
    const auto lastSolidBefore = [&line](int at) {
        while (at > 0 && isFoldBlank(line.at(at - 1)))
            --at;
        return at;
    };
    qint64 nextCheck = qint64(lineStart) + vCardProgress::CheckEvery;
    while (m_pos < size) {
        const bool softBreak = trimmed > 0 && line.at(trimmed - 1) == '=';
        if (softBreak && quotedPrintable < 0) {
            if (std::memchr(line.constData() + colonFreeUpTo, ':', size_t(line.size() - colonFreeUpTo)))
                quotedPrintable = declaresQuotedPrintable(line);
            else
                colonFreeUpTo = line.size();
        }
        physical(&start, &end, &after);
        const bool continues = softBreak && quotedPrintable == 1
            && vCardText::boundary(QByteArray::fromRawData(data + start, end - start), m_version21)
                == vCardText::Boundary::None;
        const bool folded = !continues && start < end && isFoldBlank(data[start]);
        if (!continues && !folded)
            break;
        if (!copied) {
            line = QByteArray(line.constData(), line.size());
            copied = true;
        }
        // A soft break goes on where the "=" stood, white space and all; a
        // fold drops its space or tab, except in 2.1.
        const int skip = continues || m_version21 ? 0 : 1;
        // Where the line's last character that is not white space ends
        // before what is added.
        int solid = trimmed;
        if (continues) {
            if (trimmedBefore < 0)
                trimmedBefore = lastSolidBefore(trimmed - 1);
            solid = trimmedBefore;
            line.truncate(trimmed - 1);
        }
        const int added = line.size();
        line.append(data + start + skip, end - start - skip);
        int last = line.size();
        while (last > added && isFoldBlank(line.at(last - 1)))
            --last;
        if (last > added) {
            trimmed = last;
            int before = last - 1;
            while (before > added && isFoldBlank(line.at(before - 1)))
                --before;
            trimmedBefore = before > added ? before : solid;
        } else if (continues) {
            // Only white space came after the "=" that went: what stood
            // before it decides.
            trimmed = solid;
            trimmedBefore = -1;
        }
        m_pos = after;
        if (m_progress && m_pos >= nextCheck) {
            nextCheck = qint64(m_pos) + vCardProgress::CheckEvery;
            // Unfolding is told as the first half of the work on the line;
            // decoding its value is the second.
            if (!m_progress->at(lineStart + (qint64(m_pos) - lineStart) / 2))
                return false;
        }
    }
    const int zero = line.indexOf('\0');
    if (zero >= 0)
        line.truncate(zero);
    return true;
}
