/*
 * Renders single notes or chords and adds them to a shared output buffer, which is never cleared
 * here, so calls can overlap freely. Struck sounds (musicBox, piano, bell) stack decaying sines
 * straight into the output and may add a short noise burst for the impact. Sustained ones (pad,
 * bowed, choir) fill a temporary Signal with detuned saws, filter and shape it, then mix it in.
 * Every instrument draws from the caller's Rng, so an added or removed draw changes the notes that
 * follow as well.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace assetgen::inst {

using BT = dsp::Biquad::Type;

namespace {
double cents(Rng& rng, double spread) {
    // 1200 units make an octave: a spread of 9 and a draw of 1 give a ratio of about 1.0052.
    return fm::exp2(spread * rng.bipolar() / 1200.0);
}

// Raised-sine attack and release around a held section.
double arEnv(double t, double attack, double dur, double release) {
    if (t < 0.0) return 0.0;
    // An attack of 0 skips the ramp, as smoothstep would divide by zero.
    double a = attack > 0.0 ? fm::smoothstep(0.0, attack, t) : 1.0;
    // The release multiplies the attack instead of replacing it, so a note shorter than its attack
    // fades from the level it reached. release must be above 0, since smoothstep divides by it.
    double r = t < dur ? 1.0 : 1.0 - fm::smoothstep(dur, dur + release, t);
    return a * r;
}
}  // namespace

void musicBox(Signal& out, double at, double midi, double vel, Rng& rng) {
    double f = fm::midiHz(midi) * cents(rng, 4.0);
    // Higher notes ring shorter: 3.2 s at note 60, 2.48 s at note 84, and the 4 s limit holds from
    // about note 33 down.
    double t60 = std::clamp(3.2 - 0.03 * (midi - 60.0), 1.2, 4.0);
    dsp::addPartial(out, at, f, vel, t60, 0.001, -1.0, 0.25, rng.uniform());
    // The copy 0.3% sharp beats slowly against the fundamental, about 1.3 times a second at 440
    // Hz.
    dsp::addPartial(out, at, f * 1.003, 0.35 * vel, t60 * 0.8, 0.001, -1.0, 0.25, rng.uniform());
    dsp::addPartial(out, at, f * 2.0, 0.12 * vel, t60 * 0.4, 0.001);
    dsp::addPartial(out, at, f * 5.93, 0.22 * vel, 0.25, 0.0005);
    dsp::addPartial(out, at, f * 9.8, 0.08 * vel, 0.12, 0.0005);
    Signal click = dsp::noiseBurst(out.rate, 0.01, 0.0002, 0.003, rng);
    dsp::highpass(click, 3000);
    dsp::mixInto(out, click, at, 0.05 * vel);
}

void piano(Signal& out, double at, double midi, double vel, double hold, Rng& rng) {
    double f0 = fm::midiHz(midi);
    // Doubles every 24 semitones: 0.00008 at note 40, 0.00016 at note 64. It stretches partial n
    // in the loop below, so at note 40 the 10th lies about 0.4% above its harmonic place.
    double B = 0.00008 * fm::exp2((midi - 40.0) / 24.0);  // stiffer short strings up high
    double t60 = std::clamp(12.0 * fm::pow(110.0 / f0, 0.35), 2.0, 14.0);
    // Harder hits lose less level per partial, so velocity changes the tone as well as the
    // loudness: 0.9 at velocity 1 against 0.55 near 0.
    double bright = 0.55 + 0.35 * vel;
    for (int n = 1; n <= 16; ++n) {
        double fn = n * f0 * std::sqrt(1.0 + B * n * n);
        // Leaving the loop is enough, because fn rises with n.
        if (fn > 0.45 * out.rate) break;
        double a = vel * fm::pow(bright, n - 1) / (1.0 + 0.4 * (n - 1));
        // The hammer strikes near 1/7 of the string: the 7th partial is weak.
        if (n % 7 == 0) a *= 0.2;
        double tn = t60 / (1.0 + 0.35 * (n - 1));
        double detune = 0.08 + 0.05 * rng.uniform();
        // Two strings tuned apart by a fixed number of hertz beat slowly and alike for low and
        // high partials. The damping time is at + hold because addPartial counts it from the start
        // of the buffer.
        dsp::addPartial(out, at, fn + detune, 0.5 * a, tn, 0.002, at + hold, 0.3, rng.uniform());
        dsp::addPartial(out, at, fn - detune, 0.5 * a, tn * 0.85, 0.002, at + hold, 0.3,
                        rng.uniform());
        // Prompt sound: a faster first stage of the decay.
        dsp::addPartial(out, at, fn, 0.4 * a, tn * 0.12, 0.002, -1.0, 0.25, rng.uniform());
    }
    Signal thump = dsp::noiseBurst(out.rate, 0.04, 0.001, 0.015, rng);
    dsp::lowpass(thump, std::min(2.5 * f0 + 300.0, 3000.0));
    dsp::mixInto(out, thump, at, 0.25 * vel);
}

void bell(Signal& out, double at, double midi, double vel, double t60, Rng& rng) {
    double f = fm::midiHz(midi);
    const double ratio[] = {0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011, 4.166};
    const double gain[] = {0.5, 0.8, 0.55, 0.3, 0.7, 0.25, 0.2, 0.2, 0.1};
    for (int i = 0; i < 9; ++i) {
        double fi = f * ratio[i] * cents(rng, 3.0);
        // The lowest partial outlasts the rest at 1.3 times t60. The others shorten with their
        // ratio: 1.0 keeps t60 and 4.166 gets about half of it.
        double ti = t60 * (i == 0 ? 1.3 : 1.0 / (0.7 + 0.3 * ratio[i]));
        dsp::addPartial(out, at, fi, vel * gain[i], ti, 0.001, -1.0, 0.25, rng.uniform());
        // The quieter copy 0.15% higher makes each partial waver, at about 0.66 Hz for a 440 Hz
        // partial.
        dsp::addPartial(out, at, fi * 1.0015, vel * gain[i] * 0.4, ti, 0.001, -1.0, 0.25,
                        rng.uniform());
    }
}

void pad(Signal& out, double at, double dur, const std::vector<double>& notes, double amp,
         double cutoff, double attack, double release, Rng& rng) {
    // The buffer runs slightly past the release, so the envelope reaches zero before the sound is
    // cut.
    Signal s(out.rate, dur + release + 0.05);
    for (double midi : notes) {
        double f = fm::midiHz(midi);
        for (int v = 0; v < 3; ++v) {
            dsp::SawOsc o;
            o.phase = rng.uniform();
            double fv = f * cents(rng, 9.0);
            for (double& x : s.s) x += o.next(fv, out.rate);
        }
    }
    dsp::Biquad lp(BT::Lowpass, cutoff, 0.9, out.rate),
        lp2(BT::Lowpass, cutoff * 1.4, 0.7, out.rate);
    double lfo = rng.uniform();
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = s.time(i);
        // A slow tremolo between 0.8 and 1.0, one cycle in five seconds, starting at a random
        // point.
        double e = arEnv(t, attack, dur, release) * (0.9 + 0.1 * fm::sinTurns(0.2 * t + lfo));
        s.s[i] = lp2.process(lp.process(s.s[i])) * e;
    }
    // Unrelated saws add up in power, so the sum is divided by the square root of their number:
    // four notes make 12 saws and a divisor of 3.46. notes must not be empty.
    dsp::mixInto(out, s, at, amp / std::sqrt(3.0 * double(notes.size())));
}

void bowed(Signal& out, double at, double dur, double midi, double amp,
           const std::function<double(double)>& env, double cutoff, Rng& rng, double vibrato) {
    // There is no release time here: env has to reach 0 by dur, or the note ends with a click.
    Signal s(out.rate, dur);
    double f = fm::midiHz(midi);
    dsp::SawOsc o[3];
    double det[3], vph[3];
    for (int v = 0; v < 3; ++v) {
        o[v].phase = rng.uniform();
        det[v] = cents(rng, 7.0);
        vph[v] = rng.uniform();
    }
    dsp::Biquad lp(BT::Lowpass, cutoff, 0.8, out.rate);
    dsp::Biquad body(BT::Peak, 2800, 1.2, out.rate, 5.0);
    dsp::Biquad bow(BT::Bandpass, std::min(4.0 * f, 6000.0), 1.0, out.rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = s.time(i);
        // Vibrato fades in between 0.1 and 0.4 s, so the note starts at a steady pitch.
        double vib = vibrato * fm::smoothstep(0.1, 0.4, t);
        double x = 0.0;
        for (int v = 0; v < 3; ++v)
            x += o[v].next(f * det[v] * (1.0 + vib * fm::sinTurns(5.6 * t + vph[v])), out.rate);
        double e = env(t);
        // Noise is added before the lowpass and body filters, so both colour it like the strings.
        // It is band-passed around the fourth harmonic, at most 6000 Hz.
        x = x / 3.0 + 0.25 * bow.process(rng.bipolar());
        s.s[i] = body.process(lp.process(x)) * e;
    }
    dsp::mixInto(out, s, at, amp);
}

void drum(Signal& out, double at, double hz, double amp, Rng& rng) {
    Signal s(out.rate, 1.2);
    double ph = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = s.time(i);
        // The phase is accumulated because the pitch changes: it starts at 1.8 times hz and
        // settles within a few hundredths of a second. For 60 Hz that is 108 Hz at first and about
        // 78 Hz after 20 ms.
        ph += hz * (1.0 + 0.8 * fm::exp(-t / 0.02)) / out.rate;
        s.s[i] = fm::sinTurns(ph) * dsp::strike(t, 0.001, 0.7);
    }
    Signal skin = dsp::noiseBurst(out.rate, 0.2, 0.0005, 0.06, rng);
    dsp::lowpass(skin, 600);
    // Mixed into the drum's own buffer first, so amp scales skin and tone together.
    dsp::mixInto(s, skin, 0.0, 1.5);
    dsp::mixInto(out, s, at, amp);
}

void choir(Signal& out, double at, double dur, double midi, double amp, double attack,
           double release, Rng& rng) {
    Signal s(out.rate, dur + release + 0.05);
    double f = fm::midiHz(midi);
    for (int v = 0; v < 3; ++v) {
        dsp::SawOsc o;
        o.phase = rng.uniform();
        // Each voice has its own detuning, vibrato phase and vibrato rate, so the three never move
        // in step and sound like separate singers.
        double d = cents(rng, 10.0), vp = rng.uniform(), vr = 4.8 + 0.8 * rng.uniform();
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = s.time(i);
            s.s[i] += o.next(f * d * (1.0 + 0.005 * fm::sinTurns(vr * t + vp)), out.rate);
        }
    }
    const double F[3] = {400, 820, 2650}, G[3] = {1.0, 0.45, 0.12};
    dsp::Biquad bp[3];
    // Q grows with the centre frequency, which gives each formant the same bandwidth of about 90
    // Hz: 400 Hz gets a Q of 4.4 and 2650 Hz one of 29.
    for (int k = 0; k < 3; ++k) bp[k].set(BT::Bandpass, F[k], F[k] / 90.0, out.rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The added noise goes through the same formants as the saws and is heard as breath.
        double x = s.s[i] + 0.3 * rng.bipolar();
        double y = 0.0;
        for (int k = 0; k < 3; ++k) y += G[k] * bp[k].process(x);
        s.s[i] = y * arEnv(s.time(i), attack, dur, release);
    }
    dsp::mixInto(out, s, at, amp);
}

}  // namespace assetgen::inst
