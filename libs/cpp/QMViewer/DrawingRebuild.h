// An SVG drawing written anew from what a drawing needs, before Qt's renderer sees it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace QMViewer {

// Qt's renderer follows whatever a drawing names: an <image> or a style
// sheet instruction opens any path (a named pipe waits for ever, a file of
// gigabytes is read whole, a style sheet anywhere on disk is applied), and
// its reader of embedded pictures decodes what it finds after the last
// "base64," of an address, which need not be what a check decoded. So no
// drawing is screened and handed over as it came: it is read element by
// element and a new document is written holding only the elements,
// attributes and style rules a drawing needs, with no instruction, no
// document type and no reference outside itself. A picture carried inside
// is kept only as a PNG (a JPEG for a photograph) made here from this
// library's own decode, after all of them together were weighed against
// the budget.
class DrawingRebuild
{
public:
    struct Result
    {
        // The new document; empty when the drawing is refused.
        QByteArray svg;
        // Why it is refused, in words a user can read after "is not shown: ".
        QString problem;
        // Refused because its pictures would take more memory than allowed.
        bool tooLarge = false;
        // Given up half way because nobody waited for it any more.
        bool abandoned = false;
        // What Qt's renderer will take to decode the pictures kept inside,
        // with the text that carries them.
        qint64 embeddedBytes = 0;
    };

    // One picture carried inside may take at most this much decoded.
    static constexpr qint64 embeddedPictureBudget = 64LL * 1024 * 1024;
    // Elements nested deeper than this are refused: Qt draws a drawing's
    // tree by recursion.
    static constexpr int maximumDepth = 256;
    // An entity declared in the drawing may expand to at most this many
    // characters, its own entities included, so a few lines of
    // declarations cannot grow into gigabytes of text.
    static constexpr int entityExpansionLimit = 64 * 1024;

    // Rebuilds `drawing`. Its carried pictures may take `budget` bytes
    // together once decoded; above that nothing of them is decoded.
    // `abandoned`, asked now and then, ends the work early when it answers
    // true.
    static Result rebuild(const QByteArray& drawing, qint64 budget, const std::function<bool()>& abandoned = {});
};

} // namespace QMViewer
