#include "MString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sys/stat.h>

int MString::liveCount = 0;

namespace {

const char* const classIdText = "41c69b52-961b-4eee-b5aa-36a830fc3d81";

// On Linux a directory opens for reading like a file and then reads
// nothing; it is not a file the string can be loaded from.
bool isDirectory(const char* fileName)
{
    struct stat info;
    return ::stat(fileName, &info) == 0 && S_ISDIR(info.st_mode);
}

bool openForReading(std::ifstream& file, const char* fileName)
{
    if (!fileName || isDirectory(fileName))
        return false;
    file.open(fileName, std::ios::in | std::ios::binary);
    return file.is_open();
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
    std::ofstream file;
    if (fileName)
        file.open(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        throw "can not create the file";
    file.write(bytes.data(), size);
    file.close();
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
    std::ifstream file;
    if (!openForReading(file, fileName))
        throw "can not open the file";
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.close();
    const int length = end > 0 ? int(std::min<std::streamoff>(end, 0x7fffffff)) : 0;
    return load(fileName, 0, length);
}

MString& MString::load(MString& fileName)
{
    return load(fileName.cString());
}

MString& MString::load(const char* fileName, const int& offset, const int& count)
{
    std::ifstream file;
    if (!openForReading(file, fileName))
        throw "can not open the file";
    // Whatever the file does not supply (past its end, or at an offset it
    // cannot seek to) stays zero.
    const int wanted = std::max(count, 0);
    std::vector<char> buffer(std::size_t(wanted), '\0');
    if (offset >= 0 && wanted > 0) {
        file.seekg(offset, std::ios::beg);
        if (file)
            file.read(buffer.data(), wanted);
    }
    file.close();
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
