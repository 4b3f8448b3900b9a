// Sound output through OpenAL Soft: one buffer per clip, a pool of sources for the voices.
// OpenAL's space is right-handed with -z ahead; ours has +z ahead, so z flips on the way in.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// More voices than a scene ever needs at once; mobile OpenAL builds allow at least this many.
constexpr size_t kMaxSources = 64;
// A run of errors is reported in full up to here, then once more to say the rest are hidden.
constexpr int kMaxErrorsShown = 16;
// Floor for the reference distance. The inverse model computes ref / (ref + rolloff * (d - ref)),
// and a reference of 0 would leave it no fall-off curve.
constexpr float kMinimumDistance = 0.01f;

// Serves points and directions alike: five units ahead, z = 5, becomes z = -5.
Vec3 toAL(const Vec3& v) {
    return {v.x, v.y, -v.z};
}

// A voice handle leads through byVoice_ to a slot, which owns one OpenAL source and holds the clip
// it plays; buffers_ keeps one OpenAL buffer per clip id. Sources are made on demand and reused
// after a voice stops. A start gets the buffer first, then a slot, and the handle is recorded only
// once OpenAL has accepted the sound.
class OpenALBackend final : public AudioBackend {
  public:
    ~OpenALBackend() override {
        // A failed open() has already closed what it opened and left this null.
        if (!context_) return;
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (Slot& s : slots_) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.id);
        alGetError();
        // A context must not be current when it is destroyed, and the device closes only after its
        // context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool open(std::string& why) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            why = "no output device could be opened";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            // The error code is read while the device is still open; it is closed just below.
            why = "the device gave no usable context (ALC error " +
                  std::to_string(alcGetError(device_)) + ")";
            if (context_) alcDestroyContext(context_);
            // Nulled so that the destructor, which still runs after a failed open, does not free
            // them a second time.
            context_ = nullptr;
            alcCloseDevice(device_);
            device_ = nullptr;
            return false;
        }
        alGetError();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alListenerf(AL_GAIN, 1.0f);
        check("setting up the listener");
        const ALCchar* device = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        deviceName_ = device ? device : "default device";
        return true;
    }

    const std::string& deviceName() const { return deviceName_; }
    const char* name() const override { return "openal"; }

    Voice start(const AudioClipRef& clip, const VoiceSettings& settings, double offset,
                bool paused) override {
        if (!clip || clip->frames() == 0) return 0;
        // This comes before the offset is clamped: the first decode may find fewer frames than the
        // header claimed, which shortens clip->length().
        const ALuint buffer = bufferFor(clip);
        if (!buffer) return 0;
        Slot* s = freeSlot();
        if (!s) {
            // One warning until a slot is found again, not one per refused sound.
            if (!exhaustedWarned_)
                Log::warning("audio: all ", kMaxSources, " voices are in use; sound \"",
                             clip->name(), "\" skipped");
            exhaustedWarned_ = true;
            return 0;
        }
        exhaustedWarned_ = false;
        alGetError();
        alSourcei(s->source, AL_BUFFER, static_cast<ALint>(buffer));
        s->clip = clip;
        apply(*s, settings);
        const double at = clampOffset(*clip, offset, settings.loop);
        if (at > 0) alSourcef(s->source, AL_SEC_OFFSET, static_cast<ALfloat>(at));
        if (!paused) alSourcePlay(s->source);
        // No handle is recorded yet, so release() alone undoes a failed start.
        if (!check("starting a sound")) {
            release(*s);
            return 0;
        }
        // Skips 0, which means no voice, when the counter wraps.
        if (++last_ == 0) ++last_;
        s->voice = last_;
        s->started = !paused;
        // An index, since slots_ may move its elements when it grows. Slots are never erased, so
        // the index stays right.
        byVoice_[s->voice] = static_cast<size_t>(s - slots_.data());
        return s->voice;
    }

    void configure(Voice v, const VoiceSettings& settings) override {
        if (Slot* s = find(v)) apply(*s, settings);
    }

    void setPaused(Voice v, bool paused) override {
        Slot* s = find(v);
        if (!s) return;
        // Playing a source that is already playing restarts it, and playing a stopped one replays
        // it from the top. So a resume acts only on a paused voice or one that has never been
        // started.
        const ALint st = state(*s);
        if (paused) {
            if (st == AL_PLAYING) alSourcePause(s->source);
        } else if (!s->started || st == AL_PAUSED) {
            // A voice started paused plays from the offset it was given.
            alSourcePlay(s->source);
            s->started = true;
        }
        check(paused ? "pausing a sound" : "resuming a sound");
    }

    void stop(Voice v) override {
        auto it = byVoice_.find(v);
        if (it == byVoice_.end()) return;
        release(slots_[it->second]);
        byVoice_.erase(it);
    }

    // An unknown or stopped handle counts as finished. A voice started paused does not, since its
    // source has not played yet.
    bool finished(Voice v) const override {
        const Slot* s = find(v);
        return !s || (s->started && state(*s) == AL_STOPPED);
    }

    double position(Voice v) const override {
        const Slot* s = find(v);
        if (!s || !s->clip) return 0.0;
        // OpenAL reports offset 0 for a stopped source, so the end of the clip is given instead.
        if (s->started && state(*s) == AL_STOPPED) return s->clip->length();
        ALint sample = 0;
        alGetSourcei(s->source, AL_SAMPLE_OFFSET, &sample);
        check("reading a sound's position");
        // The offset counts frames, not single channel values: 22050 at 44100 Hz is 0.5 seconds.
        return static_cast<double>(sample) / s->clip->sampleRate();
    }

    void seek(Voice v, double seconds) override {
        Slot* s = find(v);
        if (!s || !s->clip) return;
        // The slot does not keep its settings, so the loop flag is read back from the source.
        ALint looping = AL_FALSE;
        alGetSourcei(s->source, AL_LOOPING, &looping);
        alSourcef(s->source, AL_SEC_OFFSET,
                  static_cast<ALfloat>(clampOffset(*s->clip, seconds, looping == AL_TRUE)));
        check("moving a sound's position");
    }

    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override {
        const Vec3 p = toAL(position), f = toAL(forward), u = toAL(up);
        // OpenAL takes both directions in one array, forward first, then up.
        const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        alListenerfv(AL_ORIENTATION, orientation);
        check("placing the listener");
    }

    void setMasterGain(float gain) override {
        alListenerf(AL_GAIN, std::max(gain, 0.0f));
        check("setting the volume");
    }

    void update(double) override {
        // Buffers of clips nobody holds any more; a source that plays a clip holds it.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
        check("freeing sound buffers");
    }

  private:
    // Slots stay in the list after their voice ends, keeping the source for the next one.
    struct Slot {
        ALuint source = 0;
        Voice voice = 0;  // 0: free
        AudioClipRef clip;
        bool started = false;  // alSourcePlay has run (a voice may start paused)
    };
    // The reference is weak so that the buffer table does not itself keep clips alive; otherwise
    // update() would never find one expired.
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };

    // Reading the error also clears it, so several callers call alGetError() first to avoid being
    // blamed for an earlier failure. Messages 1 to 16 are shown, the 17th says the rest are
    // hidden, and the count is never reset.
    bool check(const char* what) const {
        const ALenum e = alGetError();
        if (e == AL_NO_ERROR) return true;
        if (errorsShown_ < kMaxErrorsShown) {
            const ALchar* text = alGetString(e);
            Log::warning("audio: OpenAL error while ", what, ": ", text ? text : "unknown error",
                         " (", e, ")");
        } else if (errorsShown_ == kMaxErrorsShown) {
            Log::warning("audio: further OpenAL errors are not shown");
        }
        ++errorsShown_;
        return false;
    }

    // Keeps the offset inside the clip, at most on its last frame, since OpenAL rejects one past
    // the end. For a 2 second clip, t = 5 becomes 1 when looping and one frame short of 2 when
    // not. The clip must not be empty, or fmod would divide by zero; start() refuses such clips.
    static double clampOffset(const AudioClip& clip, double t, bool loop) {
        const double length = clip.length();
        if (loop) t = std::fmod(std::max(t, 0.0), length);
        return std::clamp(t, 0.0, length - 1.0 / clip.sampleRate());
    }

    ALint state(const Slot& s) const {
        // Should the query fail, this value stands and a started voice counts as ended.
        ALint st = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &st);
        check("reading a sound's state");
        return st;
    }

    // Both branches set the relative flag, position and rolloff, because a reused source still
    // carries the values of its previous voice.
    void apply(Slot& s, const VoiceSettings& v) {
        const ALuint src = s.source;
        alSourcef(src, AL_GAIN, std::max(v.gain, 0.0f));
        alSourcef(src, AL_PITCH, std::max(v.pitch, 0.01f));
        alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (v.positional) {
            const Vec3 p = toAL(v.position);
            const float minD = std::max(v.minDistance, kMinimumDistance);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, p.x, p.y, p.z);
            alSourcef(src, AL_REFERENCE_DISTANCE, minD);
            // A maximum below the minimum is raised to it, keeping the range valid.
            alSourcef(src, AL_MAX_DISTANCE, std::max(v.maxDistance, minD));
            alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // Flat: fixed on the listener, no fall-off.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        }
        check("setting up a sound");
    }

    ALuint bufferFor(const AudioClipRef& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.id;
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (!check("making a sound buffer")) return 0;
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& data = clip->samples();
        alBufferData(id, format, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->sampleRate());
        clip->releaseSamples();  // OpenAL keeps its own copy
        if (!check("loading a sound buffer")) {
            alDeleteBuffers(1, &id);
            alGetError();
            return 0;
        }
        // The buffer lives as long as the clip; update() frees it afterwards.
        buffers_[clip->id()] = Buffer{clip, id};
        return id;
    }

    // Reuses an idle source before making another. The pointer holds only until slots_ next grows.
    Slot* freeSlot() {
        for (Slot& s : slots_)
            if (!s.voice && !s.clip) return &s;
        if (slots_.size() >= kMaxSources) return nullptr;
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (!check("making a sound source")) return nullptr;
        Slot s;
        s.source = src;
        slots_.push_back(std::move(s));
        return &slots_.back();
    }

    // Detaches the buffer before letting the clip go, so that update() can delete it once the clip
    // expires. The byVoice_ entry is left to the caller.
    void release(Slot& s) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        check("stopping a sound");
        s.voice = 0;
        s.clip.reset();
        s.started = false;
    }

    Slot* find(Voice v) {
        auto it = byVoice_.find(v);
        return it == byVoice_.end() ? nullptr : &slots_[it->second];
    }
    const Slot* find(Voice v) const {
        auto it = byVoice_.find(v);
        return it == byVoice_.end() ? nullptr : &slots_[it->second];
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string deviceName_;
    std::vector<Slot> slots_;
    std::unordered_map<Voice, size_t> byVoice_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    Voice last_ = 0;
    mutable int errorsShown_ = 0;
    bool exhaustedWarned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenALBackend(std::string& why) {
    auto b = std::make_unique<OpenALBackend>();
    if (!b->open(why)) return nullptr;
    Log::info("audio: sound output through OpenAL on ", b->deviceName());
    return b;
}

}  // namespace engine
