// Building blocks for the sound recipes: buffers, noise, filters, resonators, reverb.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "fmath.h"
#include "rng.h"

namespace assetgen::dsp {

struct Signal {
    int rate = 44100;
    std::vector<double> s;

    Signal() = default;
    Signal(int sampleRate, double seconds)
        : rate(sampleRate), s(std::size_t(seconds * sampleRate + 0.5), 0.0) {}

    std::size_t size() const { return s.size(); }
    double seconds() const { return double(s.size()) / rate; }
    double time(std::size_t i) const { return double(i) / rate; }
    std::size_t index(double sec) const { return sec <= 0.0 ? 0 : std::size_t(sec * rate + 0.5); }
};

// Adds src into dst starting at `at` seconds; the part past dst's end is dropped.
void mixInto(Signal& dst, const Signal& src, double at, double gain = 1.0);
void scale(Signal& sig, double gain);
double peakOf(const Signal& sig);
double rmsOf(const Signal& sig);
void normalize(Signal& sig, double peak);
void fadeIn(Signal& sig, double seconds);
void fadeOut(Signal& sig, double seconds);
void removeDc(Signal& sig);
// tanh saturation that keeps unity gain for small signals.
void saturate(Signal& sig, double drive);
// Turns a render of loopLen + tail samples into a seamless loop of loopLen samples by adding
// everything past the loop end back onto its start: exact for linear processing.
void foldLoop(Signal& sig, std::size_t loopLen);

// Smooth random curve in [-1,1]; periodic over `period` seconds when period > 0.
class Wobble {
  public:
    Wobble(Rng& rng, double knotsPerSecond, double seconds, double period = 0.0);
    double at(double t) const;

  private:
    std::vector<double> knots_;
    double perSecond_;
    bool periodic_;
};

// Piecewise-linear envelope through (time, value) points.
class Envelope {
  public:
    Envelope(std::initializer_list<std::pair<double, double>> points) : pts_(points) {}
    explicit Envelope(std::vector<std::pair<double, double>> points) : pts_(std::move(points)) {}
    double at(double t) const;

  private:
    std::vector<std::pair<double, double>> pts_;
};

// Exponential decay to -60 dB after t60 seconds, with a short linear attack.
inline double strike(double t, double attack, double t60) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return fm::exp(-6.907755278982137 * (t - attack) / t60);
}

class Pink {
  public:
    double next(double white);

  private:
    double b_[7] = {0, 0, 0, 0, 0, 0, 0};
};

class OnePole {
  public:
    static OnePole lowpass(double hz, int rate);
    static OnePole highpass(double hz, int rate);
    void setLowpass(double hz, int rate);
    double process(double x);

  private:
    double a_ = 0.0, z_ = 0.0;
    bool high_ = false;
};

class Biquad {
  public:
    enum class Type { Lowpass, Highpass, Bandpass, Peak, Notch };
    Biquad() = default;
    Biquad(Type type, double hz, double q, int rate, double gainDb = 0.0) {
        set(type, hz, q, rate, gainDb);
    }
    // Keeps the filter state, so it can sweep.
    void set(Type type, double hz, double q, int rate, double gainDb = 0.0);
    double process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void filter(Signal& sig, Biquad f);
void lowpass(Signal& sig, double hz, double q = 0.7071);
void highpass(Signal& sig, double hz, double q = 0.7071);
void bandpass(Signal& sig, double hz, double q);

// A struck mode: frequency, time to decay by 60 dB, and gain.
struct Mode {
    double hz;
    double t60;
    double gain;
};

// Bank of two-pole resonators; an impulse in gives a sum of decaying sines out.
class ModalBank {
  public:
    ModalBank(const std::vector<Mode>& modes, int rate);
    double process(double x);

  private:
    struct Res {
        double c1, c2, g, y1, y2;
    };
    std::vector<Res> res_;
};

Signal excite(const Signal& excitation, const std::vector<Mode>& modes);

// Freeverb-style room: eight damped combs into four allpasses, decay given as T60.
struct RoomParams {
    double t60 = 1.0;
    double size = 1.0;  // scales the comb lengths
    double damping = 0.3;
    double predelay = 0.01;
    double wet = 0.3;
    double dry = 1.0;
};

class Reverb {
  public:
    Reverb(int rate, const RoomParams& p);
    double process(double x);

  private:
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double fb = 0, store = 0;
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> aps_;
    std::vector<double> pre_;
    std::size_t prePos_ = 0;
    double damp_, wet_, dry_;
};

// Returns dry + reverb, lengthened by `tail` seconds of silence first.
Signal reverb(const Signal& in, const RoomParams& p, double tail = 0.0);
void reverbInPlace(Signal& sig, const RoomParams& p);

// Band-limited sawtooth by PolyBLEP; phase in turns.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct SawOsc {
    double phase = 0.0;
    double next(double hz, int rate) {
        double dt = hz / rate;
        double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

struct PulseOsc {
    double phase = 0.0;
    double next(double hz, double width, int rate) {
        double dt = hz / rate;
        double p2 = phase + width;
        if (p2 >= 1.0) p2 -= 1.0;
        double v = (2.0 * phase - 1.0 - polyBlep(phase, dt)) - (2.0 * p2 - 1.0 - polyBlep(p2, dt));
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Adds a sine of fixed frequency with an exponential decay (and optional damping from
// `offAt` seconds on) starting at `at` seconds. Uses a recurrence: cheap for many partials.
void addPartial(Signal& sig, double at, double hz, double amp, double t60, double attack = 0.002,
                double offAt = -1.0, double offT60 = 0.25, double phaseTurns = 0.0);

// Short noise burst: white noise with a linear attack and exponential decay.
Signal noiseBurst(int rate, double seconds, double attack, double t60, Rng& rng);

// Stick-slip friction: a train of impulses whose rate (Hz) and amplitude follow the given
// curves, rung through a set of body modes. Creaks, squeals and grinds all come from this.
struct FrictionSpec {
    std::function<double(double)> pulseRate;
    std::function<double(double)> amplitude;
    std::vector<Mode> body;
    double jitter = 0.15;    // random variation of pulse spacing
    double ampJitter = 0.3;  // random variation of pulse height
    double direct = 0.05;    // unresonated click level
};
Signal friction(int rate, double seconds, const FrictionSpec& params, Rng& rng);

// Modes of a free metal bar (inharmonic), scaled to a fundamental.
std::vector<Mode> barModes(double hz, double t60, double brightness, Rng& rng);

}  // namespace assetgen::dsp
