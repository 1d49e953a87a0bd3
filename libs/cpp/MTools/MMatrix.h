/*
 * Stores a matrix as one row-major vector and does element-wise sums, products and scaling on it.
 * The public methods check sizes or indexes first and then go through the private element(), which
 * checks nothing itself. A failed check prints the condition and aborts, so callers get no error
 * to handle. Arithmetic operators return a new matrix, while the compound ones change this matrix
 * and return it.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <type_traits>
#include <vector>

// Index and size checks of MMatrix stay on in release builds: a wrong index
// must stop the program rather than read or write another matrix's memory.
#define MMATRIX_CHECK(condition)                                                           \
    ((condition) ? static_cast<void>(0)                                                    \
                 : mmatrixCheckFailed(#condition, __FILE__, __LINE__, __func__))

// Standard output is flushed first because abort() need not flush it; the text printed before the
// failure would otherwise be lost.
[[noreturn]] inline void mmatrixCheckFailed(const char* condition, const char* file, int line,
                                            const char* function)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, condition);
    std::fflush(stderr);
    std::abort();
}

// Dense n x m matrix of a fixed size with value semantics.
template <typename T>
class MMatrix
{
public:
    // Negative counts become 0 and give an empty matrix. The members, not the parameters, size the
    // vector, so the clamped values are used.
    MMatrix(int n, int m, T init)
        : m_nN(n < 0 ? 0 : n)
        , m_nM(m < 0 ? 0 : m)
        , elements(std::size_t(m_nN) * std::size_t(m_nM), init)
    {
    }
    MMatrix(const MMatrix&) = default;
    MMatrix(MMatrix&&) = default;
    MMatrix& operator=(const MMatrix&) = default;
    MMatrix& operator=(MMatrix&&) = default;
    virtual ~MMatrix() = default;

    // Copies a row-major array of rows x columns elements into the top-left
    // corner.
    virtual void fill(const T* data, const int& rows, const int& columns)
    {
        // Only the upper bounds need a check: with a zero or negative count the loops below don't
        // run and `data` is not read.
        MMATRIX_CHECK(!((rows > m_nN) || (columns > m_nM)));
        // The source rows are `columns` apart, not m_nM. Filling 2 x 3 values into a 4 x 4 matrix
        // puts data[3] at (1, 0); elements outside the 2 x 3 corner keep their values.
        for (int i = rows - 1; i >= 0; --i) {
            for (int j = columns - 1; j >= 0; --j)
                element(i, j) = data[i * columns + j];
        }
    }

    virtual void set(const int& i, const int& j, T value)
    {
        MMATRIX_CHECK(!((i < 0) || (j < 0)));
        MMATRIX_CHECK(!((i >= m_nN) || (j >= m_nM)));
        element(i, j) = value;
    }

    virtual T get(const int& i, const int& j) const
    {
        MMATRIX_CHECK(!((i < 0) || (j < 0)));
        MMATRIX_CHECK(!((i >= m_nN) || (j >= m_nM)));
        return element(i, j);
    }

    virtual const int& rows() const { return m_nN; }
    virtual const int& columns() const { return m_nM; }

    // `width` is used as a number, not as a character to print. It is set again for each element
    // because a stream drops its width after one output.
    virtual void print(const char& width)
    {
        std::cout << std::endl;
        for (int i = 0; i < m_nN; ++i) {
            for (int j = 0; j < m_nM; ++j)
                std::cout << std::setw(width) << std::setfill(' ') << std::right << element(i, j) << ' ';
            std::cout << std::endl;
        }
    }

    virtual const int& rowCount() const { return m_nN; }
    virtual const int& columnCount() const { return m_nM; }

    virtual MMatrix<T>& operator+=(const MMatrix<T>& matrM)
    {
        // Both dimensions must match, not just the element count: a 2 x 3 and a 3 x 2 matrix are
        // refused.
        MMATRIX_CHECK(!((matrM.m_nN != m_nN) || (matrM.m_nM != m_nM)));
        for (int i = m_nN - 1; i >= 0; --i) {
            for (int j = m_nM - 1; j >= 0; --j)
                element(i, j) += matrM.element(i, j);
        }
        return *this;
    }

    virtual MMatrix<T> operator+(const MMatrix<T>& matrM) const
    {
        MMATRIX_CHECK(!((matrM.m_nN != m_nN) || (matrM.m_nM != m_nM)));
        MMatrix<T> result(m_nN, m_nM, 0);
        for (int i = m_nN - 1; i >= 0; --i) {
            for (int j = m_nM - 1; j >= 0; --j)
                result.element(i, j) = element(i, j) + matrM.element(i, j);
        }
        return result;
    }

    virtual MMatrix<T>& operator-=(const MMatrix<T>& matrM)
    {
        MMATRIX_CHECK(!((matrM.m_nN != m_nN) || (matrM.m_nM != m_nM)));
        for (int i = m_nN - 1; i >= 0; --i) {
            for (int j = m_nM - 1; j >= 0; --j)
                element(i, j) -= matrM.element(i, j);
        }
        return *this;
    }

    virtual MMatrix<T> operator-(const MMatrix<T>& matrM) const
    {
        MMATRIX_CHECK(!((matrM.m_nN != m_nN) || (matrM.m_nM != m_nM)));
        MMatrix<T> result(m_nN, m_nM, 0);
        for (int i = m_nN - 1; i >= 0; --i) {
            for (int j = m_nM - 1; j >= 0; --j)
                result.element(i, j) = element(i, j) - matrM.element(i, j);
        }
        return result;
    }

    // Matrix product; this matrix's column count must equal the other's row
    // count.
    virtual MMatrix<T> operator*(const MMatrix<T>& matrM) const
    {
        MMATRIX_CHECK(!(m_nM != matrM.m_nN));
        using Sum = std::conditional_t<std::is_same_v<T, float>, double, T>;
        MMatrix<T> result(m_nN, matrM.m_nM, 0);
        for (int i = 0; i < m_nN; ++i) {
            for (int j = 0; j < matrM.m_nM; ++j) {
                // For float the products add up in double and are rounded once, when stored; other
                // types add up in T itself. With an inner size of 0 the total stays 0.
                Sum total = 0;
                for (int k = 0; k < matrM.m_nN; ++k)
                    total += Sum(element(i, k)) * Sum(matrM.element(k, j));
                result.element(i, j) = T(total);
            }
        }
        return result;
    }

    virtual MMatrix<T> operator*(const T& s) const
    {
        // Scaling a copy keeps `s` constant even when it refers to an element of this matrix, as a
        // reference from at() can.
        MMatrix<T> result(*this);
        for (int i = m_nN - 1; i >= 0; --i) {
            for (int j = m_nM - 1; j >= 0; --j)
                result.element(i, j) *= s;
        }
        return result;
    }

    // The reference points into this matrix's storage, so assigning another matrix to this one may
    // leave it dangling.
    virtual T& at(const int& i, const int& j)
    {
        MMATRIX_CHECK(!((i < 0) || (j < 0)));
        MMATRIX_CHECK(!((i >= m_nN) || (j >= m_nM)));
        return element(i, j);
    }

private:
    // Each index is widened before the multiplication, so that a position beyond the int range, as
    // in a 50000 x 50000 matrix, does not overflow.
    T& element(int i, int j) { return elements[std::size_t(i) * std::size_t(m_nM) + std::size_t(j)]; }
    const T& element(int i, int j) const
    {
        return elements[std::size_t(i) * std::size_t(m_nM) + std::size_t(j)];
    }

    // The counts must stay declared before `elements`: members are initialized in declaration
    // order, and the vector's size is computed from them.
    int m_nN;
    int m_nM;
    std::vector<T> elements;
};
