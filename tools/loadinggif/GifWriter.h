#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QVector>

// Writes an animated GIF89a that loops for ever. Every frame is an 8-bit
// indexed picture of the same size over one shared palette of at most 256
// colours; the palette entry `transparentIndex` (or none when negative) is
// see-through.
class GifWriter
{
public:
    GifWriter(int width, int height, const QVector<QRgb>& palette, int transparentIndex);

    // `indices` holds width * height palette indices, row by row.
    void addFrame(const QByteArray& indices, int delayCentiseconds);
    QByteArray finish();

    // The LZW code stream of the GIF format for 8-bit indices, before it is
    // cut into sub-blocks.
    static QByteArray lzw(const QByteArray& indices);

private:
    QByteArray m_out;
    int m_width;
    int m_height;
    int m_transparentIndex;
};
