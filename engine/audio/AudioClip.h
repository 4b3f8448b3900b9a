#pragma once
// A sound: its header is read when first named, its 16-bit samples decoded in full when first
// asked for (a back end that keeps its own copy lets them go again). Clips are shared: every
// emitter that names "sounds/heartbeat.wav" plays the same decoded data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"

namespace engine {

class AudioClip {
  public:
    // The longest sound read from a file, in frames (20 minutes at 48 kHz); the rest is cut.
    static constexpr std::int64_t kMaxFrames = std::int64_t(48000) * 60 * 20;
    // Cached by asset name ("sounds/heartbeat.wav"); WAV, OGG and the other formats libsndfile
    // reads. Null when the file is missing or cannot be decoded: the reason goes to `error`
    // when given, otherwise to a warning.
    static std::shared_ptr<AudioClip> load(const std::string& assetName,
                                           std::string* error = nullptr);
    // Decoded samples held by the clips loaded from assets that are still in use (bytes).
    static std::size_t loadedBytes();
    // A clip made in code; `samples` are interleaved, one frame of `channels` values each.
    static std::shared_ptr<AudioClip> fromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate, std::string name = "(generated)");
    static void clearCache();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }  // 1 or 2
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / sampleRate_; }  // seconds
    // Decodes a clip loaded from a file if it is not held (empty, with a warning, when the file
    // can no longer be decoded).
    const std::vector<std::int16_t>& samples() const;
    // Lets the decoded samples of a clip loaded from a file go (a back end copied them).
    void releaseSamples() const;
    // Distinct for every clip ever made, so that back ends can key their copies by it.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    mutable std::int64_t frames_ = 0;  // what the header said, until the samples are decoded
    mutable std::vector<std::int16_t> samples_;
    mutable bool decoded_ = true;
    std::string path_;  // the file it was read from (empty: made in code)
    std::uint64_t id_ = 0;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Scene files name clips by asset path, "sounds/door_slam.wav", or null for none.
template <>
struct FieldTraits<AudioClipRef> {
    static const char* name() { return "sound clip"; }
    static void read(const nlohmann::json& j, AudioClipRef& v, LoadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string())
            LoadContext::fail("expected a sound clip path, got " + detail::jsonKind(j));
        std::string error;
        v = AudioClip::load(j.get<std::string>(), &error);
        if (!v) LoadContext::fail(error);
    }
    static std::string write(const AudioClipRef& v) { return v ? v->name() : "none"; }
};

}  // namespace engine
