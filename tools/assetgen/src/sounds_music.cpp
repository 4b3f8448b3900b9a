// The four level/menu tracks and the chase loop. Each is composed on a fixed grid and
// rendered as a seamless loop: notes that ring past the end are folded onto the start.
#include "instruments.h"
#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using BT = dsp::Biquad::Type;

// Rounds to the nearest whole number of cycles per loop, so a steady tone meets its own start
// without a click. With a 36 s loop, 55.165 Hz gives 1985.94 cycles, which becomes 1986, or about
// 55.167 Hz. Anything under half a cycle per loop rounds to 0.
double loopHz(double hz, double loop) {
    return std::floor(hz * loop + 0.5) / loop;
}

// A steady drone on the given notes, periodic in the loop, swelling `swells` times per loop.
void drone(Signal& out, double loop, const std::vector<double>& notes, double amp, double cutoff,
           int swells, Rng& r) {
    // Only the first n samples get a source. The buffer is as long as out, so the lowpass filters
    // can ring past the loop point and that tail is folded back later by finish().
    std::size_t n = out.index(loop);
    Signal s(out.rate, out.seconds());
    for (double m : notes) {
        for (int v = 0; v < 2; ++v) {
            // Two saws per note, 0.3 percent apart, give a slow beating. Both are rounded
            // separately, because the detuned one would otherwise miss the loop point.
            double f = loopHz(fm::midiHz(m) * (v ? 1.003 : 1.0), loop);
            double ph = r.uniform();
            for (std::size_t i = 0; i < n; ++i) {
                double t = s.time(i);
                double x = fm::frac(f * t + ph);
                s.s[i] += 2.0 * x - 1.0;  // naive saw is fine this low and this filtered
            }
        }
    }
    dsp::lowpass(s, cutoff, 0.8);
    dsp::lowpass(s, cutoff * 1.5, 0.7);
    double phase = r.uniform();
    for (std::size_t i = 0; i < s.size(); ++i) {
        double u = s.time(i) / loop;
        // The gain moves between 0.3 and 1.0. Because swells is a whole number, the gain just past
        // the loop end equals the gain at the start, so the folded tail matches what it lands on.
        s.s[i] *= 0.65 + 0.35 * fm::sinTurns(swells * u + phase);
    }
    // Saws with random phases add up by power, so the level is divided by the root of their count:
    // two notes make four saws and a divisor of 2. The note list must not be empty, or the divisor
    // is zero.
    dsp::mixInto(out, s, 0.0, amp / std::sqrt(2.0 * double(notes.size())));
}

// Last stage of every track in this group, and the order matters. Reverb runs before the fold so
// its tail wraps as well. The first normalize gives saturate the same input peak whatever the mix
// level was, and the second sets the final peak, which saturation would otherwise shift. It
// changes the caller's signal and returns a copy.
Signal finish(Signal& out, double loop, const dsp::RoomParams& room, double peak) {
    dsp::reverbInPlace(out, room);
    dsp::foldLoop(out, out.index(loop));
    dsp::removeDc(out);
    dsp::normalize(out, 1.0);
    dsp::saturate(out, 1.2);
    dsp::normalize(out, peak);
    return out;
}

// A slow music-box waltz in A minor over a low drone: 12 bars of 3/4 at 60 beats a minute.
Signal musicMenu(Rng& r) {
    // Twelve bars of 3 s make the 36 s loop. The extra 8 s in the buffer only hold what rings on
    // after it.
    const double L = 36.0, beat = 1.0, bar = 3.0;
    Signal out(kLong, L + 8.0);
    struct N {
        int bar;
        double beat, midi;
    };
    const N melody[] = {{0, 0, 69}, {0, 2, 72}, {1, 0, 76},  {1, 2, 74},  {2, 0, 72}, {2, 1, 71},
                        {2, 2, 69}, {3, 0, 68}, {4, 0, 69},  {4, 2, 72},  {5, 0, 76}, {5, 2, 77},
                        {6, 0, 76}, {6, 1, 74}, {6, 2, 72},  {7, 0, 71},  {8, 0, 77}, {8, 2, 76},
                        {9, 0, 74}, {9, 2, 72}, {10, 0, 71}, {10, 2, 68}, {11, 0, 69}};
    for (const N& n : melody) {
        // The jitter only ever delays a note, so the first one cannot land before the start of the
        // buffer.
        double t = n.bar * bar + n.beat * beat + r.range(0.0, 0.03);  // a worn, uneven mechanism
        inst::musicBox(out, t, n.midi + 12, 0.55, r);
    }
    // Bass on the downbeat, two chord tones after it.
    const double root[12] = {57, 57, 53, 52, 57, 53, 48, 52, 50, 57, 52, 57};
    // Indexed by bar together with root. Bar 3, for example, has E (52) in the bass under G sharp
    // and D (56, 62), which pulls back to A minor in bar 4.
    const double upper[12][2] = {{60, 64}, {60, 64}, {60, 65}, {56, 62}, {60, 64}, {60, 65},
                                 {60, 64}, {56, 62}, {62, 65}, {60, 64}, {56, 62}, {60, 64}};
    for (int b = 0; b < 12; ++b) {
        inst::musicBox(out, b * bar + 0.01, root[b], 0.4, r);
        for (int k = 1; k <= 2; ++k)
            for (double m : upper[b])
                inst::musicBox(out, b * bar + k * beat + r.range(0.0, 0.02), m, 0.16, r);
    }
    drone(out, L, {33, 40}, 0.28, 220, 2, r);
    // A faint bowed note that does not belong to the key, twice a loop.
    auto swell = [](double t) {
        // Rises for 2.5 s, holds until 3 s and is silent at 5.5 s, which is the note length passed
        // below, so the notes end without a cut.
        return fm::smoothstep(0.0, 2.5, t) * (1.0 - fm::smoothstep(3.0, 5.5, t));
    };
    inst::bowed(out, 3 * bar, 5.5, 70, 0.05, swell, 1500, r);
    inst::bowed(out, 7 * bar, 5.5, 63, 0.05, swell, 1500, r);
    return finish(out, L, {3.0, 1.4, 0.5, 0.03, 0.45, 1.0}, 0.75);
}

// Sparse low piano over slow pads in D minor, 40 s.
Signal musicLevel1(Rng& r) {
    const double L = 40.0;
    Signal out(kLong, L + 10.0);
    // D minor, B flat, G minor, then A major with a B flat rubbing against it. One chord starts
    // every 10 s, so the four fill the loop.
    const std::vector<std::vector<double>> chords = {
        {50, 53, 57}, {46, 50, 53}, {43, 50, 58}, {45, 49, 52, 58}};
    for (int c = 0; c < 4; ++c)
        inst::pad(out, c * 10.0, 8.0, chords[std::size_t(c)], 0.22, 650, 3.0, 4.0, r);
    struct P {
        double t, midi, vel;
    };
    // Each 10 s section opens with the pad's lowest note an octave down, then its fifth 20 ms
    // later: 38 and 45 under the first chord, 34 and 41 under the second. Change these along with
    // the chords.
    const P notes[] = {{0.0, 38, 0.55},  {0.02, 45, 0.4},  {3.2, 53, 0.3},   {5.1, 52, 0.25},
                       {7.5, 45, 0.35},  {10.0, 34, 0.55}, {10.02, 41, 0.4}, {13.4, 62, 0.22},
                       {14.6, 61, 0.18}, {17.8, 53, 0.3},  {20.0, 31, 0.55}, {20.02, 38, 0.4},
                       {23.5, 58, 0.25}, {24.3, 57, 0.22}, {27.0, 63, 0.16}, {30.0, 33, 0.55},
                       {30.02, 40, 0.4}, {32.5, 49, 0.3},  {34.8, 58, 0.25}, {36.6, 57, 0.22},
                       {38.2, 50, 0.2}};
    // The delay of at most 20 ms is no larger than the gap between bass and fifth, so the pair
    // keeps its order.
    for (const P& p : notes) inst::piano(out, p.t + r.range(0.0, 0.02), p.midi, p.vel, 4.0, r);
    // Low air under everything.
    Signal air(kLong, L + 10.0);
    dsp::Pink pink;
    std::size_t n = air.index(L);
    // Past the loop the pink filter is fed zeros rather than skipped, so it decays naturally and
    // leaves a tail to fold.
    for (std::size_t i = 0; i < air.size(); ++i) air.s[i] = pink.next(i < n ? r.bipolar() : 0.0);
    dsp::lowpass(air, 260, 0.8);
    dsp::mixInto(out, air, 0.0, 0.25);
    return finish(out, L, {3.5, 1.5, 0.5, 0.03, 0.5, 1.0}, 0.72);
}

// A stopped clock: ticking, a deep bell every ten seconds, glassy bowed tones.
Signal musicLevel2(Rng& r) {
    const double L = 40.0;
    Signal out(kLong, L + 10.0);
    for (int k = 0; k < 40; ++k) {
        // Odd seconds get the lower set of pitches and come 15 ms late, for a limping beat. The
        // count of 40 is even, so tick and tock still alternate across the loop point.
        bool tock = k % 2;
        std::vector<dsp::Mode> m = {{tock ? 1750.0 : 2350.0, 0.04, 1.0},
                                    {tock ? 3300.0 : 4100.0, 0.025, 0.5},
                                    {tock ? 620.0 : 780.0, 0.05, 0.6}};
        dsp::mixInto(out, hit(kLong, 0.12, m, 0.0002), k * 1.0 + (tock ? 0.015 : 0.0), 0.12);
    }
    for (int k = 0; k < 4; ++k) inst::bell(out, k * 10.0 + 0.5, 36, 0.35, 7.0, r);
    struct G {
        double t, dur;
        std::vector<double> notes;
    };
    const G glass[] = {
        {0.0, 9.0, {76, 83}}, {10.0, 9.0, {77}}, {20.0, 9.0, {70, 76}}, {30.0, 9.0, {69, 70}}};
    for (const G& g : glass)
        for (double m : g.notes) {
            Signal s(kLong, g.dur + 3.0);
            double f = fm::midiHz(m), ph = r.uniform(), lfo = r.uniform();
            for (std::size_t i = 0; i < s.size(); ++i) {
                double t = s.time(i);
                // For a length of 9 s the fade runs from 7 s to 11.5 s, inside the 12 s buffer.
                // Notes start 10 s apart, so each group overlaps the next, and the last one runs
                // over the loop end and is folded.
                double e = fm::smoothstep(0.0, 3.5, t) *
                           (1.0 - fm::smoothstep(g.dur - 2.0, g.dur + 2.5, t));
                double trem = 0.8 + 0.2 * fm::sinTurns(3.1 * t + lfo);
                // Phase is summed sample by sample because the vibrato changes the frequency.
                // Computing it as frequency times time would make the phase jump.
                ph += f * (1.0 + 0.002 * fm::sinTurns(4.7 * t)) / kLong;
                s.s[i] = (fm::sinTurns(ph) + 0.2 * fm::sinTurns(2.0 * ph)) * e * trem;
            }
            dsp::mixInto(out, s, g.t + 0.5, 0.06);
        }
    drone(out, L, {36, 42}, 0.25, 180, 4, r);
    // A hiss that rises into each bell.
    for (int k = 0; k < 4; ++k) {
        Signal riser(kLong, 3.0);
        // The ramp is squared to keep the hiss low until late: halfway through, at 1.5 s, it is at
        // a quarter of full level.
        for (std::size_t i = 0; i < riser.size(); ++i)
            riser.s[i] = r.bipolar() * fm::smoothstep(0.0, 3.0, riser.time(i)) *
                         fm::smoothstep(0.0, 3.0, riser.time(i));
        dsp::bandpass(riser, 1800, 0.8);
        // Each riser starts 3 s before its bell. The first would start at -2.5 s, so it moves to
        // 37.5 s, runs over the loop end and, once folded, peaks at 0.5 s on the first bell.
        double at = k * 10.0 + 0.5 - 3.0;
        dsp::mixInto(out, riser, at < 0.0 ? at + L : at, 0.05);
    }
    return finish(out, L, {3.8, 1.6, 0.45, 0.04, 0.5, 1.0}, 0.72);
}

// Choir and a driving low ostinato in C minor, 96 beats a minute, 18 bars.
Signal musicLevel3(Rng& r) {
    const double bar = 2.5, eighth = bar / 8.0, L = 18 * bar;
    Signal out(kLong, L + 8.0);
    const double roots[9] = {36, 32, 29, 30, 36, 32, 37, 31, 36};
    const std::vector<std::vector<double>> chords = {{60, 63, 67}, {60, 63, 68}, {60, 65, 68},
                                                     {58, 61, 66}, {60, 63, 67}, {60, 63, 68},
                                                     {61, 65, 68}, {59, 62, 67}, {60, 63, 67}};
    for (int b = 0; b < 18; ++b) {
        // Each root holds for two bars, so nine roots cover 18 bars. The choir chords below use
        // the same nine steps, so the two tables must stay in line.
        double root = roots[b / 2];
        for (int e = 0; e < 8; ++e) {
            bool accent = e == 0 || e == 3 || e == 6;
            // The last eighth of every second bar moves up a semitone, just before the next root
            // takes over.
            double m = (e == 7 && b % 2 == 1) ? root + 1 : root;
            double amp = accent ? 0.34 : 0.2;
            // The note lasts 0.3 s against an eighth of 0.3125 s, and its envelope has dropped to
            // about 4 percent by then, so repeated notes stay separate.
            inst::bowed(
                out, b * bar + e * eighth, 0.3, m, amp,
                [](double t) { return fm::smoothstep(0.0, 0.008, t) * fm::exp(-t / 0.09); }, 1400,
                r, 0.0);
            if (accent)
                inst::bowed(
                    out, b * bar + e * eighth, 0.3, m + 12, amp * 0.4,
                    [](double t) { return fm::smoothstep(0.0, 0.008, t) * fm::exp(-t / 0.07); },
                    1800, r, 0.0);
        }
        inst::drum(out, b * bar, 52, b >= 8 ? 0.5 : 0.35, r);
        if (b % 2 == 1) inst::drum(out, b * bar + 5 * eighth, 58, 0.3, r);
    }
    for (int c = 0; c < 9; ++c)
        for (double m : chords[std::size_t(c)])
            inst::choir(out, c * 2 * bar, 2 * bar, m, 0.05, 1.2, 1.5, r);
    // Thin high harmonics, a tritone over the bass, when the harmony turns darkest.
    for (double at : {3 * 2 * bar, 7 * 2 * bar})
        inst::bowed(
            out, at, 5.0, at < 20 ? 78 : 73, 0.035,
            [](double t) {
                return fm::smoothstep(0.0, 1.5, t) * (1.0 - fm::smoothstep(3.0, 5.0, t));
            },
            8000, r, 0.008);
    return finish(out, L, {2.8, 1.3, 0.45, 0.02, 0.38, 1.0}, 0.78);
}

// Chase: 144 beats a minute, 12 bars, sixteenth-note pulse.
Signal musicChase(Rng& r) {
    // A beat is about 0.417 s and a bar about 1.667 s, so twelve bars make a 20 s loop.
    const double beat = 60.0 / 144.0, bar = 4 * beat, six = beat / 4.0, L = 12 * bar;
    Signal out(kLong, L + 5.0);
    const double roots[12] = {40, 40, 40, 41, 40, 40, 36, 35, 40, 40, 41, 42};
    for (int b = 0; b < 12; ++b) {
        for (int s = 0; s < 16; ++s) {
            bool accent = s % 4 == 0 || s == 6 || s == 10;
            double amp = accent ? 0.32 : 0.17;
            // At 0.16 s these notes outlast the sixteenth of about 0.104 s, so neighbours overlap
            // slightly. The fast decay, down to about an eighth by the next onset, keeps the pulse
            // distinct.
            inst::bowed(
                out, b * bar + s * six, 0.16, roots[b], amp,
                [](double t) { return fm::smoothstep(0.0, 0.005, t) * fm::exp(-t / 0.05); },
                accent ? 2200 : 1300, r, 0.0);
        }
        // Drums on one and three, a run at the end of every second bar.
        inst::drum(out, b * bar, 55, 0.55, r);
        inst::drum(out, b * bar + 2 * beat, 60, 0.4, r);
        if (b % 2 == 1)
            for (int k = 0; k < 4; ++k)
                inst::drum(out, b * bar + 3 * beat + k * six, 70 + 6 * k, 0.25 + 0.05 * k, r);
        for (int e = 0; e < 8; ++e) {  // ticking on the eighths
            Signal tick = dsp::noiseBurst(kLong, 0.04, 0.0005, 0.025, r);
            dsp::highpass(tick, 6000);
            dsp::mixInto(out, tick, b * bar + e * 2 * six, e % 2 ? 0.12 : 0.07);
        }
    }
    // A tremolo line climbing a semitone every four bars.
    const double climb[3] = {71, 72, 74};
    for (int k = 0; k < 3; ++k)
        inst::bowed(
            out, k * 4 * bar, 4 * bar, climb[k], 0.11,
            [six](double t) {
                // One full pulse every two sixteenths, so the tremolo locks to the eighth-note
                // ticking. The step length is captured because the period comes from the tempo.
                double trem = 0.5 + 0.5 * fm::sinTurns(t / (2.0 * six));
                return fm::smoothstep(0.0, 1.0, t) * trem * (1.0 - fm::smoothstep(6.0, 6.7, t));
            },
            6000, r, 0.0);
    // Low brass-like stabs opening every phrase.
    for (int k = 0; k < 3; ++k)
        for (double m : {28.0, 40.0, 46.0})
            inst::bowed(
                out, k * 4 * bar, 1.2, m, 0.22,
                [](double t) { return fm::smoothstep(0.0, 0.01, t) * fm::exp(-t / 0.35); }, 1800, r,
                0.0);
    return finish(out, L, {1.8, 1.0, 0.4, 0.015, 0.3, 1.0}, 0.82);
}

}  // namespace

// The recipes are private to this file, so this list is the only way out for them. Each one passed
// with true ends in finish(), which does the folding; a new looped track needs both.
void addMusic(std::vector<SoundRecipe>& out) {
    out.push_back({"music_menu", musicMenu, true});
    out.push_back({"music_level1", musicLevel1, true});
    out.push_back({"music_level2", musicLevel2, true});
    out.push_back({"music_level3", musicLevel3, true});
    out.push_back({"music_chase", musicChase, true});
}

}  // namespace assetgen::recipes
