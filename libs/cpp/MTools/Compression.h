#pragma once

#include <QByteArray>

namespace MTools {

// The bare zlib stream (header, deflate data, Adler-32) of the data at level
// 9, without the length prefix that qCompress puts in front; empty data
// gives an empty array.
QByteArray compressZlib(const QByteArray& data);

} // namespace MTools
