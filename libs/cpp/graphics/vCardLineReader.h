#pragma once

#include <QByteArray>

class vCardProgress;

// Hands out the logical lines of contact-card text: physical lines end at
// CR LF, LF or CR; a line that begins with a space or a tab continues the
// one before (folding), and a quoted-printable value whose line ends in "="
// goes on in the next line (a soft break). One pass over the bytes, whatever
// the line ends; a line nothing continues is handed out without a copy.
class vCardLineReader
{
public:
    // `progress`, when given, hears how far the unfolding of a long line
    // has come (as the first half of the work on that line) and can stop it.
    explicit vCardLineReader(const QByteArray& text, vCardProgress* progress = nullptr);

    // 2.1 folds before white space that belongs to the value, so its
    // unfolding keeps that character; 3.0 and 4.0 insert the character and
    // unfolding removes it. Applies to the lines handed out from now on, so
    // a card's VERSION line decides for the lines after it.
    void setVersion21(bool version21) { m_version21 = version21; }

    // The next logical line, cut at a zero byte; false after the last, or
    // once the progress was told to stop. The line is valid until the next
    // call.
    bool next(QByteArray& line);
    // How many bytes of the text have been handed out.
    qint64 position() const { return m_pos; }

private:
    // The physical line at the read position, [start, end), and where the
    // one after it starts.
    void physical(int* start, int* end, int* after);
    // 1 when the line's parameters name quoted-printable, 0 when not, -1
    // when the line holds no whole head yet.
    int declaresQuotedPrintable(const QByteArray& line) const;

    QByteArray m_text;
    vCardProgress* m_progress = nullptr;
    int m_pos = 0;
    // Where the next LF and the next CR at or after the read position stand
    // (the text's size when there is none). Each is looked for again only
    // once the read position has passed it: looking for the next LF at
    // every line of a text that has none (old Mac line ends) read the rest
    // of the text once per line.
    int m_nextLf = -1;
    int m_nextCr = -1;
    bool m_version21 = false;
};
