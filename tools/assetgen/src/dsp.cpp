/*
 * Synthesises and processes sound held as doubles in Signal buffers. Stateful units such as
 * Biquad, ModalBank and Reverb take one sample per call and remember past ones, so samples must be
 * fed in time order with one object per stream. The whole-buffer functions build such a unit, run
 * it over the signal and drop it. Generators such as friction and addPartial make raw excitation
 * or decaying sines. Randomness comes from the caller's Rng, so the number and order of draws is
 * part of the result.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace assetgen::dsp {

namespace {
constexpr double kLn1000 = 6.907755278982137;  // ln(1000): 60 dB of decay
}

void mixInto(Signal& dst, const Signal& src, double at, double gain) {
    // Signal::index turns negative times into 0, so the start is rounded here with its sign kept.
    // At 44100 Hz, at = -0.001 gives floor(-43.6) = -44 and the first 44 source samples are
    // skipped. Samples are copied one for one without resampling, so both signals need the same
    // rate.
    long long start = (long long)std::floor(at * dst.rate + 0.5);
    for (std::size_t i = 0; i < src.size(); ++i) {
        long long j = start + (long long)i;
        if (j < 0) continue;
        if (j >= (long long)dst.size()) break;
        dst.s[std::size_t(j)] += gain * src.s[i];
    }
}

void scale(Signal& sig, double gain) {
    for (double& v : sig.s) v *= gain;
}

double peakOf(const Signal& sig) {
    double p = 0.0;
    for (double v : sig.s) p = std::max(p, std::fabs(v));
    return p;
}

double rmsOf(const Signal& sig) {
    if (sig.s.empty()) return 0.0;
    double e = 0.0;
    for (double v : sig.s) e += v * v;
    return std::sqrt(e / double(sig.s.size()));
}

void normalize(Signal& sig, double peak) {
    double p = peakOf(sig);
    // Silence has a peak of 0 and stays as it is, which avoids a division by zero.
    if (p > 0.0) scale(sig, peak / p);
}

void fadeIn(Signal& sig, double seconds) {
    std::size_t n = std::min(sig.size(), sig.index(seconds));
    for (std::size_t i = 0; i < n; ++i) sig.s[i] *= double(i) / double(n);
}

void fadeOut(Signal& sig, double seconds) {
    std::size_t n = std::min(sig.size(), sig.index(seconds));
    // Mirror image of fadeIn, counted from the end: with n = 4 the last four samples are
    // multiplied by 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) sig.s[sig.size() - 1 - i] *= double(i) / double(n);
}

void removeDc(Signal& sig) {
    if (sig.s.empty()) return;
    double mean = 0.0;
    for (double v : sig.s) mean += v;
    mean /= double(sig.s.size());
    for (double& v : sig.s) v -= mean;
}

void saturate(Signal& sig, double drive) {
    // Dividing by drive restores the slope of 1 near zero and bounds the output to 1/drive, so
    // drive must not be 0. With drive 2, an input of 1 becomes about 0.48.
    for (double& v : sig.s) v = fm::tanh(drive * v) / drive;
}

void foldLoop(Signal& sig, std::size_t loopLen) {
    // A render no longer than the loop has no tail to fold and is padded with silence. This branch
    // also keeps a loopLen of 0 away from the modulo below.
    if (loopLen == 0 || sig.size() <= loopLen) {
        sig.s.resize(loopLen, 0.0);
        return;
    }
    // The modulo lets a tail longer than the loop wrap several times: with loopLen 100, sample 250
    // lands on 50. Reads stay at or above loopLen and writes below it, so no folded value is read
    // again.
    for (std::size_t i = loopLen; i < sig.size(); ++i) sig.s[i % loopLen] += sig.s[i];
    sig.s.resize(loopLen);
}

Wobble::Wobble(Rng& rng, double knotsPerSecond, double seconds, double period)
    : perSecond_(knotsPerSecond), periodic_(period > 0.0) {
    std::size_t n;
    if (periodic_) {
        // A periodic curve needs a whole number of knots, so the count is rounded and the rate
        // derived again from it. A period of 3.3 s at 2 knots per second gives 7 knots at about
        // 2.12 per second, and the curve closes exactly.
        n = std::max<std::size_t>(2, std::size_t(period * knotsPerSecond + 0.5));
        perSecond_ = double(n) / period;
    } else {
        // Interpolation at the last time reads up to three knots past the truncated count, and the
        // extra five leave room for that.
        n = std::size_t(seconds * knotsPerSecond) + 5;
    }
    knots_.resize(n);
    for (double& k : knots_) k = rng.bipolar();
}

double Wobble::at(double t) const {
    double x = t * perSecond_;
    double fl = std::floor(x);
    double f = x - fl;
    long long i = (long long)fl;
    long long n = (long long)knots_.size();
    auto k = [&](long long j) {
        if (periodic_) return knots_[std::size_t(((j % n) + n) % n)];
        // Shifted by one so that the knot before time 0 exists; outside the stored range the end
        // knots repeat.
        return knots_[std::size_t(std::clamp<long long>(j + 1, 0, n - 1))];
    };
    double p0 = k(i - 1), p1 = k(i), p2 = k(i + 1), p3 = k(i + 2);
    // Catmull-Rom cubic: it passes through p1 at f = 0 and p2 at f = 1 with matching slopes
    // between segments. It can overshoot, hence the clamp: knots -1, 1, 1, -1 give 1.25 halfway.
    double v =
        p1 +
        0.5 * f *
            (p2 - p0 + f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
    return fm::clamp(v, -1.0, 1.0);
}

// Holds the first value before the first point and the last value after the last one; points must
// be in ascending time. Two points at the same time make a step, and the later one applies from
// that instant because the comparison is strict.
double Envelope::at(double t) const {
    if (pts_.empty()) return 0.0;
    if (t <= pts_.front().first) return pts_.front().second;
    for (std::size_t i = 1; i < pts_.size(); ++i) {
        if (t < pts_[i].first) {
            auto [t0, v0] = pts_[i - 1];
            auto [t1, v1] = pts_[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return pts_.back().second;
}

// Sums leaky integrators with different time constants, so white input comes out with a spectrum
// that falls roughly as 1/f.
double Pink::next(double w) {
    b_[0] = 0.99886 * b_[0] + w * 0.0555179;
    b_[1] = 0.99332 * b_[1] + w * 0.0750759;
    b_[2] = 0.96900 * b_[2] + w * 0.1538520;
    b_[3] = 0.86650 * b_[3] + w * 0.3104856;
    b_[4] = 0.55000 * b_[4] + w * 0.5329522;
    b_[5] = -0.7616 * b_[5] - w * 0.0168980;
    double p = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
    // Stored after the sum, so this term reaches the output one sample late.
    b_[6] = w * 0.115926;
    return p * 0.11;
}

OnePole OnePole::lowpass(double hz, int rate) {
    OnePole f;
    f.setLowpass(hz, rate);
    return f;
}

OnePole OnePole::highpass(double hz, int rate) {
    OnePole f = lowpass(hz, rate);
    f.high_ = true;
    return f;
}

void OnePole::setLowpass(double hz, int rate) {
    // The cutoff is capped just below half the sample rate. For 1000 Hz at 44100 Hz the
    // coefficient is about 0.133. The state z_ is left alone, so the cutoff can move while sound
    // is running.
    a_ = 1.0 - fm::exp(-fm::kTwoPi * std::min(hz, 0.49 * rate) / rate);
}

double OnePole::process(double x) {
    z_ += a_ * (x - z_);
    // The highpass is the input minus its lowpassed part, so both modes share one state.
    return high_ ? x - z_ : z_;
}

void Biquad::set(Type type, double hz, double q, int rate, double gainDb) {
    // Keeps the cutoff above 0 and below half the sample rate, where the formulas below give a
    // stable filter.
    hz = fm::clamp(hz, 5.0, 0.48 * rate);
    double w = hz / rate;  // turns per sample
    double c = fm::cosTurns(w), sn = fm::sinTurns(w);
    double alpha = sn / (2.0 * std::max(q, 0.05));
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = -2.0 * c, a2 = 1;
    switch (type) {
        case Type::Lowpass:
            b0 = b2 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            a0 = 1.0 + alpha;
            a2 = 1.0 - alpha;
            break;
        case Type::Highpass:
            b0 = b2 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            a0 = 1.0 + alpha;
            a2 = 1.0 - alpha;
            break;
        case Type::Bandpass:
            b0 = alpha;
            b2 = -alpha;
            a0 = 1.0 + alpha;
            a2 = 1.0 - alpha;
            break;
        case Type::Notch:
            b0 = b2 = 1.0;
            b1 = -2.0 * c;
            a0 = 1.0 + alpha;
            a2 = 1.0 - alpha;
            break;
        case Type::Peak: {
            // Half the gain goes to the numerator and half to the denominator, so the centre
            // reaches A squared: 5 dB gives A = 1.33 and a centre gain of 1.78. At 0 dB both sides
            // are equal and the signal passes unchanged.
            double A = fm::dbGain(gainDb / 2.0);
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a2 = 1.0 - alpha / A;
            break;
        }
    }
    // Normalised by a0 so that process() needs no division.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

// The filter is taken by value, so the caller's copy keeps its state.
void filter(Signal& sig, Biquad f) {
    for (double& v : sig.s) v = f.process(v);
}
void lowpass(Signal& sig, double hz, double q) {
    filter(sig, Biquad(Biquad::Type::Lowpass, hz, q, sig.rate));
}
void highpass(Signal& sig, double hz, double q) {
    filter(sig, Biquad(Biquad::Type::Highpass, hz, q, sig.rate));
}
void bandpass(Signal& sig, double hz, double q) {
    filter(sig, Biquad(Biquad::Type::Bandpass, hz, q, sig.rate));
}

ModalBank::ModalBank(const std::vector<Mode>& modes, int rate) {
    for (const Mode& m : modes) {
        // Modes close to half the sample rate are dropped, and so are those with no positive decay
        // time, which would divide by zero or grow. At 44100 Hz the limit is 20727 Hz.
        if (m.hz <= 0.0 || m.hz >= 0.47 * rate || m.t60 <= 0.0) continue;
        double w = m.hz / rate;
        // Radius per sample, chosen so that t60 * rate samples multiply the amplitude by 1/1000.
        // The sine factor in the input gain below cancels the resonator's own gain, so a unit
        // impulse rings at about m.gain whatever the frequency.
        double r = fm::exp(-kLn1000 / (m.t60 * rate));
        res_.push_back({2.0 * r * fm::cosTurns(w), -r * r, m.gain * fm::sinTurns(w), 0.0, 0.0});
    }
}

double ModalBank::process(double x) {
    double out = 0.0;
    for (Res& r : res_) {
        double y = x * r.g + r.c1 * r.y1 + r.c2 * r.y2;
        r.y2 = r.y1;
        r.y1 = y;
        out += y;
    }
    return out;
}

Signal excite(const Signal& excitation, const std::vector<Mode>& modes) {
    // The result is as long as the excitation, so ringing is cut there unless the input ends in
    // enough silence.
    Signal out = excitation;
    ModalBank bank(modes, excitation.rate);
    for (double& v : out.s) v = bank.process(v);
    return out;
}

Reverb::Reverb(int rate, const RoomParams& p) : damp_(p.damping), wet_(p.wet), dry_(p.dry) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAps[4] = {556, 441, 341, 225};
    double k = p.size * rate / 44100.0;
    for (int len : kCombs) {
        Comb c;
        // Delay lengths are given in samples at 44100 Hz and scaled to the actual rate and room
        // size. The minimum keeps tiny rooms from getting an empty buffer.
        std::size_t n = std::max<std::size_t>(8, std::size_t(len * k));
        c.buf.assign(n, 0.0);
        // A loop of n samples must lose its share of 60 dB on each pass, so longer combs get less
        // feedback and they fade together. For n = 1116, t60 = 1 and 44100 Hz this is about 0.84.
        c.fb = fm::exp(-kLn1000 * double(n) / (std::max(p.t60, 0.05) * rate));
        combs_.push_back(std::move(c));
    }
    for (int len : kAps) {
        Allpass a;
        a.buf.assign(std::max<std::size_t>(4, std::size_t(len * rate / 44100.0)), 0.0);
        aps_.push_back(std::move(a));
    }
    // At least one sample, because process() indexes this buffer and takes a modulo by its size.
    pre_.assign(std::max<std::size_t>(1, std::size_t(p.predelay * rate)), 0.0);
}

double Reverb::process(double x) {
    // Reading before writing makes the delay equal to the buffer length.
    double in = pre_[prePos_];
    pre_[prePos_] = x;
    prePos_ = (prePos_ + 1) % pre_.size();
    in *= 0.25;
    double acc = 0.0;
    for (Comb& c : combs_) {
        double out = c.buf[c.pos];
        // One-pole lowpass inside the feedback path: higher damp_ makes treble die faster than
        // bass, and 0 turns it off.
        c.store = out * (1.0 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * c.fb;
        c.pos = (c.pos + 1) % c.buf.size();
        acc += out;
    }
    acc *= 0.125;
    for (Allpass& a : aps_) {
        double b = a.buf[a.pos];
        double out = b - acc;
        a.buf[a.pos] = acc + b * 0.5;
        a.pos = (a.pos + 1) % a.buf.size();
        acc = out;
    }
    // The dry part uses the undelayed input; the predelay applies to the wet part alone.
    return dry_ * x + wet_ * acc;
}

Signal reverb(const Signal& in, const RoomParams& p, double tail) {
    // The tail must not be negative, or the copy below would run past the end of out.
    Signal out(in.rate, in.seconds() + tail);
    std::copy(in.s.begin(), in.s.end(), out.s.begin());
    reverbInPlace(out, p);
    return out;
}

void reverbInPlace(Signal& sig, const RoomParams& p) {
    Reverb r(sig.rate, p);
    for (double& v : sig.s) v = r.process(v);
}

void addPartial(Signal& sig, double at, double hz, double amp, double t60, double attack,
                double offAt, double offT60, double phaseTurns) {
    if (hz <= 0.0 || hz >= 0.47 * sig.rate || amp == 0.0) return;
    std::size_t start = sig.index(at);
    if (start >= sig.size()) return;
    double w = hz / sig.rate;
    double c2 = 2.0 * fm::cosTurns(w);
    // Starts the recurrence sin(n) = 2cos(w)sin(n-1) - sin(n-2) from the two samples before the
    // start, so the first output has exactly phaseTurns.
    double y1 = fm::sinTurns(phaseTurns - w), y2 = fm::sinTurns(phaseTurns - 2.0 * w);
    double d = fm::exp(-kLn1000 / (t60 * sig.rate));
    double dOff = fm::exp(-kLn1000 / (offT60 * sig.rate));
    std::size_t att = std::max<std::size_t>(1, sig.index(attack));
    // offAt counts from the start of sig, not from the note start; a negative value puts the
    // damping past the end, so it never begins.
    std::size_t off = offAt >= 0.0 ? sig.index(offAt) : sig.size();
    double env = amp;
    for (std::size_t n = 0; start + n < sig.size(); ++n) {
        double y = c2 * y1 - y2;
        y2 = y1;
        y1 = y;
        double ramp = n < att ? double(n) / double(att) : 1.0;
        sig.s[start + n] += y * env * ramp;
        env *= (start + n >= off) ? dOff : d;
        // Stops 100 dB below the starting level to save work: with t60 = 1 s and no damping, after
        // about 1.67 s.
        if (n > att && env < amp * 1e-5) break;
    }
}

Signal noiseBurst(int rate, double seconds, double attack, double t60, Rng& rng) {
    Signal out(rate, seconds);
    for (std::size_t i = 0; i < out.size(); ++i)
        out.s[i] = rng.bipolar() * strike(out.time(i), attack, t60);
    return out;
}

Signal friction(int rate, double seconds, const FrictionSpec& params, Rng& rng) {
    Signal exc(rate, seconds);
    double phase = rng.uniform(), jit = 0.0;
    for (std::size_t i = 0; i < exc.size(); ++i) {
        double t = exc.time(i);
        double a = params.amplitude(t);
        // jit stretches or shrinks the whole gap to the next pulse, as it is redrawn only when one
        // fires. At 100 Hz and 44100 Hz the gap is 441 samples; a jit of 0.15 makes it about 383.
        phase += params.pulseRate(t) / rate * (1.0 + jit);
        if (phase >= 1.0) {
            // Keeps the fraction, so timing error does not build up. Where the amplitude is zero
            // the phase still runs, but no pulse is written.
            phase -= std::floor(phase);
            jit = params.jitter * rng.bipolar();
            if (a > 0.0) exc.s[i] = a * (1.0 + params.ampJitter * rng.bipolar());
        }
    }
    ModalBank bank(params.body, rate);
    Signal out(rate, seconds);
    for (std::size_t i = 0; i < exc.size(); ++i)
        out.s[i] = bank.process(exc.s[i]) + params.direct * exc.s[i];
    return out;
}

std::vector<Mode> barModes(double hz, double t60, double brightness, Rng& rng) {
    static const double kRatios[6] = {1.0, 2.756, 5.404, 8.933, 13.345, 18.64};
    std::vector<Mode> m;
    for (int i = 0; i < 6; ++i) {
        double f = hz * kRatios[i] * (1.0 + 0.012 * rng.bipolar());
        // Each higher mode is weaker by another factor of brightness. fm::pow gives 0 for a base
        // of 0 even at exponent 0, so brightness must be positive for the fundamental to sound.
        double g = fm::pow(brightness, double(i)) * (0.8 + 0.4 * rng.uniform());
        m.push_back({f, t60 / (1.0 + 0.6 * i), g});
    }
    return m;
}

}  // namespace assetgen::dsp
