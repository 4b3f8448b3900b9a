// The silent output of headless runs. It keeps each voice's place in its clip from game time
// and pitch, so that code waiting for a sound to end behaves as it would with a device.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// Absorbs the rounding of summed frame times (sixty frames of 1/60 s make one second).
constexpr double kEndTolerance = 1e-6;

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }

    Voice start(const AudioClipRef& clip, const VoiceSettings& s, double offset,
                bool paused) override {
        if (!clip || clip->frames() == 0) return 0;
        const Voice id = ++last_;
        VoiceState& v = voices_[id];
        v.clip = clip;
        v.settings = s;
        v.paused = paused;
        v.at = 0;
        place(v, offset);
        return id;
    }

    void configure(Voice id, const VoiceSettings& s) override {
        if (auto* v = find(id)) v->settings = s;
    }
    void setPaused(Voice id, bool paused) override {
        if (auto* v = find(id)) v->paused = paused;
    }
    void stop(Voice id) override { voices_.erase(id); }
    bool finished(Voice id) const override {
        const VoiceState* v = find(id);
        return !v || v->ended;
    }
    double position(Voice id) const override {
        const VoiceState* v = find(id);
        return v ? v->at : 0.0;
    }
    void seek(Voice id, double seconds) override {
        if (auto* v = find(id)) {
            v->ended = false;
            v->at = 0;
            place(*v, seconds);
        }
    }

    void setListener(const Vec3&, const Vec3&, const Vec3&) override {}
    void setMasterGain(float) override {}

    void update(double dt) override {
        if (dt <= 0) return;
        for (auto& [id, v] : voices_)
            if (!v.paused && !v.ended) place(v, v.at + dt * v.settings.pitch);
    }

  private:
    struct VoiceState {
        AudioClipRef clip;
        VoiceSettings settings;
        double at = 0;
        bool paused = false;
        bool ended = false;
    };

    // Moves to `t` seconds: loops wrap round, a single play stops at its end.
    static void place(VoiceState& v, double t) {
        const double length = v.clip->length();
        t = std::max(t, 0.0);
        if (v.settings.loop) {
            v.at = std::fmod(t + kEndTolerance, length) - kEndTolerance;
            if (v.at < 0) v.at = 0;
        } else if (t + kEndTolerance >= length) {
            v.at = length;
            v.ended = true;
        } else {
            v.at = t;
        }
    }

    VoiceState* find(Voice id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const VoiceState* find(Voice id) const {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<Voice, VoiceState> voices_;
    Voice last_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
