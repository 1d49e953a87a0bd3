#include "MString.h"

#include "FileSaver.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

int MString::liveCount = 0;

namespace {

const char* const classIdText = "41c69b52-961b-4eee-b5aa-36a830fc3d81";

// Opens a regular file for reading without waiting: a named pipe would
// block the open until something wrote to it, and a folder or a device is
// not a file a string can be loaded from. -1 when it is none.
int openRegularFile(const char* fileName, off_t* size)
{
    if (!fileName)
        return -1;
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    *size = info.st_size;
    return fd;
}

} // namespace

MString::MString()
    : serial(liveCount++)
{
}

MString::MString(const char* text)
    : serial(liveCount++)
{
    if (text)
        assign(text, int(std::strlen(text)));
}

MString::MString(const MString& other)
    : serial(liveCount++)
{
    if (!other.bytes.empty() || other.size > 0)
        assign(other.bytes.data(), other.size);
}

int* MString::counter()
{
    return &liveCount;
}

MString::~MString()
{
    --liveCount;
}

void MString::assign(const char* source, int count)
{
    count = std::max(count, 0);
    std::vector<char> copy(source, source + count);
    bytes.swap(copy);
    size = count;
}

MString& MString::operator+=(const MString& other)
{
    return append(other);
}

MString MString::operator+(const MString& other) const
{
    MString result(*this);
    result.append(other);
    return result;
}

char& MString::operator[](const int& i)
{
    return at(i);
}

char& MString::at(const int& i)
{
    if (i >= 0 && i < size)
        return bytes[std::size_t(i)];
    // A position outside the content reads as a NUL and a write to it goes
    // nowhere, rather than into memory the string does not own.
    outside = '\0';
    return outside;
}

bool MString::operator==(const MString& other) const
{
    return isEqual(other);
}

bool MString::operator!=(const MString& other) const
{
    return !isEqual(other);
}

bool MString::operator>(const MString& other) const
{
    const int common = std::min(size, other.size);
    for (int i = 0; i < common; ++i) {
        // Bytes compare as signed values, so 0x80..0xFF order before ASCII.
        const signed char mine = static_cast<signed char>(bytes[std::size_t(i)]);
        const signed char theirs = static_cast<signed char>(other.bytes[std::size_t(i)]);
        if (mine != theirs)
            return mine > theirs;
    }
    return size > other.size;
}

bool MString::operator<(const MString& other) const
{
    return other > *this;
}

bool MString::operator>=(const MString& other) const
{
    return *this > other || isEqual(other);
}

bool MString::operator<=(const MString& other) const
{
    return *this < other || isEqual(other);
}

void MString::print(std::ostream& stream) const
{
    for (int i = 0; i < size; ++i) {
        const char c = bytes[std::size_t(i)];
        stream.put(c == '\0' ? ' ' : c);
    }
}

bool MString::isEmpty() const
{
    return size == 0;
}

MString MString::mid(const int& from, const int& to) const
{
    // Positions outside the content are pulled back into it rather than
    // read past the buffer.
    const int first = std::clamp(from, 0, size);
    const int last = std::clamp(to, first, size);
    MString result;
    result.assign(bytes.data() + first, last - first);
    return result;
}

MString& MString::operator=(const char* text)
{
    if (text)
        assign(text, int(std::strlen(text)));
    else
        assign(nullptr, 0);
    return *this;
}

MString& MString::operator=(const MString& other)
{
    if (this != &other)
        assign(other.bytes.data(), other.size);
    return *this;
}

MString& MString::append(const MString& other)
{
    std::vector<char> joined;
    joined.reserve(std::size_t(size) + std::size_t(other.size));
    joined.insert(joined.end(), bytes.begin(), bytes.begin() + size);
    joined.insert(joined.end(), other.bytes.begin(), other.bytes.begin() + other.size);
    bytes.swap(joined);
    size = int(bytes.size());
    return *this;
}

MString& MString::appendString(const MString& other)
{
    return append(other);
}

MString& MString::reverse()
{
    std::reverse(bytes.begin(), bytes.begin() + size);
    return *this;
}

bool MString::isEqual(const MString& other) const
{
    return size == other.size && std::equal(bytes.begin(), bytes.begin() + size, other.bytes.begin());
}

MString& MString::terminate()
{
    bytes.resize(std::size_t(size) + 1);
    bytes[std::size_t(size)] = '\0';
    return *this;
}

MString& MString::toUpper()
{
    for (int i = 0; i < size; ++i) {
        char& c = bytes[std::size_t(i)];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return *this;
}

MString& MString::toLower()
{
    for (int i = 0; i < size; ++i) {
        char& c = bytes[std::size_t(i)];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return *this;
}

const char* MString::data() const
{
    return bytes.empty() ? nullptr : bytes.data();
}

const char* MString::constData() const
{
    return data();
}

MString& MString::save(const char* fileName)
{
    // Either every byte reaches the disk or an earlier file stays as it was;
    // a full disk is a file that could not be created.
    if (!fileName || !MTools::FileSaver::save(QFile::decodeName(fileName), QByteArray(bytes.data(), size)).isEmpty())
        throw "can not create the file";
    return *this;
}

MString& MString::save(MString& fileName)
{
    return save(fileName.cString());
}

MString& MString::write(std::ostream& stream)
{
    // The content is written as a C string, so it ends at the first NUL or
    // at the last byte, whichever comes first.
    const char* begin = bytes.data();
    const char* end = std::find(begin, begin + size, '\0');
    stream.write(begin, end - begin);
    return *this;
}

MString& MString::load(const char* fileName)
{
    off_t end = 0;
    const int fd = openRegularFile(fileName, &end);
    if (fd < 0)
        throw "can not open the file";
    ::close(fd);
    const int length = end > 0 ? int(std::min<off_t>(end, 0x7fffffff)) : 0;
    return load(fileName, 0, length);
}

MString& MString::load(MString& fileName)
{
    return load(fileName.cString());
}

MString& MString::load(const char* fileName, const int& offset, const int& count)
{
    off_t fileSize = 0;
    const int fd = openRegularFile(fileName, &fileSize);
    if (fd < 0)
        throw "can not open the file";
    // Whatever the file does not supply (past its end, or at an offset it
    // cannot seek to) stays zero.
    const int wanted = std::max(count, 0);
    std::vector<char> buffer(std::size_t(wanted), '\0');
    if (offset >= 0 && wanted > 0) {
        std::size_t done = 0;
        while (done < std::size_t(wanted)) {
            const ssize_t got = ::pread(fd, buffer.data() + done, std::size_t(wanted) - done, off_t(offset) + off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
    }
    ::close(fd);
    bytes.swap(buffer);
    size = wanted;
    return *this;
}

const char* MString::cString()
{
    terminate();
    return bytes.data();
}

int MString::find(const MString& pattern, const unsigned& from) const
{
    if (from >= unsigned(std::max(size, 0)))
        return -1;
    const char* begin = bytes.data();
    const char* end = begin + size;
    const char* patternBegin = pattern.bytes.data();
    const char* hit = std::search(begin + from, end, patternBegin, patternBegin + pattern.size);
    if (hit == end && pattern.size > 0)
        return -1;
    return int(hit - begin);
}

int MString::length() const
{
    return size;
}

MString MString::classId() const
{
    return MString(classIdText);
}

MString MString::objectId() const
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", serial);
    return classId() + MString(number);
}

MString MString::className() const
{
    return MString("MString");
}

int MString::instanceCount() const
{
    return liveCount;
}
