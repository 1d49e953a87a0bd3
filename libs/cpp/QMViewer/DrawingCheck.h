#pragma once

#include <QByteArray>
#include <QString>

namespace QMViewer {

// Whether an SVG drawing can be rendered without reaching outside itself.
// Qt's renderer loads every image a drawing names, from any path: a drawing
// naming itself recurses until the stack runs out, and one naming a named
// pipe waits for a writer for ever. A drawing that names any file or
// address is therefore never handed to it; images carried inside the
// drawing (data: addresses) are allowed when their own header is a plain
// picture of a sane size.
class DrawingCheck
{
public:
    // Empty when `svg` may be rendered; otherwise why not, in words a user
    // can read after "is not shown: ".
    static QString problem(const QByteArray& svg);
};

} // namespace QMViewer
