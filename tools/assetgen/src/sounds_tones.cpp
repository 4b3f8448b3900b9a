// Drones, body sounds, stings, endings, electrical noise and ambience beds.
#include "instruments.h"
#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using BT = dsp::Biquad::Type;

// Frequency rounded so that it completes a whole number of cycles in `loop` seconds.
double loopHz(double hz, double loop) {
    // The result lies on a grid of 1/loop Hz. Over 8 s, 55.15 Hz is 441.2 cycles, which becomes
    // 441, or 55.125 Hz.
    return std::floor(hz * loop + 0.5) / loop;
}

Signal tensionDrone(Rng& r) {
    const double L = 8.0;
    Signal out(kFx, L + 4.0);
    std::size_t n = out.index(L);
    dsp::SawOsc a, b, c;
    dsp::Biquad lp, lp2(BT::Lowpass, 320, 0.8, kFx), air;
    dsp::Pink pink;
    // After rounding, the two low saws sit at 55 and 55.125 Hz, so they beat exactly once per 8 s
    // loop. The third lands on 77.75 Hz, about a tritone above.
    const double fa = loopHz(55.0, L), fb = loopHz(55.15, L), fc = loopHz(77.78, L);
    const double hi[3] = {loopHz(880.0, L), loopHz(932.33, L), loopHz(1318.5, L)};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i), u = t / L;  // u: turns of the loop, so every LFO repeats with it
        // Filter settings are refreshed every 32 samples, since recomputing them each time is
        // costly and the sweeps are slow. The check also passes at sample 0, which matters because
        // lp and air are built without settings.
        if (i % 32 == 0) {
            lp.set(BT::Lowpass, 170.0 + 140.0 * (0.5 + 0.5 * fm::sinTurns(u)), 2.5, kFx);
            air.set(BT::Bandpass, 380.0 + 160.0 * fm::sinTurns(2.0 * u + 0.3), 1.2, kFx);
        }
        // Sources exist only inside the loop; filters and reverb ring on past it and are folded.
        bool in = i < n;
        double low = in ? 0.5 * (a.next(fa, kFx) + b.next(fb, kFx)) : 0.0;
        double trit = in ? c.next(fc, kFx) * (0.3 + 0.25 * fm::sinTurns(2.0 * u + 0.6)) : 0.0;
        double direct = 0.0;
        if (in) {
            direct = 0.3 * 0.5 * fm::sinTurns(loopHz(27.5, L) * t);
            // The three high partials swell 1, 2 and 3 times per loop. Whole counts keep each one
            // continuous at the loop point.
            for (int k = 0; k < 3; ++k)
                direct += 0.012 * fm::sinTurns(hi[k] * t) *
                          (0.5 + 0.5 * fm::sinTurns(u * (k + 1) + 0.2 * k));
        }
        double noise = pink.next(in ? r.bipolar() : 0.0);
        out.s[i] = 0.9 * lp.process(low) + 0.35 * lp2.process(trit) + direct +
                   0.6 * air.process(noise) * (0.6 + 0.4 * fm::sinTurns(3.0 * u));
    }
    // Reverb must come before the fold so its tail wraps onto the start. The level is set last
    // because folding adds energy and changes the peak.
    dsp::reverbInPlace(out, {2.5, 1.2, 0.5, 0.02, 0.3, 1.0});
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.7);
    return out;
}

Signal heartbeat(Rng& r) {
    Signal out(kFx, 0.8);
    // Each beat is built in its own 0.4 s buffer. The second starts at 0.27 s and ends at 0.67 s,
    // inside the 0.8 s output.
    auto beat = [&](double at, double hz, double gain, double t60) {
        Signal s(kFx, 0.4);
        double ph = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = s.time(i);
            // The pitch starts 35 percent high and settles with a 30 ms time constant, so the
            // first beat falls from about 70 Hz to 52 Hz. Phase is accumulated so this drop stays
            // smooth.
            ph += hz * (1.0 + 0.35 * fm::exp(-t / 0.03)) / kFx;
            s.s[i] = (fm::sinTurns(ph) + 0.3 * fm::sinTurns(2.0 * ph)) * dsp::strike(t, 0.012, t60);
        }
        mixInto(s, burst(kFx, 0.15, 0.006, t60 * 0.5, r, BT::Lowpass, 120, 0.8), 0.0, 1.2);
        mixInto(out, s, at, gain);
    };
    beat(0.0, 52.0, 1.0, 0.2);    // lub
    beat(0.27, 64.0, 0.7, 0.16);  // dub
    dsp::lowpass(out, 260, 0.8);
    dsp::highpass(out, 25);
    dsp::saturate(out, 1.5);
    dsp::fadeOut(out, 0.1);
    dsp::normalize(out, 0.9);
    return out;
}

Signal sightingNear(Rng& r) {
    Signal out(kFx, 2.3);
    // A sforzando cluster: everything bows at once, hard, then is choked off.
    auto stab = [](double t) {
        // A 6 ms attack, a quick fall towards 35 percent, then a fade from 0.5 s to silence at 1.3
        // s, before the 1.4 s notes run out.
        return fm::smoothstep(0.0, 0.006, t) * (0.35 + 0.65 * fm::exp(-t / 0.08)) *
               (1.0 - fm::smoothstep(0.5, 1.3, t));
    };
    // Semitone pairs (74 and 75, 79 and 80, 85 and 86) supply the harshness, over a tritone in the
    // bass. Notes below 60 are played louder and with a lower cutoff.
    const double cluster[] = {50, 56, 74, 75, 79, 80, 85, 86};
    for (double m : cluster)
        inst::bowed(out, 0.0, 1.4, m, m < 60 ? 0.5 : 0.28, stab, m < 60 ? 2500 : 9000, r, 0.006);
    // Two screeching re-bows high up, sliding.
    for (int k = 0; k < 2; ++k) {
        double at = 0.14 + 0.13 * k;
        inst::bowed(
            out, at, 0.5, 92 + k, 0.2,
            [](double t) { return fm::smoothstep(0.0, 0.004, t) * fm::exp(-t / 0.07); }, 10000, r,
            0.02);
    }
    mixInto(out, thud(kFx, 0.5, 48, 0.3, r), 0.0, 0.8);
    mixInto(out, burst(kFx, 0.08, 0.0003, 0.03, r, BT::Highpass, 3000, 0.7), 0.0, 0.3);
    // Saturation comes before the reverb, so the hits are driven together while the room tail is
    // left undistorted.
    dsp::saturate(out, 1.8);
    dsp::reverbInPlace(out, {2.2, 1.2, 0.35, 0.015, 0.4, 1.0});
    dsp::highpass(out, 30);
    // The fade brings the end to zero, because the fixed buffer would otherwise cut off whatever
    // reverb is still sounding.
    dsp::fadeOut(out, 0.3);
    dsp::normalize(out, 0.92);
    return out;
}

Signal sightingFar(Rng& r) {
    Signal out(kFx, 3.3);
    auto swell = [](double t) {
        // Silent again at 2.9 s, inside the 3 s notes. The sub tone below uses the same curve, so
        // both rise and fall as one.
        return fm::smoothstep(0.0, 1.5, t) * (1.0 - fm::smoothstep(1.7, 2.9, t));
    };
    const double cluster[] = {57, 58, 64, 65, 71};
    for (double m : cluster) inst::bowed(out, 0.0, 3.0, m, 0.22, swell, 1400, r, 0.005);
    Signal sub(kFx, 3.0);
    for (std::size_t i = 0; i < sub.size(); ++i)
        sub.s[i] = fm::sinTurns(36.7 * sub.time(i)) * swell(sub.time(i));
    mixInto(out, sub, 0.0, 0.25);
    // The highs are removed before the reverb, so the room is excited only by the dulled sound.
    // With the lower final peak of 0.6, against 0.92 for the near version, this reads as distance.
    dsp::lowpass(out, 2200);
    dsp::reverbInPlace(out, {2.8, 1.4, 0.5, 0.04, 0.6, 0.6});
    dsp::highpass(out, 30);
    dsp::fadeOut(out, 0.3);
    dsp::normalize(out, 0.6);
    return out;
}

Signal endCue(Rng& r) {
    Signal out(kFx, 5.0);
    // Gm9, then D with a suspended fourth that falls to the minor third.
    inst::pad(out, 0.0, 1.4, {43, 50, 58, 65, 69}, 0.5, 1600, 0.9, 0.5, r);
    // Each pad starts where the previous length ends: 0 plus 1.4, then 1.4 plus 0.9 gives 2.3. The
    // 55 here drops to 53 in the next chord, and the piano doubles that step an octave up with 67
    // and 65.
    inst::pad(out, 1.4, 0.9, {38, 45, 50, 55, 57}, 0.5, 1500, 0.3, 0.4, r);
    inst::pad(out, 2.3, 1.2, {38, 45, 50, 53, 57, 64}, 0.55, 1300, 0.3, 1.3, r);
    inst::piano(out, 0.05, 69, 0.45, 1.3, r);
    inst::piano(out, 1.4, 67, 0.4, 0.9, r);
    inst::piano(out, 2.3, 65, 0.45, 2.0, r);
    inst::piano(out, 2.3, 38, 0.35, 2.0, r);
    dsp::reverbInPlace(out, {2.6, 1.3, 0.45, 0.02, 0.45, 1.0});
    dsp::highpass(out, 30);
    dsp::fadeOut(out, 0.6);
    dsp::normalize(out, 0.75);
    return out;
}

Signal winJingle(Rng& r) {
    Signal out(kFx, 2.4);
    const double arp[] = {62, 66, 69, 74};
    // A rising D major chord, sounded an octave above the table, with onsets at 0.02, 0.15, 0.28
    // and 0.41 s. The closing chord waits until 0.62 s, a little longer than the 0.13 s step, so
    // it lands with weight.
    for (int i = 0; i < 4; ++i) inst::musicBox(out, 0.02 + 0.13 * i, arp[i] + 12, 0.6, r);
    for (double m : {74.0, 78.0, 81.0}) inst::musicBox(out, 0.62, m + 12, 0.35, r);
    inst::bell(out, 0.62, 74, 0.15, 2.0, r);
    inst::pad(out, 0.55, 0.6, {50, 57, 62, 66}, 0.3, 2000, 0.15, 1.0, r);
    dsp::reverbInPlace(out, {1.8, 1.1, 0.4, 0.015, 0.35, 1.0});
    dsp::highpass(out, 60);
    dsp::fadeOut(out, 0.4);
    dsp::normalize(out, 0.7);
    return out;
}

Signal deathSting(Rng& r) {
    Signal out(kFx, 3.4);
    // Brass-like low cluster that sags in pitch as it dies.
    for (double m : {36.0, 37.0, 43.0, 54.0}) {
        Signal s(kFx, 2.8);
        dsp::SawOsc o[2];
        dsp::Biquad lp;
        double f = fm::midiHz(m);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = s.time(i);
            // The cutoff falls from 3600 Hz towards 400 Hz and is near 1580 Hz after 0.35 s.
            // Sample 0 passes the check, so the filter is set before its first use.
            if (i % 32 == 0) lp.set(BT::Lowpass, 400.0 + 3200.0 * fm::exp(-t / 0.35), 1.5, kFx);
            // The sag reaches 1.5 semitones, a factor of about 0.917. Both saws are scaled by it,
            // so their 0.6 percent detune stays constant all the way down.
            double sag = fm::exp2(-1.5 * fm::smoothstep(0.3, 2.6, t) / 12.0);
            double x = o[0].next(f * sag, kFx) + o[1].next(f * sag * 1.006, kFx);
            s.s[i] =
                lp.process(x) * fm::smoothstep(0.0, 0.01, t) * (1.0 - fm::smoothstep(1.4, 2.8, t));
        }
        mixInto(out, s, 0.0, 0.35);
    }
    inst::bowed(
        out, 0.0, 1.6, 95, 0.18,
        [](double t) { return fm::smoothstep(0.0, 0.01, t) * fm::exp(-t / 0.4); }, 11000, r, 0.03);
    mixInto(out, burst(kFx, 1.5, 0.001, 1.0, r, BT::Bandpass, 900, 0.5), 0.0, 0.7);
    mixInto(out, thud(kFx, 1.8, 38, 1.4, r), 0.0, 1.0);
    // Driving the finished mix, rather than each layer, makes the cluster notes distort against
    // one another. This is by far the strongest drive in the group.
    dsp::saturate(out, 4.0);
    dsp::reverbInPlace(out, {2.5, 1.3, 0.4, 0.015, 0.4, 1.0});
    dsp::highpass(out, 28);
    dsp::fadeOut(out, 0.4);
    dsp::normalize(out, 0.92);
    return out;
}

Signal staticNoise(Rng& r) {
    const double L = 4.0;
    Signal out(kFx, L + 0.5);
    std::size_t n = out.index(L);
    // Picture-rate flutter (60 frames a second), fixed per frame so it repeats with the loop.
    std::vector<double> frames(std::size_t(L * 60.0));
    // One random level for each of 240 frames, 60 a second over 4 s. The frame count is whole, so
    // no frame is cut short at the loop point.
    for (double& f : frames) f = r.range(0.75, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        double t = out.time(i);
        // The modulo keeps the index in range should rounding push the last samples up to frame
        // 240.
        double fl = frames[std::size_t(t * 60.0) % frames.size()];
        double crackle = r.chance(0.0015) ? r.bipolar() * 4.0 : 0.0;
        // The 60 Hz hum needs no rounding, since it completes exactly 240 cycles in 4 s. If the
        // loop length changes, check that this still holds.
        out.s[i] = (r.bipolar() + crackle) * fl + 0.04 * fm::sinTurns(60.0 * t) +
                   0.006 * fm::sinTurns(loopHz(15734.0, L) * t);
    }
    dsp::lowpass(out, 9000, 0.7);
    dsp::highpass(out, 150);
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.55);
    return out;
}

Signal lightBuzz(Rng& r) {
    const double L = 4.0;
    Signal out(kFx, L + 0.6);
    std::size_t n = out.index(L);
    // Where the lamp falters within the loop: start, length.
    std::vector<std::pair<double, double>> stutter = {{r.range(0.6, 0.9), r.range(0.25, 0.4)},
                                                      {r.range(2.2, 2.5), r.range(0.15, 0.3)},
                                                      {r.range(3.3, 3.5), r.range(0.1, 0.2)}};
    // Chops last 25 ms, 160 to the loop. About half are nearly dark and the rest brighter than
    // normal, but they are heard only inside the stutter windows.
    std::vector<double> chops(std::size_t(L * 40.0));
    for (double& c : chops) c = r.chance(0.5) ? r.range(0.0, 0.25) : r.range(1.0, 1.4);
    for (std::size_t i = 0; i < n; ++i) {
        double t = out.time(i);
        double level = 0.55;
        bool faltering = false;
        // The latest window ends by 3.7 s and the earliest starts at 0.6 s, so the lamp is always
        // steady across the loop point. Keep that margin when changing the ranges.
        for (auto [s, len] : stutter)
            if (t >= s && t < s + len) faltering = true;
        if (faltering) level *= chops[std::size_t(t * 40.0) % chops.size()];
        double hum = std::fabs(fm::sinTurns(50.0 * t));  // rectified mains: 100 Hz buzz
        // The mean of a rectified sine, about 0.6366, is subtracted before level is applied.
        // Otherwise each chop would shift the average and thump. The plain 50 Hz part is outside
        // level, so some hum survives even when the buzz drops out.
        double x = level * (hum - 0.6366) + 0.12 * fm::sinTurns(50.0 * t);
        if (faltering && r.chance(0.004)) x += r.bipolar() * 1.5;
        out.s[i] = x;
    }
    dsp::filter(out, dsp::Biquad(BT::Peak, 1200, 1.0, kFx, 8.0));
    dsp::lowpass(out, 5000);
    dsp::reverbInPlace(out, {0.6, 0.5, 0.5, 0.003, 0.15, 1.0});
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.5);
    return out;
}

Signal ambienceCellar(Rng& r) {
    const double L = 20.0;
    Signal out(kLong, L + 5.0);
    std::size_t n = out.index(L);
    dsp::Pink pink;
    dsp::Biquad lpLow(BT::Lowpass, 140, 0.8, kLong), lpMid(BT::Lowpass, 600, 0.7, kLong);
    const double hum = loopHz(41.2, L);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i), u = t / L;
        bool in = i < n;
        double p = pink.next(in ? r.bipolar() : 0.0);
        // One pink source feeds both filters: a strong low rumble that swells once per loop, and a
        // faint steady layer reaching higher. The filters keep running past the loop on zeros so
        // their tails can be folded.
        out.s[i] = 0.4 * lpLow.process(p) * (0.8 + 0.2 * fm::sinTurns(u)) +
                   0.07 * lpMid.process(p) +
                   (in ? 0.02 * fm::sinTurns(hum * t) * (0.6 + 0.4 * fm::sinTurns(2.0 * u)) : 0.0);
    }
    // Events get their own buffer so that only they pass through the reverb, while the noise bed
    // stays dry. It must match the length of out, as the two are added sample by sample.
    Signal events(kLong, L + 5.0);
    // Drips: one leak that keeps a slow, uneven rhythm and a few strays elsewhere.
    auto drip = [&](double at, double hz, double gain) {
        Signal d(kLong, 0.12);
        double ph = 0.0;
        for (std::size_t i = 0; i < d.size(); ++i) {
            double t = d.time(i);
            // The pitch climbs from 1 to 1.9 times its start within 30 ms, for example 1200 to
            // 2280 Hz, which gives the drop its upward blip.
            ph += hz * (1.0 + 0.9 * fm::smoothstep(0.0, 0.03, t)) / kLong;
            d.s[i] = fm::sinTurns(ph) * dsp::strike(t, 0.001, 0.06);
        }
        mixInto(events, d, at, gain);
    };
    // Gaps of 2.2 to 2.9 s give seven to nine drips. Stopping 0.2 s before the end lets the last
    // 0.12 s drip finish inside the loop.
    for (double t = 0.7; t < L - 0.2; t += r.range(2.2, 2.9))
        drip(t, r.range(1150, 1300), r.range(0.18, 0.3));
    for (int k = 0; k < 7; ++k)
        drip(r.range(0.0, L - 0.2), r.range(700, 2000), r.range(0.06, 0.15));
    // Wood settling somewhere out of sight.
    for (double at : {6.3, 14.6}) {
        dsp::Wobble w(r, 5.0, 1.0);
        double len = r.range(0.5, 0.8);
        // The second function is half a sine: zero at the start, full in the middle and zero again
        // at len. These functions hold references to w and len, so the spec must be used within
        // this pass of the loop.
        dsp::FrictionSpec f{[&](double t) { return 40.0 + 60.0 * (0.5 + 0.5 * w.at(t)); },
                            [&](double t) { return t < len ? fm::sinTurns(0.5 * t / len) : 0.0; },
                            {{230, 0.08, 1.0}, {420, 0.07, 0.8}, {700, 0.05, 0.5}},
                            0.2,
                            0.4,
                            0.0};
        Signal c = dsp::friction(kLong, len + 0.2, f, r);
        dsp::lowpass(c, 1200);
        mixInto(events, level(c, 0.22), at);
    }
    // Footfalls overhead, muffled by the floor.
    for (int k = 0; k < 3; ++k)
        mixInto(events, level(thud(kLong, 0.3, 60, 0.12, r), 0.2), 10.5 + 0.62 * k);
    dsp::reverbInPlace(events, {3.0, 1.5, 0.5, 0.04, 0.7, 0.5});
    // Events join the bed before the fold, so a single fold wraps the filter and reverb tails of
    // both.
    for (std::size_t i = 0; i < out.size(); ++i) out.s[i] += events.s[i];
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.55);
    return out;
}

Signal windHowl(Rng& r) {
    const double L = 12.0;
    Signal out(kLong, L + 3.0);
    std::size_t n = out.index(L);
    dsp::Wobble gust(r, 0.6, 0.0, L), pitch(r, 0.4, 0.0, L), pitch2(r, 0.7, 0.0, L);
    dsp::Wobble whistle(r, 0.3, 0.0, L), whistleLevel(r, 0.25, 0.0, L);
    dsp::Pink pink;
    dsp::Biquad bed(BT::Lowpass, 700, 0.7, kLong), h1, h2, h3;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i);
        // Sets all three resonators at sample 0, before they are first used, then every 32
        // samples. The second follows the first at 1.52 times its centre plus a wander of its own,
        // so with the wobbles at zero they sit at 360 and about 547 Hz.
        if (i % 32 == 0) {
            double f = 360.0 + 170.0 * pitch.at(t);
            h1.set(BT::Bandpass, f, 14.0, kLong);
            h2.set(BT::Bandpass, f * 1.52 + 60.0 * pitch2.at(t), 11.0, kLong);
            h3.set(BT::Bandpass, 1150.0 + 250.0 * whistle.at(t), 30.0, kLong);
        }
        // The resonators take this raw white noise, while the bed gets the pink version. Zeros
        // past the loop let all the filters ring out for the fold.
        double src = i < n ? r.bipolar() : 0.0;
        double g = 0.55 + 0.45 * gust.at(t);
        double p = pink.next(src);
        // The howls follow the square of the gust while the bed follows it linearly and never
        // fully drops. At g = 1 both are full; at g = 0.1 the howls are at 1 percent and the bed
        // still at 46 percent. The whistle stays silent until its own level passes 0.3.
        out.s[i] = 0.7 * bed.process(p) * (0.4 + 0.6 * g) +
                   g * g * (2.2 * h1.process(src) + 1.3 * h2.process(src)) +
                   1.2 * h3.process(src) * fm::smoothstep(0.3, 0.9, whistleLevel.at(t));
    }
    dsp::reverbInPlace(out, {1.5, 1.0, 0.5, 0.02, 0.25, 1.0});
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.6);
    return out;
}

}  // namespace

// The five entries marked true are the ones that fold their tail onto the start. The others end in
// a fadeOut and leave the flag out. Keep flag and ending in step when adding a sound.
void addTones(std::vector<SoundRecipe>& out) {
    out.push_back({"tension_drone", tensionDrone, true});
    out.push_back({"heartbeat", heartbeat});
    out.push_back({"sighting_near", sightingNear});
    out.push_back({"sighting_far", sightingFar});
    out.push_back({"end_cue", endCue});
    out.push_back({"win_jingle", winJingle});
    out.push_back({"death_sting", deathSting});
    out.push_back({"static_noise", staticNoise, true});
    out.push_back({"light_buzz", lightBuzz, true});
    out.push_back({"ambience_cellar", ambienceCellar, true});
    out.push_back({"wind_howl", windHowl, true});
}

}  // namespace assetgen::recipes
