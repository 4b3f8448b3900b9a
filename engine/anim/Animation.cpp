/*
 * Plays clips on objects: each player keeps a state per clip, moves its time, writes the sampled
 * tracks to the bound objects and calls the events that the time passed. The module drives the
 * active players after the frame updates. Both play and setTime leave a pending mark that the next
 * advance consumes, so binding, posing and events happen there and not in the caller. A start,
 * stop or time change raises the state's run counter, which tells the code that has just called an
 * event that the clip was changed under it.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Startup.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_STARTUP(AnimationModule) {
    Runtime::addInstaller(
        40, [](Runtime& rt) { rt.world().addModule(std::make_unique<AnimationModule>()); });
}

namespace {

// A frame long enough to cover more rounds than this (a huge speed or jump) fires each event
// only for the last rounds.
constexpr double kMaxRoundsPerFrame = 100;

// Position within the clip of `t` seconds of playback.
float clipPosition(WrapMode mode, double t, double length) {
    // fmod keeps the sign of its input, so negative playback is shifted up by one period: with
    // length 2, a Loop at -0.5 is at 1.5. PingPong has a period of twice the length and folds its
    // second half back, so time 3 gives position 1.
    switch (mode) {
        case WrapMode::Loop: {
            double p = std::fmod(t, length);
            return static_cast<float>(p < 0 ? p + length : p);
        }
        case WrapMode::PingPong: {
            double p = std::fmod(t, 2 * length);
            if (p < 0) p += 2 * length;
            return static_cast<float>(p > length ? 2 * length - p : p);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::clamp(t, 0.0, length));
}

// A crossing in running playback time, not a position in the clip, so crossings from different
// rounds sort correctly.
struct Occurrence {
    double at;
    size_t event;
};

}  // namespace

// ---- state ----

AnimationState::AnimationState(AnimationClipRef clip)
    : wrapMode(clip->wrapMode), clip_(std::move(clip)) {
    bindings_.resize(clip_->tracks.size());
    eventWarned_.resize(clip_->events.size());
}

void AnimationState::setTime(double seconds) {
    time_ = std::isfinite(seconds) ? seconds : 0.0;
    // A jump makes the next advance pose the clip at this time without adding the frame or firing
    // events. A pending start is kept, because it also binds the tracks and fires the events at
    // the starting time.
    if (playing_ && pending_ != Pending::Start) pending_ = Pending::Jump;
    ++run_;
}

// ---- player ----

void Animation::onEnable() {
    // The player stays in the module's list while disabled, so enabling it again must not add it
    // twice.
    if (!registered_)
        if (World* w = gameObject().world())
            if (auto* m = w->module<AnimationModule>()) {
                m->add(*this);
                registered_ = true;
            }
    if (playAutomatically && defaultClip()) play();
}

void Animation::addClip(AnimationClipRef c) {
    if (c) clips.push_back(std::move(c));
}

const AnimationClip* Animation::defaultClip() const {
    if (clip) return clip.get();
    for (const auto& c : clips)
        if (c) return c.get();
    return nullptr;
}

void Animation::syncStates() {
    // Fields may change after creation (code, --watch): build states for clips not seen yet.
    auto unchanged = [&] {
        // synced_ holds the default clip followed by the list, hence the extra element.
        if (synced_.size() != clips.size() + 1 || synced_[0] != clip.get()) return false;
        for (size_t i = 0; i < clips.size(); ++i)
            if (synced_[i + 1] != clips[i].get()) return false;
        return true;
    };
    if (unchanged()) return;
    synced_.assign(1, clip.get());
    for (const auto& c : clips) synced_.push_back(c.get());
    auto consider = [&](const AnimationClipRef& c) {
        if (!c) return;
        // The same clip may stand both in clip and in clips and gets one state. States are found
        // by name, so a different clip with a used name is refused.
        for (const auto& s : states_) {
            if (s->clip_ == c) return;
            if (s->clip_->name == c->name) {
                Log::warning("Animation on ", gameObject().path(), ": two clips are named \"",
                             c->name, "\" (", s->clip_->assetName, ", ", c->assetName,
                             "); the first is used");
                return;
            }
        }
        states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(c)));
    };
    consider(clip);
    for (const auto& c : clips) consider(c);
}

AnimationState* Animation::findState(const std::string& name) {
    syncStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState& Animation::state(const std::string& name) {
    if (AnimationState* s = findState(name)) return *s;
    if (std::find(warnedMissing_.begin(), warnedMissing_.end(), name) == warnedMissing_.end()) {
        warnedMissing_.push_back(name);
        Log::warning("Animation on ", gameObject().path(), " has no clip \"", name, "\"");
    }
    static const auto kScratchClip = std::make_shared<const AnimationClip>();
    // Lets the caller set values without a null check; the state is not in states_, so nothing
    // plays it. The next failed lookup replaces it, which ends the life of the earlier reference.
    scratch_.reset(new AnimationState(kScratchClip));
    return *scratch_;
}

bool Animation::play() {
    const AnimationClip* c = defaultClip();
    if (!c) {
        Log::warning("Animation on ", gameObject().path(), " has no default clip to play");
        return false;
    }
    return play(c->name);
}

bool Animation::play(const std::string& name) {
    if (name.empty()) return play();
    AnimationState* s = findState(name);
    if (!s) {
        state(name);  // warns once
        return false;
    }
    if (s->playing_) return true;
    for (auto& other : states_)
        if (other.get() != s) stopState(*other);
    s->playing_ = true;
    // A negative speed has to start at the end; from 0 a Once clip would finish on its first step.
    s->time_ = s->speed < 0 ? s->length() : 0.0;
    s->pending_ = AnimationState::Pending::Start;
    ++s->run_;
    return true;
}

void Animation::stopState(AnimationState& s) {
    if (!s.playing_ && s.time_ == 0) return;
    s.playing_ = false;
    s.time_ = 0;
    s.pending_ = AnimationState::Pending::None;
    ++s.run_;
}

void Animation::stop() {
    for (auto& s : states_) stopState(*s);
}

void Animation::stop(const std::string& name) {
    if (name.empty()) return stop();
    if (AnimationState* s = findState(name)) stopState(*s);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::isPlaying(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s->playing_;
    return false;
}

// ---- evaluation ----

void Animation::bind(AnimationState& s) {
    // Targets are looked up when playback starts and not per frame, so an object added later is
    // picked up at the next start. Each track warns once, even over many starts.
    const auto& tracks = s.clip_->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& t = tracks[i];
        AnimationState::Binding& b = s.bindings_[i];
        GameObject* o = gameObject().findChild(t.path);
        Component* c =
            o && t.kind == AnimationTrack::Kind::Field ? o->getComponent(t.component) : nullptr;
        b.object = o;
        b.component = c;
        if ((!o || (t.kind == AnimationTrack::Kind::Field && !c)) && !b.warned) {
            b.warned = true;
            Log::warning("Animation on ", gameObject().path(), ": clip \"", s.name(), "\" track ",
                         t.label, ": ",
                         o ? "object \"" + o->path() + "\" has no " + t.component
                           : "no object \"" + t.path + "\" below it");
        }
    }
}

void Animation::apply(AnimationState& s, float p) {
    const auto& tracks = s.clip_->tracks;
    float v[4];
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& t = tracks[i];
        GameObject* o = s.bindings_[i].object.get();
        if (!o) continue;
        using K = AnimationTrack::Kind;
        if (t.kind == K::LocalRotation) {
            o->transform().setLocalRotation(t.sampleRotation(p));
            continue;
        }
        t.sample(p, v);
        switch (t.kind) {
            case K::LocalPosition:
                o->transform().setLocalPosition(Vec3(v[0], v[1], v[2]));
                break;
            case K::LocalScale:
                o->transform().setLocalScale(Vec3(v[0], v[1], v[2]));
                break;
            case K::Active:
                if (o->activeSelf() != (v[0] >= 0.5f)) o->setActive(v[0] >= 0.5f);
                break;
            case K::Field:
                if (Component* c = s.bindings_[i].component.get()) t.field->animate(*c, v, t.width);
                break;
            case K::LocalRotation:
                break;
        }
    }
}

Component* Animation::eventTarget(const std::string& className) const {
    // The player's own object comes first, then its descendants breadth first, so the nearest
    // match wins. An inactive child hides its whole subtree.
    if (Component* c = gameObject().getComponent(className)) return c;
    std::vector<GameObject*> queue(gameObject().children().begin(), gameObject().children().end());
    for (size_t i = 0; i < queue.size(); ++i) {
        GameObject* o = queue[i];
        if (!o->activeSelf()) continue;
        if (Component* c = o->getComponent(className)) return c;
        queue.insert(queue.end(), o->children().begin(), o->children().end());
    }
    return nullptr;
}

void Animation::fireEvents(AnimationState& s, double from, double to, bool includeFrom) {
    const AnimationClip& played = *s.clip_;
    if (played.events.empty()) return;
    const bool forward = to >= from;
    const double length = played.length;
    const bool periodic = s.wrapMode == WrapMode::Loop || s.wrapMode == WrapMode::PingPong;
    const double period = s.wrapMode == WrapMode::PingPong ? 2 * length : length;
    // With a period of 2, a step from 0 to 1000 is cut to start at 800, which bounds the number of
    // hits.
    if (periodic && std::abs(to - from) > kMaxRoundsPerFrame * period)
        from = to + (forward ? -1 : 1) * kMaxRoundsPerFrame * period;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Crossed: strictly after `from` (or at it, when asked) and up to `to`.
    auto inside = [&](double at) {
        if (at < lo || at > hi) return false;
        // The previous frame already fired an event lying exactly at its end, so leaving out the
        // start keeps it from firing twice. When from equals to, as on the starting frame, an
        // event at that time passes.
        if (at == from && from != to) return includeFrom;
        return true;
    };
    std::vector<Occurrence> hits;
    for (size_t i = 0; i < played.events.size(); ++i) {
        const double t = played.events[i].time;
        if (!periodic) {
            if (inside(t)) hits.push_back({t, i});
            continue;
        }
        // PingPong passes an inner event twice per period: with length 2, an event at 0.5 falls at
        // 0.5 and 3.5 of each 4 seconds. At either end both passes coincide, so one family is
        // enough. For a Loop of length 2 and the same event, a step from 1.9 to 2.6 gives k = 1
        // and a hit at 2.5.
        double offsets[2] = {t, 2 * length - t};
        const int families = s.wrapMode == WrapMode::PingPong && t > 0 && t < length ? 2 : 1;
        for (int f = 0; f < families; ++f)
            for (double k = std::ceil((lo - offsets[f]) / period);
                 k <= std::floor((hi - offsets[f]) / period); ++k)
                if (inside(offsets[f] + k * period)) hits.push_back({offsets[f] + k * period, i});
    }
    // Events are called in the order playback meets them; the stable sort keeps the clip's order
    // for equal times.
    std::stable_sort(hits.begin(), hits.end(), [&](const Occurrence& a, const Occurrence& b) {
        return forward ? a.at < b.at : a.at > b.at;
    });
    const unsigned run = s.run_;
    for (const Occurrence& h : hits) {
        const AnimationEvent& e = played.events[h.event];
        Component* target = eventTarget(e.component);
        if (!target) {
            if (!s.eventWarned_[h.event]) {
                s.eventWarned_[h.event] = true;
                Log::warning("Animation on ", gameObject().path(), ": clip \"", s.name(),
                             "\" event ", e.component, ".", e.op, ": no ", e.component,
                             " on the object or its children");
            }
            continue;
        }
        try {
            callOp(*target, e.op, e.arg);
        } catch (const std::exception& ex) {
            Log::warning("Animation event ", e.component, ".", e.op, " of clip \"", s.name(),
                         "\" on ", gameObject().path(), " failed: ", ex.what());
        }
        // The call may have stopped, restarted or moved the clip, or switched the player off.
        if (s.run_ != run || !s.playing_ || !isActiveAndEnabled()) return;
    }
}

void Animation::advance(float dt) {
    syncStates();
    // Indexing survives an event that adds states, and each state is held by pointer, so s stays
    // valid when the vector grows.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.playing_) continue;
        using P = AnimationState::Pending;
        const P pending = s.pending_;
        // Cleared before any event runs, so a mark that an event sets on this state is kept for
        // the next advance.
        s.pending_ = P::None;
        const double length = s.clip_->length;
        const double from = s.time_;
        // A started or moved clip shows its set time for one frame before dt counts.
        double to = pending == P::None ? from + static_cast<double>(dt) * s.speed : from;
        bool finished = false;
        // Once ends at the boundary it moves towards and is clamped there, so events at the end
        // still fire. ClampForever keeps counting, and clipPosition holds its pose.
        if (s.wrapMode == WrapMode::Once && to != from) {
            if (to >= length && to > from) {
                to = length;
                finished = true;
            } else if (to <= 0 && to < from) {
                to = 0;
                finished = true;
            }
        }
        s.time_ = to;
        if (pending == P::Start) bind(s);
        apply(s, clipPosition(s.wrapMode, to, length));
        const unsigned run = s.run_;
        if (pending == P::Start)
            fireEvents(s, to, to, true);
        else if (pending == P::None && to != from)
            fireEvents(s, from, to, false);
        // Stopping waits until the end events have run. If one of them restarted or moved the
        // clip, the changed run counter keeps it playing. The pose stays at the end, though the
        // time returns to 0.
        if (finished && s.run_ == run && s.playing_) stopState(s);
    }
}

void AnimationModule::afterUpdate() {
    const float dt = Time::deltaTime();
    // By index: an event may enable another player, which then joins the list.
    for (size_t i = 0; i < players_.size(); ++i)
        if (Animation* a = players_[i].get(); a && a->isActiveAndEnabled()) a->advance(dt);
    // Removal waits until after the loop, because it shifts the indices.
    std::erase_if(players_, [](const Ref<Animation>& r) { return !r; });
}

ENGINE_COMPONENT(Animation)

}  // namespace engine
