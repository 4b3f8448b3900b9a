#pragma once
// A small stage for the scripted scares, set pieces and light events: a floor, the player (a
// plain tagged capsule, or the real player rig), a visitor capsule whose tag a test chooses,
// the sound holder with one clip per cue (each file named after its cue), and whatever objects
// a test adds. Real physics: bodies are placed inside trigger boxes and the engine reports the
// entry. Null audio records every cue.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"

namespace eventstest {

// PlaySounds clip field → the cue that plays it.
inline const std::vector<std::pair<std::string, std::string>> kCues = {
    {"seeSound", "inDoor"},
    {"screamSound", "vorrelleScream"},
    {"walkSound", "vorrelleWalk"},
    {"flicker", "flickerLight"},
    {"faceSee", "vorrelleFace"},
    {"lightSwitch", "lightButton"},
    {"tavlaHead", "headTavla"},
    {"doorSlam", "slamDoor"},
    {"faceScreen", "screenFace"},
    {"standVorrelle", "vorrelleStand"},
    {"scareFace", "faceScare"},
    {"scaryBang", "bangLjud"},
    {"vorrelleHeadGarderob", "HeadGarde"},
    {"flyingHink", "FlyingHink"},
    {"vorrelleBreath", "VorrelleBreath"},
    {"boomSound", "BoomSound"},
    {"vorrelleEndLjud", "VorrelleEndLjud"},
    {"HitByVorrelle", "hitByVorrelle"},
    {"FallGround", "fallGround"},
};

// Clips of the set pieces; each plays once for five seconds and moves nothing.
inline const char* kClips[] = {
    "FlyingHink",        "HeadTavla",    "DoorSlam", "GirlSee",    "Gunga", "turnaround",
    "VorrelleHeadAnim2", "VorrelleWalk", "Crawling", "PlayerFall", "Reach"};

// Sits on a body and notes the game time of every entry of that body into a trigger (on the
// body: many scares remove their own object in the frame they fire).
class EntryClock : public engine::Component {
  public:
    std::shared_ptr<std::vector<std::pair<std::string, double>>> entries =
        std::make_shared<std::vector<std::pair<std::string, double>>>();
    void onTriggerEnter(engine::Collider& other) override {
        entries->emplace_back(other.gameObject().name(), engine::Time::time());
    }
};

struct Stage {
    testsupport::TempAssets assets{"events"};
    engine::Runtime rt{options()};
    engine::World& world = rt.world();
    engine::GameObject* player = nullptr;
    engine::GameObject* visitor = nullptr;

    // `objects`: further scene objects (JSON, comma-separated); `rig`: the real player rig.
    explicit Stage(const std::string& objects, bool rig = false) {
        std::string sounds;
        for (const auto& [field, cue] : kCues) {
            assets.wav(cue, 0.2);
            sounds += ", \"" + field + "\": \"sounds/" + cue + ".wav\"";
        }
        for (const char* extra : {"girl", "female", "cat", "crawl"}) assets.wav(extra, 0.2);
        for (const char* clip : kClips)
            assets.file(std::string("anims/") + clip + ".json",
                        std::string(R"({"name": ")") + clip +
                            R"(", "length": 5, "tracks": [{"path": "", "property": "localScale",
                              "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
        const std::string body =
            R"("components": [{"type": "CharacterController", "radius": 0.3, "height": 1.8}])";
        const std::string playerJson =
            rig ? R"({"prefab": "PlayerRig", "name": "Player", "position": [0, 1, -40]})"
                : R"({"name": "Player", "tag": "Player", "position": [0, 1, -40], )" + body + "}";
        assets.file("scenes/Stage.json",
                    R"({"objects": [
          {"name": "Floor", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
          )" + playerJson +
                        R"(,
          {"name": "Visitor", "tag": "player", "position": [40, 1, -40], )" +
                        body + R"(},
          {"name": "Sounds", "components": [{"type": "PlaySounds")" +
                        sounds + "}]}" + (objects.empty() ? "" : ",\n" + objects) + "]}");
        if (!rt.loadScene("Stage")) return;
        player = world.findPath("Player");
        visitor = world.findPath("Visitor");
        rt.step();
    }
    engine::RuntimeOptions options() const {
        engine::RuntimeOptions o = assets.options();
        o.assetRoots.push_back(buildsettings::sourceAssetDir);
        o.assetRoots.push_back(buildsettings::generatedAssetDir);
        o.seeded = true;
        o.seed = 7;
        return o;
    }
    bool loaded() const { return player != nullptr; }

    engine::GameObject* at(const std::string& path) const { return world.findPath(path); }

    // Places `body` inside the trigger box of the root object `trigger` and steps until the
    // engine reports the entry; returns the game time of the frame in which it did (-1: no
    // entry within 10 frames).
    double enter(engine::GameObject& body, const std::string& trigger) {
        engine::GameObject* t = at(trigger);
        if (!t) return -1;
        auto* clock = body.getComponent<EntryClock>();
        if (!clock) clock = &body.addComponent<EntryClock>();
        const auto entries = clock->entries;
        const size_t before = entries->size();
        body.transform().setPosition(t->transform().position());
        for (int i = 0; i < 10; ++i) {
            rt.step();
            for (size_t k = before; k < entries->size(); ++k)
                if ((*entries)[k].first == trigger) return (*entries)[k].second;
        }
        return -1;
    }
    // Takes the body out of every trigger, to a spot of its own, for a few frames.
    void leave(engine::GameObject& body) {
        body.transform().setPosition({&body == player ? 0.0f : 40.0f, 1, -40});
        for (int i = 0; i < 3; ++i) rt.step();
    }

    // Game times at which a cue played.
    std::vector<double> cueTimes(const std::string& cue) const {
        std::vector<double> out;
        for (const auto& r : engine::Audio::current()->playLog())
            if (r.clip == "sounds/" + cue + ".wav") out.push_back(r.time);
        return out;
    }
    int plays(const std::string& cue) const { return static_cast<int>(cueTimes(cue).size()); }

    // Steps frames until `until` seconds after `from` and returns the times (since `from`) at
    // which `pred` changed its value.
    std::vector<double> changes(const std::function<bool()>& pred, double from, double until) {
        std::vector<double> out;
        bool last = pred();
        while (engine::Time::time() < from + until - 1e-6) {
            rt.step();
            const bool now = pred();
            if (now != last) out.push_back(engine::Time::time() - from);
            last = now;
        }
        return out;
    }
    // The same for several named signals at once.
    std::map<std::string, std::vector<double>> watch(
        const std::vector<std::pair<std::string, std::function<bool()>>>& signals, double from,
        double until) {
        std::map<std::string, std::vector<double>> out;
        std::vector<bool> last;
        for (const auto& s : signals) {
            last.push_back(s.second());
            out[s.first];
        }
        while (engine::Time::time() < from + until - 1e-6) {
            rt.step();
            for (size_t i = 0; i < signals.size(); ++i) {
                const bool now = signals[i].second();
                if (now != last[i]) out[signals[i].first].push_back(engine::Time::time() - from);
                last[i] = now;
            }
        }
        return out;
    }
};

// Change times match when each lies within a tenth of a frame of the expected one.
inline ::testing::AssertionResult sameTimes(const std::vector<double>& got,
                                            const std::vector<double>& want) {
    bool ok = got.size() == want.size();
    for (size_t i = 0; ok && i < got.size(); ++i) ok = std::abs(got[i] - want[i]) < 0.0017;
    if (ok) return ::testing::AssertionSuccess();
    auto text = [](const std::vector<double>& v) {
        std::string s = "{";
        for (double t : v) s += " " + std::to_string(t);
        return s + " }";
    };
    return ::testing::AssertionFailure()
           << "changes at " << text(got) << ", expected " << text(want);
}

}  // namespace eventstest
