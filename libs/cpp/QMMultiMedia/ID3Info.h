#pragma once

#include <QPixmap>
#include <QString>

namespace QMMultiMedia {

// The cover of an audio file: the first picture in the file's folder that
// loads and is no larger than a cover needs. No tag inside the file is read.
class ID3Info
{
public:
    explicit ID3Info(const QString& file);
    virtual ~ID3Info();

    const QPixmap& cover() const;

    // A picture whose header announces more pixels is passed over unread.
    static constexpr qint64 maximumCoverPixels = 4096 * 4096;

private:
    QString m_file;
    QPixmap m_cover;
};

} // namespace QMMultiMedia
