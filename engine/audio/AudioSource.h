#pragma once
// A sound emitter on an object: one clip of its own (play, pause, stop, loop) and any number
// of overlapping one-shots. It sounds from the object's world position, which it follows.
// Disabling or destroying it silences everything it plays; use Audio::playClipAtPoint for a
// sound that must outlive its caller.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Registry.h"

namespace engine {

class Audio;

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float pitch = 1;  // playback speed; heard within 0.01..10
    bool loop = false;
    bool playOnAwake = false;  // play the clip whenever the emitter becomes enabled
    float spatialBlend = 1;    // 0 flat, 1 heard from the object's position (mono clips only)
    float minDistance = 1;     // full volume within this distance
    float maxDistance = 500;   // no further fall-off beyond this distance
    bool music = false;        // music and background: the music volume, not the effects one

    // 0..1; values outside are clamped.
    float volume() const { return clamp01(volume_); }
    void setVolume(float v) { volume_ = clamp01(v); }

    // Starts the clip from its beginning (again, if it was playing).
    void play();
    void stop();  // the clip and the one-shots
    void pause();
    void resume();  // after pause(): goes on where it was
    // The clip is sounding (not paused, not ended).
    bool isPlaying() const;
    bool isPaused() const;
    // Plays a clip over whatever sounds, at this emitter's volume times volumeScale.
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    // Position in the clip in seconds; 0 when it is not playing.
    double time() const;
    void setTime(double seconds);

    void awake() override { volume_ = clamp01(volume_); }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume_)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("spatialBlend", &AudioSource::spatialBlend)
            .field("minDistance", &AudioSource::minDistance)
            .field("maxDistance", &AudioSource::maxDistance)
            .field("music", &AudioSource::music)
            .op("play", &AudioSource::play)
            .op("stop", &AudioSource::stop)
            .op("pause", &AudioSource::pause)
            .op("resume", &AudioSource::resume);
    }

  private:
    Audio* audio() const;
    float volume_ = 1;
};

}  // namespace engine
