/*
 * Keeps the list of sounding voices and brings the back end in line with it every frame. All three
 * kinds of play build a Voice and hand it to start(), which works out its settings, records it,
 * tells the play listeners and then asks the back end for a handle. beginFrame() advances the back
 * end and drops ended voices; lateUpdate() places the listener, drops voices that lost their
 * emitter or clip, and recomputes the settings of the rest.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Startup.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f, kMaxPitch = 10.0f;
// A play at a point uses the usual emitter fall-off.
constexpr float kPointMinDistance = 1.0f, kPointMaxDistance = 500.0f;
}  // namespace

ENGINE_STARTUP(AudioModule) {
    Runtime::addInstaller(20, [](Runtime& rt) {
        rt.world().addModule(std::make_unique<Audio>(!rt.options().headless));
    });
}

Audio::Audio(bool useDevice) {
    if (useDevice) {
        std::string why;
        backend_ = openOpenALBackend(why);
        if (!backend_) Log::info("audio: ", why, "; sound is silent");
    }
    // Reached with no device wanted or none opened. From here on backend_ is set, which is why the
    // other methods use it unchecked.
    if (!backend_) {
        backend_ = makeNullAudioBackend();
        recording_ = true;
    }
}

Audio::~Audio() {
    for (auto& v : voices_) backend_->stop(v.handle);
}

Audio* Audio::current() {
    World* w = World::current();
    return w ? w->module<Audio>() : nullptr;
}

void Audio::setVolume(float volume) {
    volume_ = clamp01(volume);
    backend_->setMasterGain(volume_);
}

int Audio::addPlayListener(std::function<void(const PlayEvent&)> listener) {
    playListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Audio::removePlayListener(int id) {
    playListeners_.erase(std::remove_if(playListeners_.begin(), playListeners_.end(),
                                        [id](const auto& l) { return l.first == id; }),
                         playListeners_.end());
}

void Audio::setMusicVolume(float volume) {
    // Only stored here: sounding voices pick it up in the next lateUpdate() through settingsFor(),
    // whereas the master gain goes to the back end at once.
    musicVolume_ = clamp01(volume);
}
void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    // The two reasons for a pause are kept apart, so lifting the global one leaves voices held by
    // their emitter still held.
    for (auto& v : voices_) backend_->setPaused(v.handle, paused_ || v.ownerPaused);
}

void Audio::playClipAtPoint(const AudioClipRef& clip, const Vec3& position, float volume) {
    if (!clip) return;
    Voice v;
    v.clip = clip;
    v.kind = PlayKind::AtPoint;
    v.scale = clamp01(volume);
    v.position = position;
    start(std::move(v));
}

std::vector<VoiceInfo> Audio::voices() const {
    std::vector<VoiceInfo> out;
    for (const auto& v : voices_)
        out.push_back(VoiceInfo{v.clip->name(), v.sourceName, v.kind, v.settings,
                                paused_ || v.ownerPaused, backend_->position(v.handle)});
    return out;
}

// ---- frame ----

void Audio::beginFrame() {
    backend_->update(Time::deltaTime());
    stopWhere([&](const Voice& v) { return backend_->finished(v.handle); });
}

void Audio::lateUpdate() {
    // The first active listener in order of registration wins. With none active, the last position
    // stays in force.
    for (auto& l : listeners_) {
        if (!l || !l->isActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        listenerPosition_ = t.position();
        backend_->setListener(listenerPosition_, t.forward(), t.up());
        break;
    }
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return !l; }),
        listeners_.end());
    // An emitter that is gone, or whose clip was swapped, no longer plays the old sound.
    stopWhere([](const Voice& v) {
        // Plays at a point have no owner, so they must leave before the null test below, which
        // would end them all. One-shots survive a clip swap, since they carry a clip of their own.
        if (v.kind == PlayKind::AtPoint) return false;
        const AudioSource* s = v.owner.get();
        return !s || (v.kind == PlayKind::Play && s->clip != v.clip);
    });
    // Must follow the listener update above, because part-way blends are computed from
    // listenerPosition_.
    for (auto& v : voices_) {
        v.settings = settingsFor(v);
        backend_->configure(v.handle, v.settings);
    }
}

void Audio::sceneUnloading() {
    stopWhere([](const Voice& v) { return v.kind == PlayKind::AtPoint; });
}

// ---- voices ----

VoiceSettings Audio::settingsFor(const Voice& v) const {
    VoiceSettings s;
    const bool mono = v.clip->channels() == 1;
    if (const AudioSource* src = v.owner.get()) {
        // For example, volume 0.5, scale 0.8 and effects volume 0.5 give 0.2. The global volume is
        // left out because the back end applies it as master gain.
        s.gain = src->volume() * v.scale * (src->music ? musicVolume_ : effectsVolume_);
        s.pitch = std::clamp(src->pitch, kMinPitch, kMaxPitch);
        s.loop = v.kind == PlayKind::Play && src->loop;
        // Part-way blends are heard from a point between the listener and the object.
        const float blend = clamp01(src->spatialBlend);
        s.positional = mono && blend > 0;
        // With the listener at x = 0, the object at x = 10 and a blend of 0.25, the sound comes
        // from x = 2.5; a blend of 1 puts it on the object.
        s.position = listenerPosition_ + (src->transform().position() - listenerPosition_) * blend;
        s.minDistance = src->minDistance;
        s.maxDistance = src->maxDistance;
    } else {
        s.gain = v.scale * effectsVolume_;
        s.positional = mono;
        s.position = v.position;
        s.minDistance = kPointMinDistance;
        s.maxDistance = kPointMaxDistance;
    }
    return s;
}

void Audio::start(Voice v) {
    v.settings = settingsFor(v);
    if (const AudioSource* src = v.owner.get()) {
        v.sourceName = src->gameObject().name();
        v.position = src->transform().position();
    }
    // Recorded before the back end is asked, so the log also holds plays that get no handle.
    record(v);
    if (!playListeners_.empty()) {
        AudioSource* src = v.owner.get();
        const PlayEvent e{v.clip, src ? src->transform().position() : v.position,
                          v.settings.positional, src ? &src->gameObject() : nullptr};
        const auto listeners = playListeners_;  // a listener may remove itself
        for (const auto& [id, f] : listeners) f(e);
    }
    v.handle = backend_->start(v.clip, v.settings, 0.0, paused_ || v.ownerPaused);
    // A zero handle means nothing was started, so no voice is kept.
    if (v.handle) voices_.push_back(std::move(v));
}

void Audio::record(const Voice& v) {
    if (!recording_) return;
    log_.push_back(PlayRecord{v.clip->name(), v.position, v.settings.gain, v.settings.pitch,
                              Time::time(), v.kind, v.sourceName});
}

template <class Pred>
void Audio::stopWhere(Pred pred) {
    // A partition rather than remove_if, because the handles of the dropped voices must still be
    // intact for the stop calls below. Being stable, it keeps the remaining voices in their order.
    auto dead = std::stable_partition(voices_.begin(), voices_.end(),
                                      [&](const Voice& v) { return !pred(v); });
    for (auto it = dead; it != voices_.end(); ++it) backend_->stop(it->handle);
    voices_.erase(dead, voices_.end());
}

const Audio::Voice* Audio::mainVoice(const AudioSource& source) const {
    // One-shots are passed over, so isPlaying(), isPaused(), time() and setTime() concern only the
    // sound begun by play().
    for (const auto& v : voices_)
        if (v.kind == PlayKind::Play && v.owner.get() == &source) return &v;
    return nullptr;
}

// ---- emitters ----

void Audio::play(AudioSource& source) {
    // Comes before the clip test, so playing an emitter without a clip still ends its previous
    // sound.
    stopWhere([&](const Voice& v) { return v.kind == PlayKind::Play && v.owner.get() == &source; });
    if (!source.clip) return;
    Voice v;
    v.clip = source.clip;
    v.kind = PlayKind::Play;
    v.owner = &source;
    start(std::move(v));
}

void Audio::playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    Voice v;
    v.clip = clip;
    v.kind = PlayKind::OneShot;
    v.owner = &source;
    // Only negative scales are cut off; a scale of 1.5 makes the one-shot louder than its
    // emitter's volume, unlike playClipAtPoint(), which clamps to 0..1.
    v.scale = std::max(volumeScale, 0.0f);
    start(std::move(v));
}

void Audio::stop(const AudioSource& source) {
    stopWhere(
        [&](const Voice& v) { return v.kind != PlayKind::AtPoint && v.owner.get() == &source; });
}

void Audio::pause(const AudioSource& source, bool paused) {
    for (auto& v : voices_) {
        if (v.kind == PlayKind::AtPoint || v.owner.get() != &source) continue;
        v.ownerPaused = paused;
        backend_->setPaused(v.handle, paused_ || paused);
    }
}

bool Audio::isPlaying(const AudioSource& source) const {
    const Voice* v = mainVoice(source);
    // A voice that has ended stays listed until the next beginFrame(), hence the question to the
    // back end. The global pause is not considered here.
    return v && !v->ownerPaused && !backend_->finished(v->handle);
}

bool Audio::isPaused(const AudioSource& source) const {
    const Voice* v = mainVoice(source);
    return v && v->ownerPaused;
}

double Audio::time(const AudioSource& source) const {
    const Voice* v = mainVoice(source);
    return v ? backend_->position(v->handle) : 0.0;
}

void Audio::setTime(const AudioSource& source, double seconds) {
    // Without a main voice the time is dropped, not kept for the next play, which starts at 0.
    if (const Voice* v = mainVoice(source)) backend_->seek(v->handle, seconds);
}

// ---- listeners ----

void Audio::addListener(AudioListener& listener) {
    // Adding a listener again changes nothing, so it keeps its place in the order lateUpdate()
    // searches.
    for (auto& l : listeners_)
        if (l.get() == &listener) return;
    listeners_.emplace_back(&listener);
}

void Audio::removeListener(const AudioListener& listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](auto& l) { return !l || l.get() == &listener; }),
                     listeners_.end());
}

}  // namespace engine
