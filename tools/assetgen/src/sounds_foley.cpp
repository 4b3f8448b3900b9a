// Footsteps, doors, pick-ups, impacts and interface clicks.
#include <string>

#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using dsp::Biquad;
using dsp::Mode;
using dsp::RoomParams;
using BT = dsp::Biquad::Type;

// Stone cellar: short, fairly bright early reflections.
const RoomParams kCellarSmall{0.45, 0.45, 0.45, 0.003, 0.16, 1.0};
const RoomParams kCellarRoom{0.9, 0.8, 0.4, 0.008, 0.22, 1.0};
const RoomParams kCellarLarge{1.6, 1.0, 0.35, 0.015, 0.3, 1.0};

// Sums a heel strike, grit and a toe roll into one buffer, then applies the room and final
// shaping. All variation comes from draws on r, so adding, removing or moving a draw changes every
// value drawn after it.
Signal stepConcrete(Rng& r) {
    Signal out(kFx, r.range(0.26, 0.31));
    const double heel = 0.003;
    mixInto(
        out,
        burst(kFx, 0.03, 0.0004, r.range(0.010, 0.018), r, BT::Bandpass, r.range(1800, 2800), 0.9),
        heel, 1.0);
    mixInto(out, burst(kFx, 0.1, 0.001, 0.06, r, BT::Lowpass, r.range(220, 320), 0.9), heel, 2.2);
    dsp::addPartial(out, heel, r.range(80, 105), 0.25, 0.07, 0.001);
    // Grit between sole and floor.
    std::vector<std::pair<double, double>> grains;
    // The count is drawn once in the initialiser, giving 8 to 17 grains; drawn in the condition it
    // would change on each pass. Multiplying two uniforms crowds the grains towards the heel: 0.5
    // and 0.5 give 0.06 * 0.25, which is 15 ms after it.
    for (int i = 0, n = 8 + r.below(10); i < n; ++i)
        grains.push_back({heel + 0.06 * r.uniform() * r.uniform(),
                          r.range(0.2, 1.0) * (r.chance(0.5) ? 1 : -1)});
    Signal grit = impulses(kFx, out.seconds(), grains);
    // A one-sample impulse holds all frequencies equally, so the high-pass leaves just a bright
    // tick from each grain.
    dsp::highpass(grit, 3500);
    mixInto(out, grit, 0.0, 0.5);
    // Toe rolls down after the heel.
    double toe = r.range(0.045, 0.08);
    mixInto(out, burst(kFx, 0.1, 0.008, 0.06, r, BT::Bandpass, r.range(1400, 2600), 0.7), toe,
            0.35);
    mixInto(out, burst(kFx, 0.05, 0.001, 0.03, r, BT::Lowpass, 400, 0.8), toe, 0.6);
    // The order matters: the fade follows the room so that it also tapers the reverb tail, and the
    // peak is set last because each earlier step changes it.
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 45);
    dsp::fadeOut(out, 0.04);
    dsp::normalize(out, r.range(0.5, 0.6));
    return out;
}

Signal stepWood(Rng& r) {
    Signal out(kFx, r.range(0.28, 0.34));
    const double heel = 0.003;
    // One factor scales every board mode, and the creak's modes below, so the board's pitch shifts
    // from step to step while the ratios between its partials stay fixed. At 1.08 the 105 Hz mode
    // moves to 113.4 Hz.
    double k = r.range(0.92, 1.08);
    std::vector<Mode> boards = {{105 * k, 0.16, 1.0},  {212 * k, 0.13, 0.7},
                                {395 * k, 0.10, 0.45}, {610 * k, 0.07, 0.3},
                                {940 * k, 0.05, 0.2},  {1480 * k, 0.035, 0.12}};
    Signal knock = burst(kFx, 0.3, 0.0008, 0.012, r, BT::Lowpass, 1800, 0.7);
    mixInto(out, dsp::excite(knock, boards), heel, 1.4);
    mixInto(out, burst(kFx, 0.03, 0.0005, 0.01, r, BT::Bandpass, r.range(1200, 1800), 1.0), heel,
            0.5);
    double toe = r.range(0.05, 0.085);
    // The toe drives the same boards with a slower, duller burst, so heel and toe sound like one
    // piece of wood struck twice.
    Signal knock2 = burst(kFx, 0.2, 0.002, 0.02, r, BT::Lowpass, 1200, 0.7);
    mixInto(out, dsp::excite(knock2, boards), toe, 0.5);
    // Some boards answer with a short creak as the weight rolls over them.
    if (r.chance(0.6)) {
        double base = r.range(180, 320), len = r.range(0.06, 0.11);
        // The first function is the pulse rate, rising 60% over len, for example from 200 to 320
        // per second. The second is the strength, a half sine that is zero from len onward. Both
        // capture base and len by reference, so f has to be used within this block.
        dsp::FrictionSpec f{[&](double t) { return base * (1.0 + 0.6 * t / len); },
                            [&](double t) { return t < len ? fm::sinTurns(0.5 * t / len) : 0.0; },
                            {{540 * k, 0.03, 1.0}, {1150 * k, 0.025, 0.7}, {2100 * k, 0.02, 0.4}},
                            0.1,
                            0.25,
                            0.02};
        // The extra 0.05 s has no drive, which gives the boards time to ring out.
        mixInto(out, dsp::friction(kFx, len + 0.05, f, r), toe + 0.02, r.range(0.05, 0.09));
    }
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 50);
    dsp::fadeOut(out, 0.05);
    dsp::normalize(out, r.range(0.5, 0.6));
    return out;
}

Signal stepGrass(Rng& r) {
    Signal out(kFx, r.range(0.27, 0.33));
    // Blades snapping: many tiny grains under a swish.
    Signal grains(kFx, out.seconds());
    double start = 0.004, len = r.range(0.16, 0.22);
    // Makes 70 to 109 grains, with the count fixed before the loop starts.
    for (int i = 0, n = 70 + r.below(40); i < n; ++i) {
        double t = start + len * r.uniform() * r.uniform() * 1.2;
        // The latest grain lies 1.2 * len after start, where the ratio is 1.2 / 1.3, about 0.92,
        // so even the last grains keep about 8% of their level.
        double a = r.range(0.2, 1.0) * (1.0 - fm::clamp((t - start) / (len * 1.3), 0.0, 1.0));
        // A grain is 8 to 77 samples of noise, roughly 0.2 to 1.7 ms, falling linearly from full
        // level. The size test in the loop below cuts off a grain that would run past the buffer.
        std::size_t at = grains.index(t), w = 8 + std::size_t(r.below(70));
        for (std::size_t j = 0; j < w && at + j < grains.size(); ++j)
            grains.s[at + j] += a * r.bipolar() * (1.0 - double(j) / double(w));
    }
    dsp::bandpass(grains, r.range(3000, 4500), 0.7);
    mixInto(out, grains, 0.0, 1.0);
    Signal swish(kFx, len + 0.08);
    // The points stay in time order because len is at least 0.16, which puts the third at 0.096 s
    // or later. The last one falls 20 ms before the end of the swish buffer.
    dsp::Envelope e{{0.0, 0.0}, {0.02, 1.0}, {len * 0.6, 0.5}, {len + 0.06, 0.0}};
    for (std::size_t i = 0; i < swish.size(); ++i) swish.s[i] = r.bipolar() * e.at(swish.time(i));
    dsp::bandpass(swish, r.range(1400, 2200), 0.6);
    mixInto(out, swish, start, 0.35);
    mixInto(out, burst(kFx, 0.12, 0.004, 0.06, r, BT::Lowpass, 180, 0.7), start, 1.2);
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.04);
    dsp::normalize(out, r.range(0.42, 0.5));
    return out;
}

// Builds a small metal tick from four modes whose ratios are not whole numbers, with the higher
// ones dying sooner. The ratios are drawn on each call, so two clicks at the same hz still differ.
Signal metalClick(Rng& r, double hz, double t60) {
    std::vector<Mode> m = {{hz, t60, 1.0},
                           {hz * r.range(1.5, 1.7), t60 * 0.7, 0.7},
                           {hz * r.range(2.3, 2.6), t60 * 0.5, 0.5},
                           {hz * r.range(3.4, 3.9), t60 * 0.4, 0.3}};
    // The length follows the decay: a t60 of 0.05 gives 0.095 s, by which time the slowest mode
    // has fallen well over 60 dB and the cut is not heard. The 0.15 ms mallet is only six or seven
    // samples wide, which keeps the tick bright.
    Signal s = hit(kFx, t60 * 1.5 + 0.02, m, 0.00015);
    return s;
}

// Shared shape of a creak: a few overlapping bursts whose pulse rate wanders.
struct CreakShape {
    // Callers fill this by position, so the order of the fields matters. Times are in seconds,
    // rates in pulses per second, and wobbleDepth is the share of the current rate by which the
    // wander moves it.
    double start, length, rateLo, rateHi, wobbleHz, wobbleDepth;
};

// Renders each part as friction on the same body and adds it at its start time, so overlapping
// parts sum. The result has no set peak, which is why callers wrap it in level. For the ring to
// fit, seconds must cover start + length + 0.15 of the last part: 0.58 + 0.8 + 0.15 = 1.53 of the
// 1.6 s in doorCreakOpen.
Signal creak(Rng& r, double seconds, const std::vector<CreakShape>& parts, std::vector<Mode> body,
             double direct) {
    Signal out(kFx, seconds);
    for (const CreakShape& p : parts) {
        // Rate and loudness get separate wobbles so that they drift independently. Building them
        // draws from r, so their order is part of the result.
        dsp::Wobble w(r, p.wobbleHz, p.length + 0.1);
        dsp::Wobble amp(r, 9.0, p.length + 0.1);
        double lo = p.rateLo, hi = p.rateHi, len = p.length, depth = p.wobbleDepth;
        // The functions in f refer to this pass's locals and wobbles, so f must not be kept beyond
        // the iteration.
        dsp::FrictionSpec f{
            [&](double t) {
                double x = fm::clamp(t / len, 0.0, 1.0);
                // Half a turn of sine peaks midway, so the rate touches hi at x = 0.5 and is back
                // at lo when x = 1. With 45 and 210, x = 0.25 gives 45 + 165 * 0.707, about 162
                // pulses per second.
                double contour = lo + (hi - lo) * fm::sinTurns(0.5 * x);  // rises then settles
                return contour * (1.0 + depth * w.at(t));
            },
            [&](double t) {
                double x = t / len;
                // Past its length a part is no longer driven, so the extra 0.15 s rendered below
                // holds just the body ringing out.
                if (x >= 1.0) return 0.0;
                // Fades in over the first 12% and out over the last 25%, so the drive is already
                // zero when the cut-off above takes effect.
                double shape = fm::smoothstep(0.0, 0.12, x) * (1.0 - fm::smoothstep(0.75, 1.0, x));
                return shape * (0.75 + 0.25 * amp.at(t));
            },
            body,
            0.12,
            0.35,
            direct};
        mixInto(out, dsp::friction(kFx, len + 0.15, f, r), p.start, 1.0);
    }
    return out;
}

Signal doorCreakOpen(Rng& r) {
    Signal out(kFx, 1.6);
    mixInto(out, level(metalClick(r, 2300, 0.05), 0.3), 0.01);
    mixInto(out, level(metalClick(r, 1700, 0.06), 0.2), 0.05);
    std::vector<Mode> wood = {{410, 0.05, 1.0},   {760, 0.045, 0.9}, {1180, 0.04, 0.8},
                              {1730, 0.035, 0.6}, {2480, 0.03, 0.4}, {3350, 0.025, 0.25}};
    // The first part ends at 0.14 + 0.5 = 0.64 s and the second starts at 0.58 s. The 60 ms
    // overlap joins them into one movement.
    Signal c = creak(r, 1.6, {{0.14, 0.5, 45, 210, 6.0, 0.25}, {0.58, 0.8, 90, 320, 4.0, 0.3}},
                     wood, 0.03);
    mixInto(out, level(c, 0.9), 0.0);
    // The door moving air.
    Signal air(kFx, 1.4);
    for (std::size_t i = 0; i < air.size(); ++i)
        air.s[i] = r.bipolar() * fm::sinTurns(0.5 * air.time(i) / 1.4);
    // Filtering comes before level because the low-pass removes much of the noise; a peak set
    // earlier would no longer hold.
    dsp::lowpass(air, 500);
    mixInto(out, level(air, 0.06), 0.12);
    dsp::reverbInPlace(out, kCellarRoom);
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.8);
    return out;
}

Signal doorClose(Rng& r) {
    Signal out(kFx, 1.0);
    mixInto(out, burst(kFx, 0.2, 0.03, 0.15, r, BT::Lowpass, 700, 0.7), 0.0, 0.08);  // swing
    std::vector<Mode> door = {{88, 0.3, 1.0},  {164, 0.22, 0.8},  {290, 0.15, 0.6},
                              {455, 0.1, 0.4}, {720, 0.07, 0.25}, {1150, 0.05, 0.15}};
    // The door modes and the thud share the time 0.16 so that they fuse into one blow. The latch
    // follows 5 ms and 45 ms later, so moving the blow means moving all four times.
    mixInto(out, dsp::excite(burst(kFx, 0.5, 0.001, 0.02, r, BT::Lowpass, 1500, 0.7), door), 0.16,
            1.6);
    mixInto(out, thud(kFx, 0.4, 70, 0.18, r), 0.16, 0.5);
    mixInto(out, metalClick(r, 1900, 0.09), 0.165, 0.35);  // latch catches
    mixInto(out, metalClick(r, 2600, 0.05), 0.205, 0.2);
    dsp::reverbInPlace(out, kCellarRoom);
    dsp::highpass(out, 40);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.85);
    return out;
}

Signal cellarDoorOpen(Rng& r) {
    Signal out(kFx, 2.8);
    // Heavy iron latch lifted.
    mixInto(out, level(thud(kFx, 0.4, 110, 0.15, r), 0.4), 0.0);
    mixInto(out, level(metalClick(r, 1100, 0.14), 0.3), 0.005);
    std::vector<Mode> wood = {{175, 0.09, 1.0}, {320, 0.08, 0.9},   {540, 0.07, 0.8},
                              {810, 0.06, 0.6}, {1150, 0.05, 0.45}, {1640, 0.04, 0.3}};
    // The parts overlap by 150 ms, from 1.0 to 1.15 s. Rates starting at 18 and 30 pulses per
    // second are slow enough for single jerks to be heard, which makes this door heavier than the
    // one in doorCreakOpen.
    Signal c =
        creak(r, 2.8, {{0.25, 0.9, 18, 85, 5.0, 0.35}, {1.0, 1.3, 30, 140, 3.0, 0.35}}, wood, 0.02);
    mixInto(out, level(c, 0.9), 0.0);
    // Bottom edge dragging over the stone.
    Signal drag(kFx, 1.9);
    // The wobble is built for 2.0 s, which covers every read over the 1.9 s of the drag.
    dsp::Wobble rough(r, 30.0, 2.0);
    for (std::size_t i = 0; i < drag.size(); ++i) {
        double t = drag.time(i);
        drag.s[i] = r.bipolar() * fm::sinTurns(0.5 * t / 1.9) * (0.6 + 0.4 * rough.at(t));
    }
    dsp::bandpass(drag, 700, 0.8);
    mixInto(out, level(drag, 0.2), 0.35);
    dsp::reverbInPlace(out, kCellarLarge);
    dsp::highpass(out, 35);
    dsp::fadeOut(out, 0.2);
    dsp::normalize(out, 0.85);
    return out;
}

// Joins the modes of two bars, the second 1.25 to 1.4 times higher and shorter-lived, so that one
// hit sounds like two pieces of iron meeting. For hz = 330 the second bar lies between 412.5 and
// 462 Hz.
Signal barClank(Rng& r, double hz, double t60, double width) {
    std::vector<Mode> m = dsp::barModes(hz, t60, 0.75, r);
    std::vector<Mode> m2 = dsp::barModes(hz * r.range(1.25, 1.4), t60 * 0.8, 0.7, r);
    m.insert(m.end(), m2.begin(), m2.end());
    return hit(kFx, t60 + 0.1, m, width);
}

Signal prisonDoorOpen(Rng& r) {
    Signal out(kFx, 3.0);
    mixInto(out, level(barClank(r, 330, 1.4, 0.0004), 0.75), 0.0);
    mixInto(out, level(barClank(r, 450, 1.0, 0.0003), 0.35), 0.06);
    // Dry hinge squeal: fast pulses, strongly tonal.
    dsp::Wobble w(r, 3.0, 2.0), a(r, 7.0, 2.0);
    const double len = 1.6;
    dsp::FrictionSpec f{
        [&](double t) { return 520.0 + 260.0 * t / len + 90.0 * w.at(t); },
        [&](double t) {
            double x = t / len;
            if (x >= 1.0) return 0.0;
            return fm::smoothstep(0.0, 0.1, x) * (1.0 - fm::smoothstep(0.7, 1.0, x)) *
                   (0.7 + 0.3 * a.at(t));
        },
        {{1240, 0.025, 1.0}, {2310, 0.02, 0.8}, {3580, 0.015, 0.5}, {5100, 0.012, 0.3}},
        0.03,
        0.2,
        0.12};
    // The drive runs from 0.3 to 1.9 s, so the squeal has stopped 0.15 s before the door meets its
    // stop at 2.05 s.
    mixInto(out, level(dsp::friction(kFx, len + 0.2, f, r), 0.45), 0.3);
    mixInto(out, level(barClank(r, 300, 1.2, 0.0005), 0.8), 2.05);  // swings against the stop
    mixInto(out, level(thud(kFx, 0.3, 120, 0.1, r), 0.3), 2.05);
    dsp::reverbInPlace(out, kCellarLarge);
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.2);
    dsp::normalize(out, 0.85);
    return out;
}

Signal steelDoorOpen(Rng& r) {
    Signal out(kFx, 3.6);
    // Bolt drawn back.
    mixInto(out, level(thud(kFx, 0.5, 95, 0.2, r), 0.5), 0.0);
    mixInto(
        out,
        level(hit(kFx, 1.0, {{240, 0.6, 1.0}, {610, 0.4, 0.6}, {1270, 0.3, 0.4}, {2150, 0.2, 0.2}},
                  0.0006),
              0.35),
        0.0);
    // Grind: juddering stick-slip of a heavy slab on its hinges, low and rough.
    dsp::Wobble w(r, 2.0, 3.0), a(r, 6.0, 3.0);
    // The grind, rumble and whine share this length and the 0.35 s start, and they read the same
    // wobbles, so they swell together as one moving slab. Change the length for all of them, and
    // move the stop at 2.75 s with it.
    const double len = 2.3;
    // For a wobble between -1 and 1 the rate stays between 14 and 36 pulses per second, slow
    // enough to be felt as judder instead of pitch.
    dsp::FrictionSpec f{[&](double t) { return 14.0 + 22.0 * (0.5 + 0.5 * w.at(t)); },
                        [&](double t) {
                            double x = t / len;
                            if (x >= 1.0) return 0.0;
                            return fm::smoothstep(0.0, 0.15, x) *
                                   (1.0 - fm::smoothstep(0.8, 1.0, x)) * (0.6 + 0.4 * a.at(t));
                        },
                        {{96, 0.25, 1.0},
                         {238, 0.2, 0.8},
                         {472, 0.16, 0.7},
                         {715, 0.12, 0.5},
                         {1130, 0.1, 0.4},
                         {1585, 0.08, 0.3},
                         {2400, 0.05, 0.15}},
                        0.35,
                        0.5,
                        0.02};
    mixInto(out, level(dsp::friction(kFx, len + 0.4, f, r), 0.7), 0.35);
    Signal rumble(kFx, len);
    for (std::size_t i = 0; i < rumble.size(); ++i)
        rumble.s[i] = r.bipolar() * fm::sinTurns(0.5 * rumble.time(i) / len) *
                      (0.7 + 0.3 * a.at(rumble.time(i)));
    dsp::lowpass(rumble, 180, 1.2);
    mixInto(out, level(rumble, 0.35), 0.35);
    // A thin metallic whine riding on the grind.
    Signal whine(kFx, len);
    double ph = 0.0;
    for (std::size_t i = 0; i < whine.size(); ++i) {
        double t = whine.time(i);
        // Adding up the phase sample by sample keeps the wave continuous while its frequency
        // wanders; computing frequency times t directly would make the phase jump whenever w
        // changed.
        ph += (1830.0 + 60.0 * w.at(t)) / kFx;
        whine.s[i] = fm::sinTurns(ph) * fm::smoothstep(0.3, 1.0, t) *
                     (1.0 - fm::smoothstep(1.6, 2.2, t)) * (0.5 + 0.5 * a.at(t * 1.7));
    }
    mixInto(out, level(whine, 0.04), 0.35);
    // The slab reaches the end of its travel.
    mixInto(out, level(thud(kFx, 0.6, 70, 0.3, r), 0.7), 2.75);
    // The grind's drive ends at 0.35 + 2.3 = 2.65 s, so a gap of 0.1 s precedes the stop. This
    // ring and the thud above start together to form a single impact.
    mixInto(
        out,
        level(hit(kFx, 2.0, {{182, 1.8, 1.0}, {431, 1.4, 0.7}, {893, 1.0, 0.4}, {1402, 0.7, 0.3}},
                  0.0008),
              0.4),
        2.75);
    dsp::reverbInPlace(out, kCellarLarge);
    dsp::highpass(out, 30);
    dsp::fadeOut(out, 0.25);
    dsp::normalize(out, 0.88);
    return out;
}

Signal unlockKey(Rng& r) {
    Signal out(kFx, 1.05);
    // Key sliding in: teeth lifting the pins one after another.
    Signal scrape(kFx, 0.3);
    dsp::Wobble w(r, 40.0, 0.4);
    for (std::size_t i = 0; i < scrape.size(); ++i) {
        double t = scrape.time(i);
        scrape.s[i] = r.bipolar() * fm::sinTurns(0.5 * t / 0.3) * (0.6 + 0.4 * w.at(t));
    }
    dsp::highpass(scrape, 2500);
    mixInto(out, level(scrape, 0.12), 0.03);
    // The jitter of up to 15 ms is smaller than the 50 ms spacing, so the pins stay in order. The
    // last one falls by 0.265 s, inside the scrape, which runs from 0.03 to 0.33 s.
    for (int i = 0; i < 5; ++i)
        mixInto(out, level(metalClick(r, r.range(3600, 5200), 0.02), 0.16),
                0.05 + 0.05 * i + r.range(0, 0.015));
    // Turning: the cam clicks, then the bolt snaps back.
    mixInto(out, level(metalClick(r, 3100, 0.035), 0.35), 0.46);
    mixInto(out, level(metalClick(r, 2700, 0.04), 0.4), 0.57);
    // The bolt is the loudest layer and, with the thud at the same instant, the low end of the
    // sound.
    mixInto(out, level(metalClick(r, 980, 0.12), 0.8), 0.70);
    mixInto(out, level(thud(kFx, 0.2, 160, 0.08, r), 0.3), 0.70);
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 80);
    dsp::fadeOut(out, 0.08);
    dsp::normalize(out, 0.7);
    return out;
}

Signal doorLockedRattle(Rng& r) {
    Signal out(kFx, 1.0);
    std::vector<Mode> door = {{140, 0.1, 1.0}, {265, 0.08, 0.7}, {470, 0.06, 0.4}};
    double t = 0.01;
    for (int i = 0; i < 7; ++i) {
        // Odd blows are weaker, like the return half of a shake, and the last two drop again: for
        // i = 5 the factors 0.7 * 0.7 leave 0.49 before the random part.
        double a = (i % 2 ? 0.7 : 1.0) * r.range(0.75, 1.0) * (i > 4 ? 0.7 : 1.0);
        mixInto(out, metalClick(r, r.range(1050, 1300), 0.08), t, 0.6 * a);
        mixInto(out, hit(kFx, 0.3, door, 0.0015), t, 0.5 * a);
        mixInto(out, metalClick(r, r.range(2600, 3400), 0.03), t + r.range(0.008, 0.02), 0.2 * a);
        // Seven blows with gaps of at most 0.12 s put the last one no later than 0.01 + 6 * 0.12 =
        // 0.73 s, which leaves 0.27 s for the decay.
        t += r.range(0.08, 0.12);
    }
    dsp::reverbInPlace(out, kCellarRoom);
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.08);
    dsp::normalize(out, 0.75);
    return out;
}

Signal wardrobeOpen(Rng& r) {
    Signal out(kFx, 1.0);
    mixInto(out, level(hit(kFx, 0.1, {{1500, 0.03, 1.0}, {2900, 0.02, 0.5}}, 0.0003), 0.3), 0.01);
    std::vector<Mode> wood = {{660, 0.03, 1.0},
                              {1210, 0.03, 0.9},
                              {1890, 0.025, 0.7},
                              {2790, 0.02, 0.5},
                              {3900, 0.015, 0.3}};
    // Faster pulses and modes that start at 660 Hz make this a lighter, smaller door than the one
    // in doorCreakOpen, whose wood starts at 410 Hz.
    mixInto(out, level(creak(r, 1.0, {{0.06, 0.55, 110, 360, 8.0, 0.2}}, wood, 0.03), 0.9), 0.0);
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 120);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.7);
    return out;
}

Signal gateRattle(Rng& r) {
    Signal out(kFx, 1.8);
    double t = 0.0;
    // The loop runs on time, not on a count: gaps of 0.12 to 0.16 s give 8 to 10 shakes, and i
    // serves only to alternate strong and weak ones.
    for (int i = 0; t < 1.15; ++i) {
        // The last factor fades the shaking by up to 45%; halfway, at 0.575 s, it is 0.775.
        double a = (i % 2 ? 0.75 : 1.0) * r.range(0.7, 1.0) * (1.0 - 0.45 * t / 1.15);
        // Two to four bars sound per shake, each delayed by up to 25 ms so that they clatter
        // instead of striking as one.
        int bars = 2 + r.below(3);
        for (int b = 0; b < bars; ++b)
            mixInto(out, barClank(r, r.range(400, 780), r.range(0.3, 0.6), 0.0003),
                    t + r.range(0.0, 0.025), 0.35 * a);
        mixInto(out, metalClick(r, r.range(2500, 5000), 0.04), t + r.range(0.0, 0.03), 0.25 * a);
        t += r.range(0.12, 0.16);
    }
    dsp::reverbInPlace(out, {1.1, 1.0, 0.3, 0.02, 0.2, 1.0});
    dsp::highpass(out, 80);
    dsp::fadeOut(out, 0.15);
    dsp::normalize(out, 0.8);
    return out;
}

Signal keyPickup(Rng& r) {
    Signal out(kFx, 0.95);
    std::vector<std::vector<Mode>> keys;
    // The three keys are tuned once, before the strikes, and each strike picks one of them.
    // Drawing pitches per strike would sound like a new key every time.
    for (int k = 0; k < 3; ++k) {
        double f = r.range(2400, 3600);
        keys.push_back({{f, 0.45, 1.0},
                        {f * r.range(1.42, 1.52), 0.35, 0.7},
                        {f * r.range(2.0, 2.15), 0.3, 0.5},
                        {f * r.range(2.5, 2.7), 0.25, 0.4}});
    }
    std::vector<Mode> ring = {{1850, 0.6, 1.0}, {4470, 0.4, 0.5}, {7230, 0.25, 0.3}};
    // The strike loop has its own bound of 8, so adding or removing a time means changing that
    // bound as well.
    const double times[] = {0.0, 0.045, 0.08, 0.13, 0.2, 0.235, 0.31, 0.4};
    for (int i = 0; i < 8; ++i) {
        // The first strike is at full level and later ones shrink with i; for i = 7 the factor is
        // 1 - 0.56 = 0.44 before it meets the random part.
        double a = (i == 0 ? 1.0 : r.range(0.4, 0.85)) * (1.0 - 0.08 * i);
        mixInto(out, hit(kFx, 0.6, keys[std::size_t(r.below(3))], 0.0001), times[i] + 0.005, a);
        if (i % 3 == 0) mixInto(out, hit(kFx, 0.7, ring, 0.0001), times[i] + 0.008, 0.4 * a);
    }
    dsp::reverbInPlace(out, kCellarSmall);
    // No mode here lies below 1850 Hz, so this high cutoff leaves the metal intact and strips what
    // lies under it.
    dsp::highpass(out, 1200);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.7);
    return out;
}

Signal bookPickup(Rng& r) {
    Signal out(kFx, 0.8);
    // Pages riffling past the thumb, slowing down.
    double t = 0.0, gap = 0.025;
    // Each gap is 12% longer than the one before, from 25 ms up to about 78 ms after the eleventh
    // page. The gaps add up to about 0.516 s, so the book closes near 0.546 s; more pages would
    // push that towards the end of the 0.8 s buffer.
    for (int i = 0; i < 11; ++i) {
        mixInto(out,
                level(burst(kFx, 0.05, 0.002, r.range(0.02, 0.035), r, BT::Bandpass,
                            r.range(2200, 4200), 0.8),
                      r.range(0.3, 0.5)),
                t);
        t += gap;
        gap *= 1.12;
    }
    // The book closes in the hand.
    double c = t + 0.03;
    mixInto(out, level(thud(kFx, 0.3, 150, 0.08, r), 0.6), c);
    mixInto(
        out,
        level(hit(kFx, 0.3, {{190, 0.08, 1.0}, {340, 0.06, 0.6}, {820, 0.03, 0.3}}, 0.002), 0.4),
        c);
    mixInto(out, level(burst(kFx, 0.04, 0.0005, 0.012, r, BT::Highpass, 1500, 0.7), 0.3), c);
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.08);
    dsp::normalize(out, 0.65);
    return out;
}

Signal bang(Rng& r) {
    Signal out(kFx, 2.0);
    std::vector<Mode> door = {{68, 0.4, 1.0},    {112, 0.35, 0.9},  {181, 0.25, 0.7},
                              {287, 0.18, 0.5},  {452, 0.12, 0.35}, {690, 0.09, 0.25},
                              {1040, 0.06, 0.15}};
    mixInto(out, dsp::excite(burst(kFx, 0.8, 0.0005, 0.012, r, BT::Lowpass, 2500, 0.7), door), 0.0,
            2.5);
    mixInto(out, thud(kFx, 0.6, 55, 0.3, r), 0.0, 0.9);
    mixInto(out, burst(kFx, 0.05, 0.0002, 0.008, r, BT::Highpass, 2500, 0.7), 0.0, 0.6);
    // Saturating before the room distorts just the dry blow and leaves the reverb tail alone.
    dsp::saturate(out, 1.5);
    dsp::reverbInPlace(out, {1.4, 1.0, 0.35, 0.012, 0.35, 1.0});
    dsp::highpass(out, 30);
    dsp::fadeOut(out, 0.25);
    dsp::normalize(out, 0.95);
    return out;
}

Signal slam(Rng& r) {
    Signal out(kFx, 2.4);
    Signal whoosh(kFx, 0.16);
    Biquad bp(BT::Bandpass, 300, 1.0, kFx);
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        double t = whoosh.time(i);
        // The filter is retuned every 32 samples, about 0.7 ms, which is fine enough for a smooth
        // sweep without recomputing coefficients each time. The centre rises from 300 Hz towards
        // 2500 Hz and passes 1400 Hz at 0.08 s.
        if (i % 32 == 0) bp.set(BT::Bandpass, 300 + 2200 * t / 0.16, 1.0, kFx);
        whoosh.s[i] = bp.process(r.bipolar()) * (t / 0.16);
    }
    mixInto(out, whoosh, 0.0, 0.4);
    // The whoosh grows until 0.16 s, so a blow at 0.15 s lands as it is loudest and hides its
    // abrupt end.
    const double at = 0.15;
    std::vector<Mode> door = {{74, 0.45, 1.0},   {131, 0.35, 0.8},  {209, 0.25, 0.7},
                              {333, 0.18, 0.5},  {520, 0.12, 0.35}, {815, 0.08, 0.25},
                              {1300, 0.05, 0.15}};
    mixInto(out, dsp::excite(burst(kFx, 0.8, 0.0005, 0.015, r, BT::Lowpass, 3000, 0.7), door), at,
            2.2);
    mixInto(out, thud(kFx, 0.7, 60, 0.35, r), at, 0.9);
    mixInto(out, burst(kFx, 0.05, 0.0002, 0.01, r, BT::Highpass, 2000, 0.7), at, 0.5);
    mixInto(out, metalClick(r, 1600, 0.15), at + 0.004, 0.4);
    // The clicks come 40 ms apart with gains of 0.15, 0.075, 0.05 and 0.0375, so the rattle dies
    // away.
    for (int i = 0; i < 4; ++i)  // the frame and hinges settle
        mixInto(out, metalClick(r, r.range(1800, 3200), 0.05),
                at + 0.05 + 0.04 * i + r.range(0, 0.02), 0.15 / (1 + i));
    dsp::saturate(out, 1.3);
    dsp::reverbInPlace(out, {1.9, 1.0, 0.3, 0.015, 0.42, 1.0});
    dsp::highpass(out, 30);
    dsp::fadeOut(out, 0.3);
    dsp::normalize(out, 0.95);
    return out;
}

Signal boom(Rng& r) {
    Signal out(kFx, 5.5);
    double ph = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i);
        // The pitch falls from 78 Hz towards 28 Hz; after 0.25 s it is 28 + 50 * 0.368, about 46
        // Hz. The phase is accumulated so that the slide has no jumps.
        ph += (28.0 + 50.0 * fm::exp(-t / 0.25)) / kFx;
        out.s[i] = 0.9 * fm::sinTurns(ph) * dsp::strike(t, 0.004, 3.2);
    }
    mixInto(out, burst(kFx, 1.2, 0.002, 0.5, r, BT::Lowpass, 400, 0.8), 0.0, 1.8);
    mixInto(out, burst(kFx, 0.1, 0.0005, 0.03, r, BT::Bandpass, 1200, 0.6), 0.0, 0.5);
    Signal rumble(kFx, 5.0);
    for (std::size_t i = 0; i < rumble.size(); ++i)
        rumble.s[i] = r.bipolar() * dsp::strike(rumble.time(i), 0.05, 4.0);
    dsp::lowpass(rumble, 90, 1.0);
    // The large gain makes up for how little of the noise survives the 90 Hz low-pass.
    mixInto(out, rumble, 0.0, 4.0);
    dsp::saturate(out, 1.6);
    dsp::reverbInPlace(out, {4.0, 1.6, 0.55, 0.03, 0.45, 1.0});
    // Keep this cutoff under 28 Hz, where the sine settles, or the long tail of the boom thins
    // out.
    dsp::highpass(out, 22);
    dsp::fadeOut(out, 0.8);
    dsp::normalize(out, 0.95);
    return out;
}

Signal bodyHit(Rng& r) {
    Signal out(kFx, 0.5);
    double ph = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i);
        // Drops from 95 Hz towards 50 Hz within a few hundredths of a second, so the ear takes it
        // as a punch and not as a glide.
        ph += (50.0 + 45.0 * fm::exp(-t / 0.02)) / kFx;
        out.s[i] = fm::sinTurns(ph) * dsp::strike(t, 0.002, 0.18);
    }
    mixInto(out, burst(kFx, 0.2, 0.001, 0.06, r, BT::Lowpass, 500, 0.8), 0.0, 2.0);
    mixInto(out, burst(kFx, 0.03, 0.0005, 0.01, r, BT::Bandpass, 1200, 0.9), 0.0, 0.5);
    dsp::saturate(out, 2.0);
    dsp::reverbInPlace(out, kCellarSmall);
    dsp::highpass(out, 35);
    dsp::fadeOut(out, 0.06);
    dsp::normalize(out, 0.9);
    return out;
}

Signal fall(Rng& r) {
    Signal out(kFx, 1.4);
    // Both helpers here mix straight into out and draw from r, so the order of the calls shapes
    // the sound even though each call carries its own time. The second rustle starts before the
    // head lands but is rendered after it.
    auto rustle = [&](double at, double len, double gain) {
        Signal s(kFx, len);
        dsp::Wobble w(r, 25.0, len + 0.1);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = s.time(i);
            s.s[i] = r.bipolar() * fm::sinTurns(0.5 * t / len) * (0.5 + 0.5 * w.at(t));
        }
        dsp::bandpass(s, 1800, 0.6);
        mixInto(out, s, at, gain);
    };
    rustle(0.0, 0.35, 0.2);
    std::vector<Mode> floor = {{95, 0.15, 1.0}, {180, 0.1, 0.6}, {320, 0.07, 0.35}};
    // One gain drives both layers, with the floor's ring at half the thud's, so an impact can be
    // made louder without changing its character.
    auto impact = [&](double at, double hz, double gain) {
        mixInto(out, thud(kFx, 0.4, hz, 0.16, r), at, gain);
        mixInto(out, hit(kFx, 0.3, floor, 0.004), at, 0.5 * gain);
    };
    impact(0.25, 70, 0.6);  // knees
    impact(0.40, 55, 1.0);  // body
    mixInto(out, burst(kFx, 0.04, 0.0005, 0.015, r, BT::Bandpass, 1500, 0.8), 0.5,
            0.35);           // a hand slaps down
    impact(0.58, 95, 0.45);  // head
    rustle(0.45, 0.45, 0.12);
    dsp::reverbInPlace(out, kCellarRoom);
    dsp::highpass(out, 35);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.85);
    return out;
}

Signal lightOff(Rng& r) {
    Signal out(kFx, 0.7);
    // Old rotary switch: a stiff clunk.
    mixInto(out,
            level(hit(kFx, 0.15,
                      {{820, 0.05, 1.0}, {1530, 0.04, 0.7}, {2650, 0.03, 0.5}, {4100, 0.02, 0.3}},
                      0.0003),
                  0.7),
            0.01);
    mixInto(out, level(thud(kFx, 0.2, 130, 0.06, r), 0.3), 0.01);
    // The bulb gives out: a fizz of crackles and the filament's tiny ring.
    Signal fizz(kFx, 0.12);
    // Every sample draws a chance, but only a hit draws a value. At 4% of about 5300 samples that
    // makes some 210 crackles, weakened over time by the decay.
    for (std::size_t i = 0; i < fizz.size(); ++i)
        if (r.chance(0.04)) fizz.s[i] = r.bipolar() * dsp::strike(fizz.time(i), 0.002, 0.08);
    dsp::highpass(fizz, 1500);
    mixInto(out, level(fizz, 0.5), 0.07);
    mixInto(out, level(burst(kFx, 0.05, 0.0003, 0.02, r, BT::Bandpass, 3000, 0.7), 0.45), 0.075);
    mixInto(out, level(hit(kFx, 0.3, {{6400, 0.18, 1.0}, {9100, 0.1, 0.4}}, 0.0001), 0.12), 0.08);
    dsp::reverbInPlace(out, kCellarRoom);
    dsp::highpass(out, 70);
    dsp::fadeOut(out, 0.08);
    dsp::normalize(out, 0.75);
    return out;
}

// len sets both the buffer and the hits in it. The top mode is 4.1 * hz, so hz has to stay below
// about 5370 for it to remain under half of the 44100 Hz rate; the highest caller, 2900, gives
// 11890.
Signal uiClick(Rng& r, double hz, double body, double len, double peak) {
    Signal out(kFx, len);
    mixInto(out,
            hit(kFx, len, {{hz, 0.03, 1.0}, {hz * 2.4, 0.02, 0.4}, {hz * 4.1, 0.012, 0.2}}, 0.0003),
            0.002, 1.0);
    mixInto(out, hit(kFx, len, {{body, 0.04, 1.0}}, 0.001), 0.002, 0.6);
    mixInto(out, burst(kFx, 0.01, 0.0002, 0.004, r, BT::Highpass, 3000, 0.7), 0.002, 0.15);
    dsp::reverbInPlace(out, {0.25, 0.3, 0.5, 0.002, 0.08, 1.0});
    dsp::fadeOut(out, 0.01);
    dsp::normalize(out, peak);
    return out;
}

}  // namespace

// Stores the functions without running them; sound is made when make is called with a generator.
// No entry sets loop, so all of them keep the default of false.
void addFoley(std::vector<SoundRecipe>& out) {
    // The four numbered variants of a step share one function, so they differ only through the
    // generator each is given.
    for (int i = 1; i <= 4; ++i) {
        std::string n = std::to_string(i);
        out.push_back({"step_concrete_" + n, stepConcrete});
        out.push_back({"step_wood_" + n, stepWood});
        out.push_back({"step_grass_" + n, stepGrass});
    }
    out.push_back({"door_creak_open", doorCreakOpen});
    out.push_back({"door_close", doorClose});
    out.push_back({"cellar_door_open", cellarDoorOpen});
    out.push_back({"prison_door_open", prisonDoorOpen});
    out.push_back({"steel_door_open", steelDoorOpen});
    out.push_back({"unlock_key", unlockKey});
    out.push_back({"door_locked_rattle", doorLockedRattle});
    out.push_back({"wardrobe_open", wardrobeOpen});
    out.push_back({"gate_rattle", gateRattle});
    out.push_back({"key_pickup", keyPickup});
    out.push_back({"book_pickup", bookPickup});
    out.push_back({"bang", bang});
    out.push_back({"slam", slam});
    out.push_back({"boom", boom});
    out.push_back({"hit", bodyHit});
    out.push_back({"fall", fall});
    out.push_back({"light_off", lightOff});
    // uiClick takes more than a generator, so small lambdas bind its settings. Hover gets half the
    // peak and the shortest length, and back sits lower in pitch than click.
    out.push_back({"menu_click", [](Rng& r) { return uiClick(r, 1500, 420, 0.09, 0.45); }});
    out.push_back({"menu_back", [](Rng& r) { return uiClick(r, 780, 220, 0.11, 0.45); }});
    out.push_back({"menu_hover", [](Rng& r) { return uiClick(r, 2900, 900, 0.04, 0.22); }});
}

}  // namespace assetgen::recipes
