#pragma once
// What the audio module asks of a sound output. A voice is one sounding copy of a clip; the
// module owns the bookkeeping (which emitter a voice belongs to, pauses, placement) and the
// back end only makes the sound, or, for the null back end, keeps its time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

struct VoiceSettings {
    float gain = 1;  // before the global volume
    float pitch = 1;
    bool loop = false;
    // Positional voices are heard from `position` in the world, fading with distance between
    // minDistance and maxDistance (inverse distance, clamped); flat ones play as they are.
    bool positional = false;
    Vec3 position{0};
    float minDistance = 1, maxDistance = 500;
};

class AudioBackend {
  public:
    using Voice = std::uint32_t;  // 0 is no voice

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts `clip` at `offset` seconds; a voice started paused stays silent, at that offset,
    // until resumed. 0 when it cannot be started (no free voice, an output error).
    virtual Voice start(const AudioClipRef& clip, const VoiceSettings& settings, double offset,
                        bool paused) = 0;
    virtual void configure(Voice v, const VoiceSettings& settings) = 0;
    virtual void setPaused(Voice v, bool paused) = 0;
    // Silences the voice and frees it; its handle is then unknown.
    virtual void stop(Voice v) = 0;
    // A voice that is not looping has played to its end.
    virtual bool finished(Voice v) const = 0;
    // Seconds into the clip.
    virtual double position(Voice v) const = 0;
    virtual void seek(Voice v, double seconds) = 0;

    virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    virtual void setMasterGain(float gain) = 0;
    // Once per frame, with the frame's game time.
    virtual void update(double gameSeconds) = 0;
};

// Plays nothing, keeps exact time in game seconds.
std::unique_ptr<AudioBackend> makeNullAudioBackend();
// The default output device through OpenAL; null, with the reason in `why`, when none opens.
std::unique_ptr<AudioBackend> openOpenALBackend(std::string& why);

}  // namespace engine
