/*
 * Throttles the reports of a reading's progress and remembers a stop. A byte given to at(), or
 * worked out by parts() from the range of setPiece(), has to pass the step check before tell()
 * scales, clamps and reports it, while finish() skips that check. Once the callback returns false
 * it is not called again.
 */
#include "vCardProgress.h"

namespace {

// How often the caller is told, in bytes of the text.
constexpr qint64 ReportStep = 256 * 1024;

} // namespace

vCardProgress::vCardProgress(const Report& report, qint64 total)
    : m_report(report)
    , m_total(total)
    , m_nextReport(ReportStep)
{
}

void vCardProgress::setScale(qint64 offset, double scale)
{
    m_offset = offset;
    m_scale = scale;
    m_nextReport = 0;
}

bool vCardProgress::tell(qint64 done)
{
    // Never backwards: a caller draws a bar from it.
    const qint64 told = qBound(m_told, m_offset + qint64(double(done) * m_scale), m_total);
    m_told = told;
    if (!m_report(told, m_total))
        m_stopped = true;
    return !m_stopped;
}

bool vCardProgress::at(qint64 done)
{
    if (m_stopped)
        return false;
    m_reached = qMax(m_reached, done);
    if (!m_report || done < m_nextReport)
        return true;
    // The step is counted in told bytes: at scale 0.5 the next report is due 524288 text bytes on.
    // The floor keeps a zero scale from dividing by zero.
    m_nextReport = done + qint64(ReportStep / qMax(m_scale, 1e-9));
    return tell(done);
}

void vCardProgress::setPiece(qint64 from, qint64 to)
{
    m_pieceFrom = from;
    m_pieceTo = to;
}

bool vCardProgress::parts(qint64 part, qint64 parts)
{
    if (parts <= 0)
        return at(m_pieceTo);
    return at(m_pieceFrom + qint64(double(m_pieceTo - m_pieceFrom) * double(part) / double(parts)));
}

bool vCardProgress::finish()
{
    if (m_stopped)
        return false;
    if (!m_report)
        return true;
    m_told = m_total;
    if (!m_report(m_total, m_total))
        m_stopped = true;
    return !m_stopped;
}
