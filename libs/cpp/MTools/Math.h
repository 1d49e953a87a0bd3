#pragma once

namespace MTools {

// Elementary functions from power series and Newton iterations, stopped at a
// settable precision, plus the sine and cosine of every whole degree.
//
// One static instance fills the degree tables before main runs. Arguments
// outside a series' convergence domain give unspecified values, but every
// call returns: series and iterations are bounded in length.
class Math
{
public:
    explicit Math(const float& precision);
    virtual ~Math();

    static void setPrecision(const float& x);

    static float abs(const float& x);
    static float max(const float& a, const float& b);
    static float min(const float& a, const float& b);
    static float trunc(const float& x);
    static float power(const float& x, const int& n);
    static int factorial(const int& n);
    static float factorial(const float& x);
    static float sqrt(const float& x);
    static float exp(const float& x);
    static float ln(const float& x);
    static float sin(const float& x);
    static float cos(const float& x);
    static float sec(const float& x);
    static float atan(const float& x);
    static float acos(const float& x);
    static float atanPlusHalfPi(const float& x);
    static float power(const float& x, const float& a);

    static float degToRad(const int& d);
    // Any whole number of degrees, negative ones included, selects the
    // table entry of its angle in 0 to 359.
    static float& cosDeg(const int& d);
    static float& sinDeg(const int& d);
    static float tanDeg(const int& d);

    // Rectangle rule over 50 strips of (b - a) / 50, left-edge samples.
    static float integrate(const float& a, const float& b, float (*f)(float));

    // Radix-2 transforms in place over n points (a power of two); any other
    // n leaves the arrays unchanged. fft uses the kernel e^(+2 pi i jk / n)
    // unscaled, inverseFft e^(-2 pi i jk / n) divided by n.
    static void fft(const int& n, float* re, float* im);
    static void inverseFft(const int& n, float* re, float* im);

    static constexpr float pi = 3.1415927f;
    static constexpr float halfPi = 1.5707964f;

    static float precision;
    static int constructions;
    static float sinTable[360];
    static float cosTable[360];
};

} // namespace MTools
