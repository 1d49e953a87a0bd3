#pragma once

#include <QtGlobal>

#include <functional>

// How far a reading of contact-card text has come, told to its caller every
// few hundred kilobytes of the text, also inside one long line; and whether
// the caller has asked the reading to stop.
class vCardProgress
{
public:
    // Told `done` of `total` bytes; returns false to stop the reading.
    using Report = std::function<bool(qint64 done, qint64 total)>;

    // `total` is what the caller is told the text's length is.
    vCardProgress(const Report& report, qint64 total);

    // From now on byte `done` of the text is told as `offset` + `done` x
    // `scale` (a file converted to UTF-8 before it is read is told in bytes
    // of the file, after the conversion's share).
    void setScale(qint64 offset, double scale);

    // The reading has come to byte `done` of the text. False once the
    // caller asked to stop (and from then on).
    bool at(qint64 done);
    // The work on the bytes [from, to) of the text begins: parts() then
    // says how far it has come within them.
    void setPiece(qint64 from, qint64 to);
    // `part` of `parts` of the piece's work is done.
    bool parts(qint64 part, qint64 parts);
    bool stopped() const { return m_stopped; }
    // The furthest byte at() was given.
    qint64 reached() const { return m_reached; }
    // The end of the text: told whatever the step.
    bool finish();

    // How often work on a long piece asks how far it has come, in bytes or
    // characters: seldom enough to cost nothing, often enough that a stop
    // is heard within milliseconds.
    static constexpr int CheckEvery = 1 << 18;

private:
    bool tell(qint64 done);

    Report m_report;
    qint64 m_total = 0;
    qint64 m_offset = 0;
    double m_scale = 1.0;
    qint64 m_nextReport = 0;
    qint64 m_told = 0;
    qint64 m_reached = 0;
    qint64 m_pieceFrom = 0;
    qint64 m_pieceTo = 0;
    bool m_stopped = false;
};
