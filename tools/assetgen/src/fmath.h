// Elementary functions built only from IEEE-exact operations (+ - * / sqrt floor ldexp),
// so results do not depend on which libm, CPU or compiler produced them.
#pragma once

#include <cmath>
#include <cstdint>

namespace assetgen::fm {

// Deterministic maths for the synthesis and texture code. Each core function first reduces its
// argument to a small range, where a short fixed series is accurate, and then undoes the
// reduction. Sine and cosine work in turns, so their reduction is a plain floor, and the radian
// versions divide by kTwoPi first. pow, exp2, tanh, midiHz and dbGain are built on exp and log and
// inherit their limits.
inline constexpr double kPi = 3.141592653589793238462643383279502884;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kLn2 = 0.693147180559945309417232121458176568;

inline double clamp(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}
inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
// Also lands in [0,1) for ordinary negative input: -0.25 gives 0.75.
inline double frac(double x) {
    return x - std::floor(x);
}
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// sin of r with |r| <= pi/2.
inline double sinKernel(double r) {
    // Taylor series up to the 17th power in nested form; it loses accuracy quickly outside the
    // stated range.
    double r2 = r * r;
    return r *
           (1.0 + r2 * (-1.0 / 6.0 +
                        r2 * (1.0 / 120.0 +
                              r2 * (-1.0 / 5040.0 +
                                    r2 * (1.0 / 362880.0 +
                                          r2 * (-1.0 / 39916800.0 +
                                                r2 * (1.0 / 6227020800.0 +
                                                      r2 * (-1.0 / 1307674368000.0 +
                                                            r2 * (1.0 / 355687428096000.0)))))))));
}

// sin(2*pi*turns); exact periodicity in turns.
inline double sinTurns(double turns) {
    double p = turns - std::floor(turns);  // [0,1)
    if (p >= 0.5) p -= 1.0;                // [-0.5,0.5)
    // Folds the outer quarters back with sin(pi - x) = sin(x): 0.4 turns becomes 0.1, and -0.4
    // becomes -0.1.
    if (p > 0.25)
        p = 0.5 - p;
    else if (p < -0.25)
        p = -0.5 - p;
    return sinKernel(p * kTwoPi);
}
inline double cosTurns(double turns) {
    return sinTurns(turns + 0.25);
}
inline double sin(double x) {
    return sinTurns(x / kTwoPi);
}
inline double cos(double x) {
    return sinTurns(x / kTwoPi + 0.25);
}

inline double exp(double x) {
    if (x < -708.0) return 0.0;
    // Large arguments saturate near 8.2e307 instead of overflowing to infinity.
    if (x > 709.0) x = 709.0;
    double k = std::floor(x / kLn2 + 0.5);
    // ln 2 is subtracted in two parts so that the rounding error of k * ln 2 does not spoil r,
    // which stays within about 0.347 of 0. For x = 1, k is 1 and r about 0.307.
    double r = (x - k * 0.6931471803691238) - k * 1.9082149292705877e-10;
    double p = 1.0;
    for (int n = 14; n >= 1; --n) p = 1.0 + p * r / n;
    return std::ldexp(p, int(k));
}

inline double log(double x) {
    // Zero, negative and NaN input yield a huge negative finite number, not an infinity or NaN.
    if (!(x > 0.0)) return -1.0e300;
    int e = 0;
    double m = std::frexp(x, &e);  // [0.5,1)
    // Centres m around 1, so s stays below about 0.172 and the series converges fast. For x = 8, m
    // = 0.5 and e = 4 become 1 and 3, giving exactly 3 * kLn2.
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    double s = (m - 1.0) / (m + 1.0), s2 = s * s, term = s, sum = 0.0;
    for (int n = 1; n <= 25; n += 2) {
        sum += term / n;
        term *= s2;
    }
    return e * kLn2 + 2.0 * sum;
}

inline double pow(double a, double b) {
    // A base of 0 or less returns 0 for any exponent, 0 included.
    return a <= 0.0 ? 0.0 : exp(b * log(a));
}
inline double exp2(double x) {
    return exp(x * kLn2);
}
inline double tanh(double x) {
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    double e = exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

inline double atan(double x) {
    bool neg = x < 0.0;
    if (neg) x = -x;
    bool inv = x > 1.0;
    if (inv) x = 1.0 / x;
    // Two half-angle reductions bring x below tan(pi/16).
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    double x2 = x * x, term = x, sum = 0.0;
    for (int n = 1; n <= 21; n += 2) {
        sum += ((n / 2) % 2 ? -term : term) / n;
        term *= x2;
    }
    // Multiplying by 4 undoes the two halvings of the angle; the next line undoes the reciprocal.
    double r = 4.0 * sum;
    if (inv) r = kPi / 2.0 - r;
    return neg ? -r : r;
}

inline double atan2(double y, double x) {
    if (x > 0.0) return atan(y / x);
    if (x < 0.0) return y >= 0.0 ? atan(y / x) + kPi : atan(y / x) - kPi;
    return y > 0.0 ? kPi / 2.0 : (y < 0.0 ? -kPi / 2.0 : 0.0);
}

// MIDI note number to Hz (A4 = 69 = 440 Hz).
inline double midiHz(double note) {
    return 440.0 * exp2((note - 69.0) / 12.0);
}
inline double dbGain(double db) {
    // The constant product is ln(10), so 20 dB gives a factor of 10.
    return exp(db * (kLn2 * 3.3219280948873623 / 20.0));
}

}  // namespace assetgen::fm
