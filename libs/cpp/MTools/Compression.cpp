/*
 * Cuts qCompress's four-byte prefix; results of four bytes or fewer become empty.
 */
#include "Compression.h"

namespace MTools {

QByteArray compressZlib(const QByteArray& data)
{
    const QByteArray packed = qCompress(data, 9);
    if (packed.size() <= 4)
        return QByteArray();
    return packed.mid(4);
}

} // namespace MTools
