#pragma once

#include <iosfwd>
#include <vector>

// A counted 8-bit string without a terminating NUL, with value semantics.
// File errors are thrown as a character string ("can not create the file",
// "can not open the file"); nothing else throws.
class MString
{
public:
    MString();
    MString(const char* text);
    MString(const MString& other);

    virtual int* counter();
    virtual ~MString();

    virtual MString& operator+=(const MString& other);
    virtual MString operator+(const MString& other) const;
    // A position outside the content gives a NUL; writing to it changes
    // nothing.
    virtual char& operator[](const int& i);
    virtual char& at(const int& i);
    virtual bool operator==(const MString& other) const;
    virtual bool operator!=(const MString& other) const;
    virtual bool operator>(const MString& other) const;
    virtual bool operator<(const MString& other) const;
    virtual bool operator>=(const MString& other) const;
    virtual bool operator<=(const MString& other) const;
    virtual void print(std::ostream& stream) const;
    virtual bool isEmpty() const;
    virtual MString mid(const int& from, const int& to) const;
    virtual MString& operator=(const char* text);
    virtual MString& operator=(const MString& other);
    virtual MString& append(const MString& other);
    virtual MString& appendString(const MString& other);
    virtual MString& reverse();
    virtual bool isEqual(const MString& other) const;
    virtual MString& terminate();
    virtual MString& toUpper();
    virtual MString& toLower();
    virtual const char* data() const;
    virtual const char* constData() const;
    virtual MString& save(const char* fileName);
    virtual MString& save(MString& fileName);
    virtual MString& write(std::ostream& stream);
    virtual MString& load(const char* fileName);
    virtual MString& load(MString& fileName);
    virtual MString& load(const char* fileName, const int& offset, const int& count);
    virtual const char* cString();
    virtual int find(const MString& pattern, const unsigned& from) const;
    virtual int length() const;
    virtual MString classId() const;
    virtual MString objectId() const;
    virtual MString className() const;
    virtual int instanceCount() const;

protected:
    // Replaces the content by `count` bytes from `source`.
    void assign(const char* source, int count);

private:
    // Number of strings alive; read into `serial` by every constructor.
    static int liveCount;

    int serial;
    // Holds `size` content bytes, plus a NUL once terminate() has run. Empty
    // (no buffer) only for a string that never had content.
    std::vector<char> bytes;
    int size = 0;
    // What operator[] and at() hand out for a position outside the content.
    char outside = '\0';
};
