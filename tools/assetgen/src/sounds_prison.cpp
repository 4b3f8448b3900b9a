// Sounds of the prison block: water, chains, iron doors, pipes and the guard room's radio.
#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using BT = dsp::Biquad::Type;

// A long tiled hall full of water: slow, dark tail.
const dsp::RoomParams kWetHall{2.4, 1.3, 0.55, 0.02, 0.45, 1.0};
const dsp::RoomParams kIronRoom{1.2, 0.9, 0.3, 0.008, 0.3, 1.0};

double loopHz(double hz, double loop) {
    return std::floor(hz * loop + 0.5) / loop;
}

// One drop into a puddle: a short rising blip over a tiny splash.
Signal drop(int rate, double hz, Rng& r) {
    Signal d(rate, 0.14);
    double ph = 0.0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        double t = d.time(i);
        ph += hz * (1.0 + 1.1 * fm::smoothstep(0.0, 0.025, t)) / rate;
        d.s[i] = fm::sinTurns(ph) * dsp::strike(t, 0.0008, 0.05);
    }
    mixInto(d, level(burst(rate, 0.04, 0.0005, 0.015, r, BT::Highpass, 2500, 0.7), 0.15), 0.0);
    return d;
}

// Water dripping somewhere close, for an emitter placed in the room: a loop.
Signal waterDrip(Rng& r) {
    const double L = 6.0;
    Signal out(kFx, L + 3.0);
    std::size_t n = out.index(L);
    for (double t = 0.3; t < L - 0.2; t += r.range(0.7, 1.3))
        mixInto(out, drop(kFx, r.range(900, 1500), r), t, r.range(0.5, 1.0));
    dsp::reverbInPlace(out, kWetHall);
    dsp::highpass(out, 200);
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.6);
    return out;
}

// The block's bed: mains hum through old wiring, a far pump, drips and now and then iron.
Signal ambiencePrison(Rng& r) {
    const double L = 24.0;
    Signal out(kLong, L + 5.0);
    std::size_t n = out.index(L);
    dsp::Pink pink;
    dsp::Biquad lp(BT::Lowpass, 180, 0.8, kLong);
    const double hum = loopHz(50.0, L), pump = loopHz(0.5, L);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i);
        bool in = i < n;
        double p = lp.process(pink.next(in ? r.bipolar() : 0.0));
        double h = in ? 0.02 * fm::sinTurns(hum * t) + 0.012 * fm::sinTurns(2 * hum * t) +
                            0.008 * fm::sinTurns(3 * hum * t)
                      : 0.0;
        // The pump's swell is periodic, so it shapes the folded tail as it shapes the start.
        double beat = 0.5 + 0.5 * fm::sinTurns(pump * t);
        out.s[i] = 0.35 * p * (0.7 + 0.3 * beat) + h;
    }
    Signal events(kLong, L + 5.0);
    for (double t = 0.5; t < L - 0.3; t += r.range(1.6, 3.4))
        mixInto(events, drop(kLong, r.range(800, 1400), r), t, r.range(0.1, 0.25));
    // A door far down the block, and a chain settling.
    for (double at : {7.5, 18.2}) {
        Signal clank = hit(kLong, 1.2, dsp::barModes(r.range(180, 260), 1.0, 0.5, r), 0.0008);
        dsp::lowpass(clank, 900);
        mixInto(events, level(clank, 0.2), at);
    }
    dsp::reverbInPlace(events, kWetHall);
    for (std::size_t i = 0; i < out.size(); ++i) out.s[i] += events.s[i];
    dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, 0.55);
    return out;
}

// A length of chain shaken: a quick run of small bright links.
Signal chainsRattle(Rng& r) {
    Signal out(kFx, 2.2);
    double t = 0.02;
    while (t < 1.5) {
        double a = fm::smoothstep(0.0, 0.15, t) * (1.0 - fm::smoothstep(1.0, 1.5, t));
        Signal link = hit(kFx, 0.25, dsp::barModes(r.range(1800, 3200), 0.18, 0.9, r), 0.0002);
        mixInto(out, link, t, a * r.range(0.3, 1.0));
        t += r.range(0.015, 0.07);
    }
    mixInto(out, level(thud(kFx, 0.3, 110, 0.1, r), 0.25), 1.45);
    dsp::reverbInPlace(out, kIronRoom);
    dsp::highpass(out, 120);
    dsp::fadeOut(out, 0.15);
    dsp::normalize(out, 0.8);
    return out;
}

// An iron cell door swung shut hard: the slam, the bolt dropping, the ring of the frame.
Signal metalDoorSlam(Rng& r) {
    Signal out(kFx, 3.0);
    mixInto(out, level(thud(kFx, 0.6, 70, 0.3, r), 0.8), 0.0);
    Signal ring = hit(kFx, 2.5, dsp::barModes(140, 2.0, 0.6, r), 0.0015);
    mixInto(out, level(ring, 0.6), 0.0);
    Signal bolt = hit(kFx, 0.5, dsp::barModes(900, 0.3, 0.8, r), 0.0003);
    mixInto(out, level(bolt, 0.45), 0.32);
    dsp::reverbInPlace(out, kWetHall);
    dsp::highpass(out, 40);
    dsp::fadeOut(out, 0.3);
    dsp::normalize(out, 0.95);
    return out;
}

// Something strikes the pipes: a hollow knock that runs along them.
Signal pipeKnock(Rng& r) {
    Signal out(kFx, 2.4);
    for (int k = 0; k < 3; ++k) {
        Signal knock = hit(kFx, 1.6, dsp::barModes(r.range(95, 125), 1.4, 0.55, r), 0.001);
        mixInto(out, level(knock, 0.9 - 0.25 * k), 0.18 * k);
    }
    mixInto(out, level(thud(kFx, 0.4, 80, 0.15, r), 0.5), 0.0);
    dsp::reverbInPlace(out, kWetHall);
    dsp::highpass(out, 45);
    dsp::fadeOut(out, 0.3);
    dsp::normalize(out, 0.9);
    return out;
}

// An old valve radio: band-limited hiss and a faint two-note tune that wavers in and out.
Signal radioNoise(Rng& r, double seconds, bool loop, double clickAt) {
    Signal out(kFx, seconds + (loop ? 2.0 : 0.5));
    std::size_t n = out.index(seconds);
    dsp::Wobble fade(r, 0.8, seconds + 2.0, loop ? seconds : 0.0);
    const double a = loop ? loopHz(392.0, seconds) : 392.0,
                 b = loop ? loopHz(330.0, seconds) : 330.0;
    const double beat = loop ? loopHz(0.75, seconds) : 0.75;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = out.time(i);
        bool in = !loop || i < n;
        if (!in || t < clickAt) continue;
        double tone = fm::sinTurns(beat * t) > 0 ? fm::sinTurns(a * t) : fm::sinTurns(b * t);
        double w = 0.5 + 0.5 * fade.at(t);
        out.s[i] = 0.5 * r.bipolar() * (1.0 - 0.6 * w) + 0.35 * tone * w;
    }
    dsp::bandpass(out, 1400, 0.6);
    dsp::saturate(out, 2.0);
    if (clickAt > 0)
        mixInto(out, level(hit(kFx, 0.1, {{2400, 0.03, 1.0}, {5100, 0.02, 0.4}}, 0.0002), 0.6),
                clickAt);
    if (loop) dsp::foldLoop(out, n);
    dsp::removeDc(out);
    dsp::normalize(out, loop ? 0.45 : 0.85);
    return out;
}

}  // namespace

void addPrisonSounds(std::vector<SoundRecipe>& out) {
    out.push_back({"water_drip", waterDrip, true});
    out.push_back({"ambience_prison", ambiencePrison, true});
    out.push_back({"chains_rattle", chainsRattle});
    out.push_back({"metal_door_slam", metalDoorSlam});
    out.push_back({"pipe_knock", pipeKnock});
    out.push_back({"radio_hum", [](Rng& r) { return radioNoise(r, 8.0, true, 0.0); }, true});
    out.push_back({"radio_on", [](Rng& r) { return radioNoise(r, 2.5, false, 0.05); }});
}

}  // namespace assetgen::recipes
