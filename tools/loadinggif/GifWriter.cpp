#include "GifWriter.h"

#include <QHash>

namespace {

void putWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Codes go out least significant bit first, packed across byte borders.
class BitPacker
{
public:
    void put(int code, int bits)
    {
        m_buffer |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(char(m_buffer & 0xff));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_buffer & 0xff));
        m_buffer = 0;
        m_count = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_count = 0;
};

} // namespace

GifWriter::GifWriter(int width, int height, const QVector<QRgb>& palette, int transparentIndex)
    : m_width(width)
    , m_height(height)
    , m_transparentIndex(transparentIndex)
{
    m_out = "GIF89a";
    putWord(m_out, width);
    putWord(m_out, height);
    // A global table of 256 entries (size field 7), 8 bits per primary.
    m_out.append(char(0xf7));
    m_out.append(char(0)); // background colour index
    m_out.append(char(0)); // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        m_out.append(char(qRed(c)));
        m_out.append(char(qGreen(c)));
        m_out.append(char(qBlue(c)));
    }
    // Loop for ever.
    m_out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    putWord(m_out, 0);
    m_out.append(char(0));
}

QByteArray GifWriter::lzw(const QByteArray& indices)
{
    const int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker packer;
    QHash<quint32, int> table;
    int codeSize = minCodeSize + 1;
    int lastCode = endCode;
    packer.put(clearCode, codeSize);
    if (indices.isEmpty()) {
        packer.put(endCode, codeSize);
        return packer.finish();
    }
    int prefix = quint8(indices[0]);
    for (int i = 1; i < indices.size(); ++i) {
        const int c = quint8(indices[i]);
        const quint32 key = (quint32(prefix) << 8) | quint32(c);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        packer.put(prefix, codeSize);
        table.insert(key, ++lastCode);
        // The reader widens its codes once the table needs the next bit.
        if (lastCode >= (1 << codeSize))
            ++codeSize;
        if (lastCode == 4095) {
            packer.put(clearCode, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        prefix = c;
    }
    packer.put(prefix, codeSize);
    packer.put(endCode, codeSize);
    return packer.finish();
}

void GifWriter::addFrame(const QByteArray& indices, int delayCentiseconds)
{
    // Graphic control: restore to background after each frame, the delay and
    // the see-through entry.
    m_out.append("\x21\xf9\x04", 3);
    m_out.append(char((2 << 2) | (m_transparentIndex >= 0 ? 1 : 0)));
    putWord(m_out, delayCentiseconds);
    m_out.append(char(m_transparentIndex >= 0 ? m_transparentIndex : 0));
    m_out.append(char(0));
    // Image descriptor: the whole canvas, no local table, not interlaced.
    m_out.append(char(0x2c));
    putWord(m_out, 0);
    putWord(m_out, 0);
    putWord(m_out, m_width);
    putWord(m_out, m_height);
    m_out.append(char(0));
    m_out.append(char(8)); // LZW minimum code size
    const QByteArray data = lzw(indices);
    for (int at = 0; at < data.size(); at += 255) {
        const int n = qMin(255, data.size() - at);
        m_out.append(char(n));
        m_out.append(data.mid(at, n));
    }
    m_out.append(char(0));
}

QByteArray GifWriter::finish()
{
    QByteArray out = m_out;
    out.append(char(0x3b));
    return out;
}
