// Playable voices for music and stings. Each adds one note (or chord) into a buffer.
#pragma once

#include <functional>
#include <vector>

#include "dsp.h"

namespace assetgen::inst {

using dsp::Signal;

// Comb-tine music box: clear fundamental, a quickly fading high tine partial, a click.
void musicBox(Signal& out, double at, double midi, double vel, Rng& rng);
// Struck string: inharmonic partials, two slightly detuned strings, a felt thump.
void piano(Signal& out, double at, double midi, double vel, double hold, Rng& rng);
// Church-bell partials (hum, prime, tierce, quint, nominal).
void bell(Signal& out, double at, double midi, double vel, double t60, Rng& rng);
// Detuned sawtooth chord under a low-pass, slow attack and release.
void pad(Signal& out, double at, double dur, const std::vector<double>& notes, double amp,
         double cutoff, double attack, double release, Rng& rng);
// Bowed string section: saw ensemble with vibrato and bow noise; env gives the dynamics.
void bowed(Signal& out, double at, double dur, double midi, double amp,
           const std::function<double(double)>& env, double cutoff, Rng& rng,
           double vibrato = 0.004);
// Low membrane drum.
void drum(Signal& out, double at, double hz, double amp, Rng& rng);
// Wordless "oo" choir voice.
void choir(Signal& out, double at, double dur, double midi, double amp, double attack,
           double release, Rng& rng);

}  // namespace assetgen::inst
