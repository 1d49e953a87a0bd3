#include "Math.h"

#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace MTools {

float Math::precision = 1e-10f;
int Math::constructions = 0;
float Math::sinTable[360];
float Math::cosTable[360];

namespace {

// The program's one instance: fills the degree tables before main.
const Math instance(1e-10f);

// Far more terms than any argument inside a convergence domain needs at
// single precision; it only ends series that would otherwise never settle.
constexpr int maxTerms = 1 << 24;
constexpr int maxNewtonSteps = 1000;
// Enough for the 50 strips of the rectangle rule plus rounding of the edge.
constexpr int maxStrips = 64;
constexpr int maxIntegrations = 16;

// Two partial sums (or two integrals) agree when they differ by no more
// than the precision. Comparing their magnitudes instead would take a sum
// that only changed sign for a settled one: exp(-2) and cos(2) both pass
// through 1 and -1 and would end at -1.
bool settled(float sum, float previous)
{
    return std::fabs(sum - previous) <= Math::precision;
}

// Adds the terms that `next` produces until the partial sums settle,
// starting from 0. A sum that overflows can never settle, so it ends the
// series as well.
template <typename Next>
float series(Next next)
{
    float previous = 0.0f;
    float sum = 0.0f;
    for (int n = 0; n < maxTerms; ++n) {
        sum = sum + next(n);
        if (!std::isfinite(sum) || settled(sum, previous))
            return sum;
        previous = sum;
    }
    return sum;
}

// Newton's iteration for the square root of y, starting at 1.
float newtonRoot(float y)
{
    if (Math::precision >= 1.0f)
        return 1.0f;
    if (std::isnan(y) || y < 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    float r = 1.0f;
    for (int step = 0; step < maxNewtonSteps; ++step) {
        const float next = (r + y / r) / 2.0f;
        if (std::fabs(next - r) <= Math::precision)
            return next;
        r = next;
    }
    return r;
}

int reducedDegrees(int d)
{
    const int r = d % 360;
    return r < 0 ? r + 360 : r;
}

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Danielson-Lanczos on bit-reversed input; sign +1 or -1 chooses the kernel.
void danielsonLanczos(int n, float* re, float* im, float sign)
{
    if (!isPowerOfTwo(n) || !re || !im)
        return;
    for (int i = 0, j = 0; i < n; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int bit = n >> 1;
        while (bit >= 1 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    for (int a = 2; a <= n; a <<= 1) {
        const int h = a / 2;
        const float theta = Math::pi / float(h);
        const double c = Math::cos(theta);
        const double s = sign * Math::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        for (int k = 0; k < h; ++k) {
            for (int e = k; e < n; e += a) {
                const double tr = wr * re[e + h] - wi * im[e + h];
                const double ti = wr * im[e + h] + wi * re[e + h];
                re[e + h] = float(re[e] - tr);
                im[e + h] = float(im[e] - ti);
                re[e] = float(re[e] + tr);
                im[e] = float(im[e] + ti);
            }
            const double nextR = wr * c - wi * s;
            wi = wr * s + wi * c;
            wr = nextR;
        }
    }
}

} // namespace

Math::Math(const float& p)
{
    if (constructions == 0) {
        precision = p;
        for (int d = 359; d >= 0; --d) {
            const float a = float(float(d) * pi / 180.0);
            sinTable[d] = sin(a);
            cosTable[d] = cos(a);
        }
    }
    ++constructions;
}

Math::~Math() = default;

void Math::setPrecision(const float& x)
{
    precision = x;
}

float Math::abs(const float& x)
{
    return x < 0 ? -x : x;
}

float Math::max(const float& a, const float& b)
{
    return a > b ? a : b;
}

float Math::min(const float& a, const float& b)
{
    return b > a ? a : b;
}

float Math::trunc(const float& x)
{
    // Beyond the 32-bit range a float holds no fraction to cut off, and the
    // conversion to an integer would be undefined.
    if (!(std::fabs(x) < 2147483648.0f))
        return x;
    return float(int(x));
}

float Math::power(const float& x, const int& n)
{
    float result = 1.0f;
    for (int i = 0; i < n; ++i) {
        result *= x;
        // Nothing changes a zero, an infinity or a NaN any more.
        if (result == 0.0f || !std::isfinite(result))
            break;
    }
    return result;
}

int Math::factorial(const int& n)
{
    // Products wrap around at 32 bits, and from 34! on they hold 2^32 as a
    // factor, so they are 0. Non-positive arguments give 1.
    if (n >= 34)
        return 0;
    unsigned result = 1;
    for (int i = 2; i <= n; ++i)
        result *= unsigned(i);
    return static_cast<int>(result);
}

float Math::factorial(const float& x)
{
    // x (x - 1) (x - 2) ... down to the first factor not above 0, which
    // counts as 1; multiplied from the smallest factor up. Past 64 factors
    // the product has long overflowed single precision.
    if (!(x > 0.0f))
        return 1.0f;
    if (x > 64.0f)
        return std::numeric_limits<float>::infinity();
    float factors[66];
    int count = 0;
    for (float f = x; f > 0.0f && count < 66; f = f - 1.0f)
        factors[count++] = f;
    float result = 1.0f;
    for (int i = count - 1; i >= 0; --i)
        result = factors[i] * result;
    return result;
}

float Math::sqrt(const float& x)
{
    return newtonRoot(x);
}

float Math::exp(const float& x)
{
    double power = 1.0;
    double factorial = 1.0;
    return series([&](int k) {
        if (k > 0) {
            power *= x;
            factorial *= k;
        }
        return float(power / factorial);
    });
}

float Math::ln(const float& x)
{
    const double base = double(x) - 1.0;
    double power = 1.0;
    return series([&](int n) {
        const int k = n + 1;
        power *= base;
        const double term = power / k;
        return float(k % 2 ? term : -term);
    });
}

float Math::sin(const float& x)
{
    const double square = double(x) * x;
    double power = x;
    double factorial = 1.0;
    return series([&](int k) {
        if (k > 0) {
            power *= square;
            factorial *= double(2 * k) * (2 * k + 1);
        }
        const double term = power / factorial;
        return float(k % 2 ? -term : term);
    });
}

float Math::cos(const float& x)
{
    const double square = double(x) * x;
    double power = 1.0;
    double factorial = 1.0;
    return series([&](int k) {
        if (k > 0) {
            power *= square;
            factorial *= double(2 * k - 1) * (2 * k);
        }
        const double term = power / factorial;
        return float(k % 2 ? -term : term);
    });
}

float Math::sec(const float& x)
{
    return 1.0f / cos(x);
}

float Math::atan(const float& x)
{
    const double square = double(x) * x;
    double power = x;
    return series([&](int k) {
        if (k > 0)
            power *= square;
        const double term = power / (2 * k + 1);
        return float(k % 2 ? -term : term);
    });
}

float Math::acos(const float& x)
{
    const float s = newtonRoot(1.0f - x * x);
    return halfPi - atan(x / s);
}

float Math::atanPlusHalfPi(const float& x)
{
    return atan(x) + halfPi;
}

float Math::power(const float& x, const float& a)
{
    const double base = double(x) - 1.0;
    double coefficient = 1.0; // a (a - 1) ... (a - k + 1)
    double factorial = 1.0;
    double power = 1.0;
    return series([&](int k) {
        if (k > 0) {
            coefficient *= double(a) - k + 1;
            factorial *= k;
            power *= base;
        }
        return float(coefficient / factorial * power);
    });
}

float Math::degToRad(const int& d)
{
    return float(float(d) * pi / 180.0);
}

float& Math::cosDeg(const int& d)
{
    return cosTable[reducedDegrees(d)];
}

float& Math::sinDeg(const int& d)
{
    return sinTable[reducedDegrees(d)];
}

float Math::tanDeg(const int& d)
{
    const int r = reducedDegrees(d);
    return sinTable[r] / cosTable[r];
}

float Math::integrate(const float& a, const float& b, float (*f)(float))
{
    if (!f)
        return 0.0f;
    const float h = (b - a) / 50.0f;
    float previous = 0.0f;
    float sum = 0.0f;
    for (int round = 0; round < maxIntegrations; ++round) {
        sum = 0.0f;
        float u = a + h;
        // An edge too large for h to move it would otherwise never reach b.
        for (int strip = 0; u < b && strip < maxStrips; ++strip) {
            sum += f(u - h) * h;
            u += h;
        }
        if (settled(sum, previous))
            break;
        previous = sum;
    }
    return sum;
}

void Math::fft(const int& n, float* re, float* im)
{
    danielsonLanczos(n, re, im, 1.0f);
}

void Math::inverseFft(const int& n, float* re, float* im)
{
    if (!isPowerOfTwo(n) || !re || !im)
        return;
    danielsonLanczos(n, re, im, -1.0f);
    for (int i = 0; i < n; ++i) {
        re[i] /= float(n);
        im[i] /= float(n);
    }
}

} // namespace MTools
