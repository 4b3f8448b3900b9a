// Sounds of the family vault: guttering candles, wind moaning down the well shaft, a music box
// left in the nursery, whispers in the niches, and the crypt gate's winch and chain.
#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using BT = dsp::Biquad::Type;

// A bed of soft flame flutter with the odd wick crackle.
Signal vaultCandles(Rng& r) {
    const double L = 8.0;
    Signal out(kFx, L + 1.0);
    const std::size_t n = out.index(L);
    dsp::Wobble flutter(r, 3.0, 0.0, L);
    dsp::Biquad body(BT::Bandpass, 180, 0.8, kFx);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        const double src = i < n ? r.bipolar() : 0.0;
        out.s[i] = body.process(src) * (0.5 + 0.5 * flutter.at(t));
    }
    for (int k = 0; k < 14; ++k) {
        const double at = r.range(0.1, L - 0.2);
        Signal c = burst(kFx, 0.05, 0.0005, 0.012, r, BT::Highpass, 2500, 0.7);
        dsp::mixInto(out, c, at, r.range(0.15, 0.4));
    }
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.35);
    return out;
}

// Low hollow wind in a stone throat: a resonance that slides and moans with the gusts.
Signal shaftWind(Rng& r) {
    const double L = 14.0;
    Signal out(kLong, L + 3.0);
    const std::size_t n = out.index(L);
    dsp::Wobble gust(r, 0.35, 0.0, L), moan(r, 0.25, 0.0, L);
    dsp::Pink pink;
    dsp::Biquad bed(BT::Lowpass, 320, 0.7, kLong), throat, over;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = out.time(i);
        if (i % 32 == 0) {
            const double f = 130.0 + 60.0 * moan.at(t);
            throat.set(BT::Bandpass, f, 18.0, kLong);
            over.set(BT::Bandpass, f * 2.7, 22.0, kLong);
        }
        const double src = i < n ? r.bipolar() : 0.0;
        const double g = 0.5 + 0.5 * gust.at(t);
        const double p = pink.next(src);
        out.s[i] = 0.9 * bed.process(p) * (0.3 + 0.7 * g) +
                   g * g * (3.0 * throat.process(src) + 1.2 * over.process(src));
    }
    dsp::reverbInPlace(out, {2.5, 1.3, 0.6, 0.03, 0.35, 1.0});
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.6);
    return out;
}

// A wind-up comb playing a small minor lullaby, a little out of tune, with a tired tempo.
Signal musicBox(Rng& r) {
    const double beat = 0.42;
    // Notes as semitones above A4 (0); -99 is a rest.
    const int tune[] = {3, 7, 10, 7, 3, 2, -2, 2, 3, -99, 0, 3, 7, 5, 3, 2, 0, -99, -99, -99};
    const int notes = int(sizeof(tune) / sizeof(tune[0]));
    const double L = beat * notes;
    Signal out(kFx, L + 2.0);
    for (int k = 0; k < notes; ++k) {
        if (tune[k] == -99) continue;
        const double hz = 880.0 * fm::pow(2.0, (tune[k] + r.range(-0.12, 0.12)) / 12.0);
        // A tine: bright fundamental, a stiff-bar overtone and a short pluck click.
        std::vector<dsp::Mode> modes = {
            {hz, 1.6, 1.0}, {hz * 2.76, 0.5, 0.25}, {hz * 5.4, 0.15, 0.1}};
        Signal tine = hit(kFx, 2.0, modes, 0.0004);
        dsp::mixInto(out, level(tine, 0.5), k * beat + r.range(0.0, 0.012));
    }
    dsp::reverbInPlace(out, {1.2, 0.6, 0.4, 0.01, 0.25, 1.0});
    dsp::foldLoop(out, out.index(L));
    dsp::removeDc(out);
    dsp::normalize(out, 0.5);
    return out;
}

// Several breathy voices murmuring from the niches, none of them quite in the room.
Signal vaultWhispers(Rng& r) {
    const double L = 12.0;
    Signal out(kLong, L + 2.0);
    const std::size_t n = out.index(L);
    for (int voice = 0; voice < 3; ++voice) {
        dsp::Biquad f1, f2, hiss(BT::Highpass, 3500, 0.7, kLong);
        dsp::Wobble vowel(r, 4.0, 0.0, L), phrase(r, 0.5, 0.0, L);
        const double rate = r.range(4.0, 6.0);  // syllables a second
        const double base = r.range(0.85, 1.15);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = out.time(i);
            if (i % 32 == 0) {
                const double w = vowel.at(t);
                f1.set(BT::Bandpass, base * (600.0 + 250.0 * w), 6.0, kLong);
                f2.set(BT::Bandpass, base * (1900.0 - 500.0 * w), 8.0, kLong);
            }
            const double src = i < n ? r.bipolar() : 0.0;
            const double syl = 0.5 + 0.5 * fm::sinTurns(t * rate + voice * 0.31);
            const double speaking = fm::smoothstep(0.0, 0.5, phrase.at(t));
            out.s[i] += speaking * syl * syl *
                        (2.0 * f1.process(src) + 1.5 * f2.process(src) + 0.4 * hiss.process(src));
        }
    }
    dsp::reverbInPlace(out, {1.8, 1.1, 0.5, 0.03, 0.45, 0.8});
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.45);
    return out;
}

// The crypt gate rising: a ratchet winding, chain links running over iron, a heavy stop.
Signal chainWinch(Rng& r) {
    Signal out(kFx, 4.5);
    double t = 0.05;
    for (int k = 0; t < 3.0; ++k) {
        const std::vector<dsp::Mode> pawl = {{r.range(1900, 2300), 0.06, 1.0},
                                             {r.range(3500, 4200), 0.04, 0.5}};
        dsp::mixInto(out, level(hit(kFx, 0.15, pawl, 0.0003), 0.5), t);
        const std::vector<dsp::Mode> link = {{r.range(900, 1400), 0.12, 1.0},
                                             {r.range(2600, 3300), 0.08, 0.6}};
        dsp::mixInto(out, level(hit(kFx, 0.2, link, 0.0005), 0.35), t + r.range(0.03, 0.07));
        t += 0.11 + 0.03 * (k % 3);
    }
    dsp::mixInto(out, level(thud(kFx, 1.4, 55.0, 1.0, r), 0.9), 3.1);
    const std::vector<dsp::Mode> clang = {{310, 1.2, 1.0}, {745, 0.8, 0.6}, {1330, 0.5, 0.4}};
    dsp::mixInto(out, level(hit(kFx, 1.4, clang, 0.002), 0.6), 3.1);
    dsp::reverbInPlace(out, {1.6, 1.0, 0.45, 0.02, 0.3, 1.0});
    dsp::removeDc(out);
    dsp::normalize(out, 0.85);
    return out;
}

}  // namespace

void addVaultSounds(std::vector<SoundRecipe>& out) {
    out.push_back({"vault_candles", vaultCandles, true});
    out.push_back({"shaft_wind", shaftWind, true});
    out.push_back({"nursery_music_box", musicBox, true});
    out.push_back({"vault_whispers", vaultWhispers, true});
    out.push_back({"chain_winch", chainWinch});
}

}  // namespace assetgen::recipes
