// Vorrelle's voice: scream, whisper, giggle and breath, by formant synthesis.
#include "recipes.h"
#include "sfx.h"

namespace assetgen::recipes {
namespace {

using namespace sfx;
using BT = dsp::Biquad::Type;

// One instant of the vocal tract: source levels and four formants.
struct VoiceFrame {
    // The defaults matter because a frame sets just what it needs: a frame that leaves voice at 0
    // still runs the saw at 300 Hz, but that saw adds nothing to the sound.
    double f0 = 300.0;
    double voice = 0.0;   // glottal pulses
    double breath = 0.0;  // aspiration noise through the formants
    double hiss = 0.0;    // sibilant noise, not shaped by the formants
    double hissHz = 6000.0;
    double f[4] = {800, 1400, 2800, 4000};
    double bw[4] = {120, 150, 250, 320};
    double g[4] = {1.0, 0.7, 0.4, 0.2};
};

// Formant centres in Hz, lowest first; setVowel copies them into VoiceFrame::f in the same order.
struct Vowel {
    double f1, f2, f3, f4;
};
// A girl's vocal tract is short: formants sit well above an adult's.
constexpr Vowel kAh{1050, 1650, 3300, 4500};
constexpr Vowel kEe{380, 2900, 3700, 4700};
constexpr Vowel kEh{650, 2400, 3400, 4500};
constexpr Vowel kOo{380, 950, 2700, 4200};
constexpr Vowel kUh{750, 1350, 2900, 4300};

Vowel blend(const Vowel& a, const Vowel& b, double t) {
    return {fm::mix(a.f1, b.f1, t), fm::mix(a.f2, b.f2, t), fm::mix(a.f3, b.f3, t),
            fm::mix(a.f4, b.f4, t)};
}

// Replaces centres and bandwidths but leaves the gains g alone, so callers set those themselves. A
// larger widen lowers the filter Q and blurs the vowel: at 2.2 the first bandwidth goes from 110
// to 242 Hz.
void setVowel(VoiceFrame& v, const Vowel& w, double widen = 1.0) {
    v.f[0] = w.f1;
    v.f[1] = w.f2;
    v.f[2] = w.f3;
    v.f[3] = w.f4;
    const double bw[4] = {110, 140, 220, 300};
    for (int i = 0; i < 4; ++i) v.bw[i] = bw[i] * widen;
}

// Source-filter synthesis: a saw and noise are mixed into one excitation, which runs through four
// parallel band-passes that are summed by gain. Random draws come from the caller's generator in
// sample order, so changing how many are taken here alters every sound made later from the same r.
Signal voice(double seconds, const std::function<VoiceFrame(double)>& frameAt, Rng& r,
             double jitter = 0.01, double shimmer = 0.15) {
    Signal out(kFx, seconds);
    dsp::Biquad bp[4], hissBp;
    dsp::SawOsc saw;
    VoiceFrame fr;
    double cycleJit = 0.0, cycleAmp = 1.0, lastPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The frame and filter coefficients are refreshed once per 16 samples and held in between.
        // Sample 0 triggers a refresh, so fr and the filters are set before their first use.
        if (i % 16 == 0) {
            fr = frameAt(out.time(i));
            // Q is centre over bandwidth: 1050 Hz with a 110 Hz band gives about 9.5.
            for (int k = 0; k < 4; ++k) bp[k].set(BT::Bandpass, fr.f[k], fr.f[k] / fr.bw[k], kFx);
            hissBp.set(BT::Bandpass, fr.hissHz, 1.6, kFx);
        }
        double src = -saw.next(fr.f0 * (1.0 + cycleJit), kFx);
        // The phase drops only when the saw wraps. Drawing jitter and shimmer here holds them for
        // a whole cycle, so pitch and level change from pulse to pulse rather than within one.
        if (saw.phase < lastPhase) {  // a new glottal cycle
            cycleJit = jitter * r.bipolar();
            cycleAmp = 1.0 + shimmer * r.bipolar();
        }
        lastPhase = saw.phase;
        double noise = r.bipolar();
        // With voicing on, the noise is full for the first 40% of a cycle and 0.55 after that,
        // which ties the breath to the pulses. Unvoiced frames keep it steady, or a whisper would
        // buzz at f0.
        double gate = fr.voice > 0.0 ? (saw.phase < 0.4 ? 1.0 : 0.55) : 1.0;
        double e = src * cycleAmp * fr.voice + noise * gate * fr.breath;
        double y = 0.0;
        for (int k = 0; k < 4; ++k) y += fr.g[k] * bp[k].process(e);
        y += fr.hiss * hissBp.process(r.bipolar());
        out.s[i] = y;
    }
    return out;
}

// Stacks three takes of one pitch curve, each with its own drift and noise. The buffer is 0.4 s
// longer than a take, leaving room for the delays and the reverb tail.
Signal scream(Rng& r) {
    const double len = 1.7;
    Signal out(kFx, 2.1);
    auto layer = [&](double detune, double delay, double gain, double vibPhase) {
        dsp::Wobble drift(r, 12.0, len + 0.2);
        auto frame = [&, detune, vibPhase](double t) {
            VoiceFrame v;
            // Pitch leaps from 640 to 1080 Hz in 0.16 s, creeps to 1200 Hz by 1 s, then sags from
            // 1.15 s on.
            double rise =
                640.0 + 440.0 * fm::smoothstep(0.0, 0.16, t) + 120.0 * fm::smoothstep(0.16, 1.0, t);
            double f0 = rise - 380.0 * fm::smoothstep(1.15, 1.75, t);
            // Vibrato deepens from 1.2% to 3.7% once the scream is under way; vibPhase keeps the
            // layers from swinging together.
            double vib =
                (0.012 + 0.025 * fm::smoothstep(0.2, 1.0, t)) * fm::sinTurns(6.4 * t + vibPhase);
            v.f0 = f0 * (1.0 + vib + 0.012 * drift.at(t)) * detune;
            // The envelope reaches zero exactly at len, so a layer does not end in a click.
            double env = fm::smoothstep(0.0, 0.06, t) * (1.0 - fm::smoothstep(1.35, len, t));
            v.voice = env * (0.85 + 0.15 * fm::sinTurns(2.3 * t));
            v.breath = env * 0.35;
            v.hiss = env * 0.05;
            setVowel(v, blend(kAh, kEh, fm::smoothstep(0.8, 1.6, t)), 1.6);
            v.g[0] = 1.0;
            v.g[1] = 0.9;
            v.g[2] = 0.6;
            v.g[3] = 0.35;
            return v;
        };
        mixInto(out, voice(len, frame, r, 0.012, 0.3), delay, gain);
    };
    layer(1.0, 0.0, 1.0, 0.0);
    layer(1.021, 0.035, 0.55, 0.37);  // a second, slightly sharp voice behind her
    layer(0.5, 0.01, 0.18, 0.71);     // a hollow undertone an octave down
    // Order matters: lows go before the saturation can smear them, the reverb follows so its tail
    // stays undistorted, and normalize comes last because the earlier steps change the level.
    dsp::highpass(out, 200);
    dsp::saturate(out, 2.5);
    dsp::reverbInPlace(out, {2.1, 1.1, 0.35, 0.02, 0.38, 1.0});
    dsp::fadeOut(out, 0.2);
    dsp::normalize(out, 0.9);
    return out;
}

// Whispered "I... see... you..." with a second, slightly different whisper behind it.
Signal whisper(Rng& r) {
    Signal out(kFx, 3.0);
    // voice is never set here, so the phrase is pure noise. shift scales formants and hiss
    // together, like a smaller mouth: 1.09 moves a 380 Hz formant to about 414 Hz.
    auto phrase = [&](double shift, double delay, double gain) {
        auto frame = [shift](double t) {
            VoiceFrame v;
            Vowel w = kUh;
            double breath = 0.0, hiss = 0.0;
            if (t < 0.45) {  // "ai"
                w = blend(kUh, kEe, fm::smoothstep(0.12, 0.38, t));
                breath = fm::smoothstep(0.03, 0.12, t) * (1.0 - fm::smoothstep(0.34, 0.45, t));
            } else if (t < 0.64) {  // "s"
                w = kEe;
                hiss = fm::smoothstep(0.45, 0.5, t) * (1.0 - fm::smoothstep(0.58, 0.64, t));
            } else if (t < 1.1) {  // "ee"
                w = kEe;
                breath = fm::smoothstep(0.6, 0.68, t) * (1.0 - fm::smoothstep(0.9, 1.1, t) * 0.6);
            } else if (t < 1.85) {  // "y-ou"
                w = blend(kEe, kOo, fm::smoothstep(1.1, 1.28, t));
                // Starts at 0.45, close to the 0.4 where the previous segment ends, swells to 1.0
                // by 1.2 s and is back to zero at 1.85 s.
                breath = 0.45 + 0.55 * fm::smoothstep(1.1, 1.2, t) - fm::smoothstep(1.35, 1.85, t);
            } else {  // a long breath out
                w = kUh;
                breath = 0.35 * fm::smoothstep(1.95, 2.1, t) * (1.0 - fm::smoothstep(2.2, 2.6, t));
                hiss = breath * 0.2;
            }
            setVowel(v, {w.f1 * shift, w.f2 * shift, w.f3 * shift, w.f4 * shift}, 2.2);
            v.breath = std::max(0.0, breath);
            v.hiss = hiss * 0.6 + 0.06 * v.breath;
            v.hissHz = 6200.0 * shift;
            v.g[0] = 0.6;
            v.g[1] = 1.0;
            v.g[2] = 0.7;
            v.g[3] = 0.4;
            return v;
        };
        mixInto(out, voice(2.7, frame, r), delay, gain);
    };
    phrase(1.0, 0.0, 1.0);
    phrase(1.09, 0.05, 0.45);
    dsp::highpass(out, 300);
    dsp::lowpass(out, 9000);
    dsp::reverbInPlace(out, {2.6, 1.2, 0.45, 0.03, 0.5, 1.0});
    dsp::fadeOut(out, 0.25);
    dsp::normalize(out, 0.7);
    return out;
}

// Six short syllables and a long last one are read from a table of start, length and pitch; the
// same frame function then drives both takes.
Signal laughGirl(Rng& r) {
    struct Syllable {
        double at, len, f0;
    };
    const Syllable syl[] = {{0.05, 0.10, 540},  {0.21, 0.09, 585},   {0.36, 0.09, 560},
                            {0.50, 0.085, 520}, {0.635, 0.085, 490}, {0.765, 0.09, 455},
                            {1.15, 0.42, 610}};
    auto frame = [&syl](double t) {
        VoiceFrame v;
        setVowel(v, kEe);
        v.voice = 0.0;
        for (const Syllable& s : syl) {
            double x = t - s.at;
            // Each window opens 0.04 s early and closes 0.03 s late, so neighbours among the short
            // syllables overlap. There the later "h" replaces breath and vowel, while the voice
            // and pitch of the earlier tail carry on.
            if (x < -0.04 || x > s.len + 0.03) continue;
            bool last = s.len > 0.3;
            if (x < 0.0) {  // the "h" before each "hi"
                v.breath = 0.6 * fm::smoothstep(-0.04, -0.01, x);
                setVowel(v, kEh, 1.8);
                continue;
            }
            double env = fm::smoothstep(0.0, 0.012, x) *
                         (1.0 - fm::smoothstep(s.len * 0.55, s.len + 0.03, x));
            // Short syllables fall 10%, such as 540 to 486 Hz, while the last one rises 12%, from
            // 610 to about 683 Hz.
            double glide =
                last ? 1.0 + 0.12 * fm::smoothstep(0.0, s.len, x) : 1.0 - 0.1 * x / s.len;
            double vib = last ? 0.03 * fm::sinTurns(7.0 * x) * fm::smoothstep(0.05, 0.2, x) : 0.0;
            v.f0 = s.f0 * (glide + vib);
            v.voice = env;
            v.breath = env * 0.3;
            setVowel(v, blend(kEh, kEe, fm::smoothstep(0.0, 0.05, x)));
        }
        v.g[0] = 1.0;
        v.g[1] = 0.8;
        v.g[2] = 0.45;
        v.g[3] = 0.25;
        return v;
    };
    Signal out(kFx, 2.5);
    mixInto(out, voice(1.7, frame, r, 0.008, 0.12), 0.0, 1.0);
    // Heard twice, not quite in step: nobody is quite sure where it came from.
    auto echoFrame = [&frame](double t) {
        VoiceFrame v = frame(t);
        // About a quarter of a semitone flat; the formants are untouched, so it still sounds like
        // the same girl.
        v.f0 *= 0.985;
        return v;
    };
    mixInto(out, voice(1.7, echoFrame, r, 0.008, 0.12), 0.022, 0.4);
    dsp::highpass(out, 250);
    dsp::reverbInPlace(out, {2.0, 1.1, 0.45, 0.025, 0.3, 1.0});
    dsp::fadeOut(out, 0.25);
    dsp::normalize(out, 0.8);
    return out;
}

Signal breath(Rng& r) {
    auto frame = [](double t) {
        VoiceFrame v;
        // The inhale is silent by 0.95 s and the sigh starts at 1.05 s, so the jump between vowels
        // falls in the gap.
        if (t < 0.95) {  // inhale through the mouth: higher, thinner
            double e = fm::smoothstep(0.0, 0.6, t) * (1.0 - fm::smoothstep(0.75, 0.95, t));
            setVowel(v, {520, 1850, 2900, 4200}, 3.0);
            v.breath = e * 0.7;
            v.hiss = e * 0.08;
        } else {  // a long, faintly voiced sigh
            double e = fm::smoothstep(1.05, 1.2, t) * (1.0 - fm::smoothstep(1.3, 2.05, t));
            setVowel(v, blend(kUh, kOo, fm::smoothstep(1.2, 2.0, t)), 2.6);
            v.breath = e;
            // Even this trace of voice makes voice() pulse the breath noise with f0.
            v.voice = e * 0.06;
            v.f0 = 300.0 - 40.0 * fm::smoothstep(1.1, 2.0, t);
            v.hiss = e * 0.04;
        }
        v.hissHz = 5000;
        v.g[0] = 1.0;
        v.g[1] = 0.8;
        v.g[2] = 0.5;
        v.g[3] = 0.3;
        return v;
    };
    Signal out(kFx, 2.4);
    mixInto(out, voice(2.1, frame, r, 0.02, 0.2), 0.0, 1.0);
    dsp::highpass(out, 150);
    dsp::reverbInPlace(out, {1.8, 1.0, 0.45, 0.02, 0.35, 1.0});
    dsp::fadeOut(out, 0.2);
    dsp::normalize(out, 0.6);
    return out;
}

}  // namespace

// The order here is the order in which the recipes are appended to out.
void addVoices(std::vector<SoundRecipe>& out) {
    out.push_back({"scream", scream});
    out.push_back({"whisper", whisper});
    out.push_back({"laugh_girl", laughGirl});
    out.push_back({"breath", breath});
}

}  // namespace assetgen::recipes
