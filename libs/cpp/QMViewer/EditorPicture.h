// The picture file a user chooses to annotate, read once and checked before it is decoded.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace QMViewer {

// Reads the picture file the annotation editor (in the widget kit) is to
// open. The file is opened once: its descriptor is checked (a regular file,
// not a named pipe that would block), its bytes are read through it, and
// every check and the decode work on those bytes. A check that looked at the path and a decode
// that opened it again could be told apart by a link re-pointed in between,
// and a picture far past the editor's limits would be decoded.
class EditorPicture
{
public:
    // The largest picture the editor opens. It keeps the picture, the
    // drawings over it and a copy of them per step of its history, so a
    // larger one would take gigabytes.
    static constexpr qint64 maximumPixels = 100000000;

    // The picture in `path`, upright, decoded only once its header shows a
    // size the editor can hold, the file can carry and a decode can afford;
    // else null and `problem` says why (empty when the read was abandoned).
    // `abandoned` is asked between the stages and during the decode; the
    // read ends early once it answers true. Safe on any thread.
    static QImage read(const QString& path, QString* problem, const std::function<bool()>& abandoned = {});
};

} // namespace QMViewer
