#pragma once
// The animation player: a component holding named clips, one of which plays at a time.
//
//   { "type": "Animation", "clips": ["anims/openH.json", "anims/openV.json"],
//     "clip": "anims/openDoor.json", "playAutomatically": false }
//
//   anim->play("openDoor");                      // already playing: keeps running where it is
//   anim->state("HeadBobAnimation").speed = 0.64f;  // any time; does not start or stop the clip
//
// Single layer: playing a clip stops every other clip of the player (their objects keep the
// pose they had). Stopping a clip leaves its objects as they are and rewinds it. A clip that
// plays once stops at its end holding its last pose; clampForever holds the last pose and keeps
// reporting that it plays; loop and pingpong run until stopped.
//
// Clips advance in game time (the time scale applies; 0 freezes them) once per frame, after
// every component's update and before timed sequences resume (AnimationModule::afterUpdate).
// A clip started during a frame's updates shows its first pose at the end of those updates;
// started later in the frame, at the next frame's. Events fire in that pass, in time order,
// once each time playback crosses them: on every round of a loop, on the way back of a
// pingpong, and at the start for events at the start time. With playAutomatically the default
// clip plays whenever the player becomes enabled (as with play(), a running clip carries on).
// Players only advance in a world that has the module (every engine::Runtime installs it).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Module.h"

namespace engine {

class AnimationState {
  public:
    // Playback speed: 1 as authored, 2 twice as fast, negative backwards (a clip started
    // backwards starts at its end); 0 holds it while it still counts as playing.
    float speed = 1;
    // Starts as the clip's own mode; may be changed at any time.
    WrapMode wrapMode = WrapMode::Once;

    const std::string& name() const { return clip_->name; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }
    bool isPlaying() const { return playing_; }
    // Seconds played. Loop and pingpong clips keep counting past the length (the pose is taken
    // at the position within the round); a stopped clip reads 0.
    double time() const { return time_; }
    // Jumps; the pose follows at the next evaluation and no events fire for the jump.
    void setTime(double seconds);
    double normalizedTime() const { return time_ / clip_->length; }
    void setNormalizedTime(double t) { setTime(t * clip_->length); }

  private:
    friend class Animation;
    explicit AnimationState(AnimationClipRef clip);
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> component;
        bool warned = false;
    };
    enum class Pending { None, Start, Jump };
    AnimationClipRef clip_;
    double time_ = 0;
    bool playing_ = false;
    Pending pending_ = Pending::None;
    unsigned run_ = 0;  // changes whenever the clip starts, stops or jumps
    std::vector<Binding> bindings_;
    std::vector<bool> eventWarned_;
};

class Animation : public Component {
  public:
    std::vector<AnimationClipRef> clips;
    AnimationClipRef clip;  // the default clip (also playable by name when not in `clips`)
    bool playAutomatically = true;

    // Play the default clip, or the named one ("" is the default). False, with a warning, when
    // the player has no such clip.
    bool play();
    bool play(const std::string& name);
    void stop();                         // every clip
    void stop(const std::string& name);  // "" stops every clip
    bool isPlaying() const;              // any clip
    bool isPlaying(const std::string& name) const;
    // The state of a named clip. For a name the player does not hold, a warning (once) and a
    // scratch state whose changes go nowhere.
    AnimationState& state(const std::string& name);
    AnimationState* findState(const std::string& name);
    // For players built in code.
    void addClip(AnimationClipRef c);

    // Moves the playing clip on by dt game seconds, applies its pose and fires its events.
    void advance(float dt);

    void onEnable() override;

    static void describe(Fields<Animation>& f) {
        f.field("clips", &Animation::clips)
            .field("clip", &Animation::clip)
            .field("playAutomatically", &Animation::playAutomatically)
            .op("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play))
            .op("stop", static_cast<void (Animation::*)(const std::string&)>(&Animation::stop))
            .op("playDefault", static_cast<bool (Animation::*)()>(&Animation::play));
    }

  private:
    void syncStates();
    const AnimationClip* defaultClip() const;
    void stopState(AnimationState& s);
    void bind(AnimationState& s);
    void apply(AnimationState& s, float position);
    void fireEvents(AnimationState& s, double from, double to, bool includeFrom);
    Component* eventTarget(const std::string& className) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<const AnimationClip*> synced_;  // the clips states_ was last built from
    std::unique_ptr<AnimationState> scratch_;
    std::vector<std::string> warnedMissing_;
    bool registered_ = false;
};

// Advances every active player once per frame, after the frame updates.
class AnimationModule : public Module {
  public:
    void add(Animation& player) { players_.emplace_back(&player); }
    void afterUpdate() override;

  private:
    std::vector<Ref<Animation>> players_;
};

}  // namespace engine
