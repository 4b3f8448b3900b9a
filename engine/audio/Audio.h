#pragma once
// The sound module of a world. It owns the output (OpenAL when there is a device, otherwise a
// silent back end that keeps time), every sounding voice, the global volume and pause, and the
// listener, which sits where the first active AudioListener is (put one on the main camera).
//
//   if (auto* audio = engine::Audio::current()) audio->playClipAtPoint(scream, pos, 1.0f);
//
// Voices of an AudioSource follow its object in the module's late update; a clip played at a
// point has no object and sounds to its end wherever its caller went. Loading a new scene ends
// the sounds played at points. With the silent back end every play is recorded in playLog().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Module.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;
class AudioListener;

enum class PlayKind { Play, OneShot, AtPoint };

struct PlayRecord {
    std::string clip;  // asset name
    Vec3 position{0};  // world position where it started
    float volume = 1;  // the emitter's volume times the one-shot scale, or the point's volume
    float pitch = 1;
    double time = 0;  // Time::time() of the play
    PlayKind kind = PlayKind::Play;
    std::string source;  // name of the emitter's object; empty for a play at a point
};

// A voice that is sounding (or paused) now.
struct VoiceInfo {
    std::string clip;
    std::string source;
    PlayKind kind;
    VoiceSettings settings;  // as last handed to the output
    bool paused;             // by its emitter or by the global pause
    double time;             // seconds into the clip
};

// A sound that starts, as the play listeners hear of it.
struct PlayEvent {
    AudioClipRef clip;
    Vec3 position{0};          // where it sounds from (the emitter's object or the point)
    bool positional = false;   // heard from that position, rather than flat
    GameObject* source = nullptr;  // the emitter's object; null for a play at a point
};

class Audio : public Module {
  public:
    // Told of every sound that starts (captions listen here). Returns an id for removal.
    int addPlayListener(std::function<void(const PlayEvent&)> listener);
    void removePlayListener(int id);

    // useDevice: try the OpenAL output first; without a device the silent one is used.
    explicit Audio(bool useDevice);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The module of the current world, or null.
    static Audio* current();

    const char* backendName() const { return backend_->name(); }

    // Global volume, 0..1 (out-of-range values are clamped).
    void setVolume(float volume);
    float volume() const { return volume_; }
    // The player's volumes of the two kinds of sound, 0..1, on top of each voice's own: music
    // for emitters marked as music, effects for every other emitter and for plays at a point.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Global pause: every voice holds where it is, and voices started meanwhile start held.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Plays once, fully positional, at a fixed world point; nothing to stop it but its end or
    // a scene change. An empty clip plays nothing.
    void playClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume = 1.0f);

    const std::vector<PlayRecord>& playLog() const { return log_; }
    void clearPlayLog() { log_.clear(); }
    std::vector<VoiceInfo> voices() const;
    size_t voiceCount() const { return voices_.size(); }
    Vec3 listenerPosition() const { return listenerPosition_; }

    void beginFrame() override;
    void lateUpdate() override;
    void sceneUnloading() override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        AudioBackend::Voice handle = 0;
        AudioClipRef clip;
        PlayKind kind = PlayKind::Play;
        Ref<AudioSource> owner;  // none for a play at a point
        bool ownerPaused = false;
        float scale = 1;   // one-shot volume scale, or the volume of a play at a point
        Vec3 position{0};  // a play at a point
        std::string sourceName;
        VoiceSettings settings;
    };

    // Used by AudioSource.
    void play(AudioSource& source);
    void playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
    void stop(const AudioSource& source);
    void pause(const AudioSource& source, bool paused);
    bool isPlaying(const AudioSource& source) const;
    bool isPaused(const AudioSource& source) const;
    double time(const AudioSource& source) const;
    void setTime(const AudioSource& source, double seconds);
    // Used by AudioListener.
    void addListener(AudioListener& listener);
    void removeListener(const AudioListener& listener);

    VoiceSettings settingsFor(const Voice& v) const;
    void start(Voice v);
    void record(const Voice& v);
    const Voice* mainVoice(const AudioSource& source) const;
    template <class Pred>
    void stopWhere(Pred pred);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<PlayRecord> log_;
    std::vector<std::pair<int, std::function<void(const PlayEvent&)>>> playListeners_;
    int nextListener_ = 1;
    bool recording_ = false;
    float volume_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
    bool paused_ = false;
    Vec3 listenerPosition_{0};
};

}  // namespace engine
