#include "vCardLineReader.h"

#include "vCardText.h"

#include <cstring>

vCardLineReader::vCardLineReader(const QByteArray& text)
    : m_text(text)
{
}

void vCardLineReader::physical(int* start, int* end, int* after) const
{
    const char* const data = m_text.constData();
    const int size = m_text.size();
    *start = m_pos;
    const void* lf = std::memchr(data + m_pos, '\n', size_t(size - m_pos));
    int stop = lf ? int(static_cast<const char*>(lf) - data) : size;
    // A lone CR ends a line as well (old Mac address books).
    if (const void* cr = std::memchr(data + m_pos, '\r', size_t(stop - m_pos)))
        stop = int(static_cast<const char*>(cr) - data);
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
    if (m_pos >= size)
        return false;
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
    while (m_pos < size) {
        int trimmed = line.size();
        while (trimmed > 0 && (line.at(trimmed - 1) == ' ' || line.at(trimmed - 1) == '\t'))
            --trimmed;
        const bool softBreak = trimmed > 0 && line.at(trimmed - 1) == '=';
        if (softBreak && quotedPrintable < 0) {
            if (std::memchr(line.constData() + colonFreeUpTo, ':', size_t(line.size() - colonFreeUpTo)))
                quotedPrintable = declaresQuotedPrintable(line);
            else
                colonFreeUpTo = line.size();
        }
        physical(&start, &end, &after);
        if (softBreak && quotedPrintable == 1
            && vCardText::boundary(QByteArray::fromRawData(data + start, end - start), m_version21)
                == vCardText::Boundary::None) {
            // The next line goes on where the "=" stood, white space and all.
            if (!copied) {
                line = QByteArray(line.constData(), line.size());
                copied = true;
            }
            line.truncate(trimmed - 1);
            line.append(data + start, end - start);
            m_pos = after;
            continue;
        }
        if (start < end && (data[start] == ' ' || data[start] == '\t')) {
            if (!copied) {
                line = QByteArray(line.constData(), line.size());
                copied = true;
            }
            const int skip = m_version21 ? 0 : 1;
            line.append(data + start + skip, end - start - skip);
            m_pos = after;
            continue;
        }
        break;
    }
    const int zero = line.indexOf('\0');
    if (zero >= 0)
        line.truncate(zero);
    return true;
}
