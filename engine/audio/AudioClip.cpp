#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The reference is weak so that the cache never keeps samples in memory: once the last holder lets
// go, lock() fails and the next load() decodes again and replaces the entry.
struct CacheEntry {
    std::weak_ptr<AudioClip> clip;
    std::string path;  // the same name may stand for another file once the asset roots change
};

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> c;
    return c;
}

// Counts from 1, which leaves 0 to a clip that did not come from fromSamples().
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
}

// libsndfile reads from memory so that files come through the asset layer (packed assets).
struct MemoryFile {
    // Held by reference, so the string must outlive the SNDFILE that reads from it.
    const std::string& data;
    sf_count_t at = 0;
};

sf_count_t memLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data.size());
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->data.size());
    sf_count_t to = whence == SEEK_SET   ? offset
                    : whence == SEEK_CUR ? f->at + offset
                                         : size + offset;
    // memRead() relies on this range for its pointer and its remaining count. In a 100-byte file,
    // SEEK_END with -10 gives 90, and with +10 it stays at 100.
    f->at = std::clamp<sf_count_t>(to, 0, size);
    return f->at;
}

sf_count_t memRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Cut to what is left: at 90 of 100 bytes, a request for 64 yields 10 and the next one 0,
    // which libsndfile takes as the end.
    const sf_count_t n = std::min(count, static_cast<sf_count_t>(f->data.size()) - f->at);
    if (n <= 0) return 0;
    std::memcpy(out, f->data.data() + f->at, static_cast<size_t>(n));
    f->at += n;
    return n;
}

// Fills the write entry of the callback table; files are opened with SFM_READ.
sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

// Opens `data` for reading and checks its header; null with `why` set when it is no usable sound.
SNDFILE* openChecked(MemoryFile& file, SF_INFO& info, std::string& why) {
    static SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) {
        why = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(sf);
        why = "no channels or no sample rate";
        return nullptr;
    }
    return sf;
}

// Reads the header only: channels (more than two fold down to stereo), rate and frames.
bool probe(const std::string& data, int& channels, int& rate, std::int64_t& frames,
           std::string& why) {
    MemoryFile file{data};
    SF_INFO info{};
    SNDFILE* sf = openChecked(file, info, why);
    if (!sf) return false;
    sf_close(sf);
    if (info.frames <= 0) {
        why = "it holds no samples";
        return false;
    }
    channels = std::min(info.channels, 2);
    rate = info.samplerate;
    frames = std::min<std::int64_t>(info.frames, AudioClip::kMaxFrames);
    // Uncompressed samples take a byte or more each: a header that claims more than the file
    // holds is lying, and the length it gives is cut to what can be there.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const bool plain = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC &&
                       (sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 ||
                        sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT ||
                        sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_ULAW || sub == SF_FORMAT_ALAW);
    if (plain)
        frames = std::min<std::int64_t>(frames, static_cast<std::int64_t>(data.size()) / info.channels);
    return true;
}

// Decodes to interleaved 16-bit samples; more than two channels fold down to stereo.
bool decode(const std::string& data, std::vector<std::int16_t>& out, int& channels, int& rate,
            std::string& why) {
    MemoryFile file{data};
    SF_INFO info{};
    SNDFILE* sf = openChecked(file, info, why);
    if (!sf) return false;
    // Float data (Vorbis, float WAV) is scaled to the full 16-bit range rather than truncated.
    sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    std::vector<std::int16_t> raw;
    std::vector<std::int16_t> block(4096 * static_cast<size_t>(info.channels));
    // The buffer grows with what is decoded, never to what the header claims, and stops at the
    // longest sound the game takes.
    const std::int64_t most = std::min<std::int64_t>(std::max<sf_count_t>(info.frames, 0), AudioClip::kMaxFrames);
    std::int64_t read = 0;
    sf_count_t got;
    while (read < most && (got = sf_readf_short(sf, block.data(), std::min<sf_count_t>(4096, most - read))) > 0) {
        raw.insert(raw.end(), block.begin(), block.begin() + got * info.channels);
        read += got;
    }
    const int err = sf_error(sf);
    if (err != SF_ERR_NO_ERROR) why = sf_error_number(err);
    sf_close(sf);
    if (err != SF_ERR_NO_ERROR) return false;
    if (raw.empty()) {
        why = "it holds no samples";
        return false;
    }
    rate = info.samplerate;
    if (info.channels <= 2) {
        channels = info.channels;
        out = std::move(raw);
        return true;
    }
    channels = 2;
    const size_t frames = raw.size() / info.channels;
    out.assign(frames * 2, 0);
    for (size_t f = 0; f < frames; ++f) {
        int sum[2] = {0, 0}, count[2] = {0, 0};
        for (int c = 0; c < info.channels; ++c) {
            sum[c % 2] += raw[f * info.channels + c];
            ++count[c % 2];
        }
        out[f * 2] = static_cast<std::int16_t>(sum[0] / count[0]);
        out[f * 2 + 1] = static_cast<std::int16_t>(sum[1] / count[1]);
    }
    return true;
}

}  // namespace

std::size_t AudioClip::loadedBytes() {
    std::size_t n = 0;
    for (auto& [name, entry] : cache())
        if (auto c = entry.clip.lock()) n += c->samples_.capacity() * sizeof(std::int16_t);
    return n;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (decoded_) return samples_;
    decoded_ = true;
    std::string why = "it could not be read";
    int channels = 0, rate = 0;
    auto data = Assets::readFile(path_);
    if (!data || !decode(*data, samples_, channels, rate, why) || channels != channels_) {
        if (channels != channels_ && data) why = "it changed since it was loaded";
        Log::warning("sound clip \"", name_, "\" is not a readable sound file: ", why);
        samples_.clear();
        return samples_;
    }
    // As long as what was decoded: a header may claim far more than the file holds. Short of
    // what the header said, the clip is as long as its samples from now on.
    samples_.resize(std::min(samples_.size(), static_cast<size_t>(frames_) * channels_));
    samples_.shrink_to_fit();
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
    return samples_;
}

void AudioClip::releaseSamples() const {
    if (path_.empty() || !decoded_) return;
    std::vector<std::int16_t>().swap(samples_);
    decoded_ = false;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name, std::string* error) {
    auto report = [&](const std::string& message) -> std::shared_ptr<AudioClip> {
        if (error)
            *error = message;
        else
            Log::warning(message);
        return nullptr;
    };
    const std::string path = Assets::resolve(name);
    if (path.empty()) return report("missing sound clip \"" + name + "\"");
    if (auto it = cache().find(name); it != cache().end() && it->second.path == path)
        if (auto c = it->second.clip.lock()) return c;
    auto data = Assets::readFile(path);
    if (!data) return report("sound clip \"" + name + "\" could not be read");
    int channels = 0, rate = 0;
    std::int64_t frames = 0;
    std::string why;
    if (!probe(*data, channels, rate, frames, why))
        return report("sound clip \"" + name + "\" is not a readable sound file: " + why);
    // Decoded when first played, not here: a scene names many more sounds than a moment plays.
    auto clip = fromSamples({}, channels, rate, name);
    clip->frames_ = frames;
    clip->path_ = path;
    clip->decoded_ = false;
    cache()[name] = CacheEntry{clip, path};
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate, std::string name) {
    auto c = std::make_shared<AudioClip>();
    c->channels_ = std::clamp(channels, 1, 2);
    c->sampleRate_ = std::max(sampleRate, 1);
    // Whole frames only: 7 samples in 2 channels make 3 frames, and the seventh sample is dropped
    // below.
    c->frames_ = static_cast<std::int64_t>(samples.size()) / c->channels_;
    samples.resize(static_cast<size_t>(c->frames_) * c->channels_);  // no partial last frame
    c->samples_ = std::move(samples);
    c->name_ = std::move(name);
    c->id_ = nextId();
    return c;
}

// Clips in use stay valid, but loading their names again makes separate clips with new ids.
void AudioClip::clearCache() {
    cache().clear();
}

}  // namespace engine
