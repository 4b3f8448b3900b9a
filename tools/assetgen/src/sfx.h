// Small sound helpers shared by the recipe files.
#pragma once

#include "dsp.h"

namespace assetgen::sfx {

inline constexpr int kFx = 44100;    // short effects
inline constexpr int kLong = 22050;  // music and long ambience

using dsp::Signal;

// Half-cosine pulse: a mallet whose width sets how dull the hit is.
inline Signal mallet(int rate, double seconds, double width) {
    Signal s(rate, seconds);
    std::size_t n = std::max<std::size_t>(1, s.index(width));
    for (std::size_t i = 0; i < n && i < s.size(); ++i)
        s.s[i] = fm::sinTurns(0.5 * (double(i) + 0.5) / double(n));
    return s;
}

inline Signal hit(int rate, double seconds, const std::vector<dsp::Mode>& modes, double width) {
    return dsp::excite(mallet(rate, seconds, width), modes);
}

// Filtered noise burst.
inline Signal burst(int rate, double seconds, double attack, double t60, Rng& rng,
                    dsp::Biquad::Type type, double hz, double q) {
    Signal s = dsp::noiseBurst(rate, seconds, attack, t60, rng);
    dsp::filter(s, dsp::Biquad(type, hz, q, rate));
    return s;
}

// Low impact: muffled noise and a sine that sags in pitch.
inline Signal thud(int rate, double seconds, double hz, double t60, Rng& rng) {
    Signal s =
        burst(rate, seconds, 0.001, t60 * 0.5, rng, dsp::Biquad::Type::Lowpass, hz * 3.0, 0.8);
    dsp::scale(s, 2.0);
    double ph = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = s.time(i);
        double f = hz * (1.0 + 0.6 * fm::exp(-t / 0.015));
        ph += f / rate;
        s.s[i] += 0.6 * fm::sinTurns(ph) * dsp::strike(t, 0.0015, t60);
    }
    return s;
}

// A copy scaled to the given peak, so layers can be balanced by their own loudness.
inline Signal level(Signal s, double peak) {
    dsp::normalize(s, peak);
    return s;
}

inline Signal impulses(int rate, double seconds, const std::vector<std::pair<double, double>>& at) {
    Signal s(rate, seconds);
    for (auto [t, a] : at) {
        std::size_t i = s.index(t);
        if (i < s.size()) s.s[i] += a;
    }
    return s;
}

}  // namespace assetgen::sfx
