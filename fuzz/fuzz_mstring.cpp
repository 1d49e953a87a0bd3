#include <MTools/MString.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Strings are loaded from files the program did not write. Whatever the
// file holds, and wherever the part asked for lies, loading must give
// exactly the bytes there (zeros past the end), and every access to the
// string, in range or not, must stay inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray path = QFile::encodeName(QDir::temp().filePath(
        QStringLiteral("fuzz_mstring-%1.bin").arg(QCoreApplication::applicationPid())));
    if (size < 4)
        return 0;
    // The first bytes choose the part of the file to load and a position.
    const int fileSize = int(size) - 4;
    const int offset = int(int8_t(data[0])) % (fileSize + 9);
    const int count = int(int8_t(data[1])) % (fileSize + 9) + (data[3] & 1 ? fileSize : 0);
    const int position = int(int8_t(data[2]));
    const QByteArray content(reinterpret_cast<const char*>(data) + 4, fileSize);
    {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 0;
    }

    try {
        MString whole;
        whole.load(path.constData());
        if (whole.length() != fileSize || (fileSize > 0 && std::memcmp(whole.data(), content.constData(), size_t(fileSize)) != 0))
            std::abort();

        MString part;
        part.load(path.constData(), offset, count);
        if (part.length() != std::max(count, 0))
            std::abort();
        for (int i = 0; i < part.length(); ++i) {
            const int at = offset + i;
            const char expected = offset >= 0 && at < fileSize ? content.at(at) : '\0';
            if (part.at(i) != expected)
                std::abort();
        }

        // Positions in and out of range, and what the other readers do.
        for (const int i : { position, -position, fileSize + position, fileSize, -1 }) {
            const char expected = i >= 0 && i < fileSize ? content.at(i) : '\0';
            if (whole.at(i) != expected || whole[i] != expected)
                std::abort();
            whole.at(i) = expected;
        }
        const MString middle = whole.mid(fileSize / 3, fileSize / 3 + std::abs(position));
        const int found = whole.find(middle, unsigned(std::abs(position) % (fileSize + 1)));
        if (found >= 0 && whole.mid(found, found + middle.length()) != middle)
            std::abort();
        MString copy = whole;
        copy.toUpper().toLower().reverse();
        copy += part;
        if (std::strlen(copy.cString()) > size_t(copy.length()))
            std::abort();
    } catch (const char*) {
        std::abort();
    }
    return 0;
}
