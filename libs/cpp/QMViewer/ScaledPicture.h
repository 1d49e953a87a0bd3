#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <functional>

namespace QMViewer {

// A picture file read for showing it in a box: its header is checked before
// anything is decoded, and a large picture is decoded at the size it is shown
// rather than at its own. A file of a few hundred bytes can announce a
// picture of gigabytes, and a full-size decode of a photograph only to show
// it in 80 x 80 pixels takes most of a second. Pictures come out upright, as
// the file's orientation (EXIF) says. Safe on any thread.
class ScaledPicture
{
public:
    enum Status {
        // `image()` holds the picture.
        Read,
        // Not a regular file, or not a picture by its content or its name;
        // `message()` says so.
        Unreadable,
        // Its decode would take more memory or time than a picture may;
        // `message()` says so, and nothing was decoded.
        TooLarge,
        // A picture by its content or name that cannot be shown: damaged,
        // of a kind not read here, or a drawing that names other files or
        // carries a picture that cannot be kept; `message()` says why.
        Broken,
        // Given up half way because nobody waited for it any more.
        Abandoned
    };

    // Files are read whole before decoding; a picture file is far smaller.
    static constexpr qint64 maximumBytes = 512 * 1024 * 1024;
    // Decodes expected to take more than this are heavy: one at a time in
    // the process, however many windows read pictures.
    static constexpr qint64 heavyBytes = 64 * 1024 * 1024;

    ScaledPicture() = default;

    // Reads `path` fitted into `box` with its aspect kept, or with
    // Qt::KeepAspectRatioByExpanding covering it, for a picture that is
    // to be stretched over the box; a picture that already fits, or any
    // picture for an empty box, is read at its own size, never enlarged.
    // `abandoned`, asked now and then during the read, ends it early (with
    // the status Abandoned) when it answers true.
    static ScaledPicture read(const QString& path, const QSize& box, Qt::AspectRatioMode fit = Qt::KeepAspectRatio,
                              const std::function<bool()>& abandoned = {});
    // The same for the bytes of the file `path` already read (through one
    // descriptor, so that what was checked is what is decoded); the path
    // only names it in messages and tells a picture by its name.
    static ScaledPicture fromBytes(const QString& path, QByteArray bytes, const QSize& box,
                                   Qt::AspectRatioMode fit = Qt::KeepAspectRatio,
                                   const std::function<bool()>& abandoned = {});

    Status status() const { return m_status; }
    QImage image() const { return m_image; }
    // The size the file announces, upright; invalid when it tells none. A
    // picture read at its own size gives the size decoded.
    QSize fullSize() const { return m_fullSize; }
    // What its decode was expected to take, in bytes (0 when unknown).
    qint64 decodedBytes() const { return m_decodedBytes; }
    // One sentence for the user naming the file, empty when read.
    QString message() const { return m_message; }

private:
    Status m_status = Unreadable;
    QImage m_image;
    QSize m_fullSize;
    qint64 m_decodedBytes = 0;
    QString m_message;
};

} // namespace QMViewer

Q_DECLARE_METATYPE(QMViewer::ScaledPicture)
