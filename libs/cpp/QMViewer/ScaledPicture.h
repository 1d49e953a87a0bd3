#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

namespace QMViewer {

// A picture file read for showing it in a box: its header is checked before
// anything is decoded, and a large picture is decoded at the size it is shown
// rather than at its own. A file of a few hundred bytes can announce a
// picture of gigabytes, and a full-size decode of a photograph only to show
// it in 80 x 80 pixels takes most of a second. Safe on any thread.
class ScaledPicture
{
public:
    enum Status {
        // `image()` holds the picture.
        Read,
        // Not a regular file, not a picture, or damaged; `message()` says so.
        Unreadable,
        // Announces more pixels than the limit, or more than its bytes can
        // hold; `message()` says so, and nothing was decoded.
        TooLarge
    };

    // No decode is tried above this: 400 MB of pixels.
    static constexpr qint64 maximumPixels = 100 * 1000 * 1000;
    // Files are read whole before decoding; a picture file is far smaller.
    static constexpr qint64 maximumBytes = 512 * 1024 * 1024;

    ScaledPicture() = default;

    // Reads `path` fitted into `box` with its aspect kept, or with
    // Qt::KeepAspectRatioByExpanding covering it, for a picture that is
    // to be stretched over the box; a picture that already fits is read at
    // its own size, never enlarged.
    static ScaledPicture read(const QString& path, const QSize& box, Qt::AspectRatioMode fit = Qt::KeepAspectRatio);

    Status status() const { return m_status; }
    QImage image() const { return m_image; }
    // The size the file announces; invalid when it tells none.
    QSize fullSize() const { return m_fullSize; }
    // One sentence for the user naming the file, empty when read.
    QString message() const { return m_message; }

private:
    Status m_status = Unreadable;
    QImage m_image;
    QSize m_fullSize;
    QString m_message;
};

} // namespace QMViewer

Q_DECLARE_METATYPE(QMViewer::ScaledPicture)
