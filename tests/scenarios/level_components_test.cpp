// The staged horror of the game stands in its levels: every component class of the caught
// sequences, the heartbeat and lose screen, the light-off event, the scripted appearances, the
// scares and the random placements is used by at least one of the three cellar scenes (counting
// the prefabs they use), except the one marker that has no behaviour.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"

using namespace engine;
using nlohmann::json;

namespace {

// Component types a scene or prefab file names, following the prefabs it uses.
void collect(const json& j, std::set<std::string>& types, std::set<std::string>& prefabs) {
    if (j.is_object()) {
        if (j.contains("type") && j["type"].is_string()) types.insert(j["type"].get<std::string>());
        if (j.contains("prefab") && j["prefab"].is_string()) {
            const std::string p = j["prefab"].get<std::string>();
            if (prefabs.insert(p).second) {
                auto text = Assets::readText("prefabs/" + p + ".json");
                EXPECT_TRUE(text.has_value()) << "missing prefab " << p;
                if (text) collect(json::parse(*text), types, prefabs);
            }
        }
        for (const auto& [key, value] : j.items()) collect(value, types, prefabs);
    } else if (j.is_array()) {
        for (const json& v : j) collect(v, types, prefabs);
    }
}

}  // namespace

TEST(LevelContent, EveryStagedComponentClassStandsInALevel) {
    Runtime rt;  // sets up the asset folders
    const std::map<std::string, std::vector<std::string>> families = {
        {"caught sequences", {"hitByVorrelle", "VorrelleCrawlAttackEnd", "SafeFallScript"}},
        {"heartbeat and lose screen", {"HeartBeat", "SceneLoseEffect"}},
        {"light-off event", {"FlashlightOff"}},
        {"scripted appearances",
         {"VorrelleArm", "VorrelleCrawlTrigger", "VorrelleDoor", "VorrelleDownFloor",
          "VorrelleStandScript", "VorrelleStartScript", "VorrelleStopScript",
          "VorrelleTriggerScript", "VorrelleUpperFloor", "VorrelleWalk", "TriggerCrawlVorrelle",
          "DestroyCrawlVorrelle", "RandomVorrelleFly"}},
        {"scripted scares",
         {"DatorTriggerScript", "FaceScareTrigger", "FlyingHink", "GirlSee", "HeadTavlaTrigger",
          "ScreamSound", "SoundTriggerScream", "TriggerBang", "TriggerCrawlMan", "TriggerDestroyer",
          "TriggerDoorSlam", "DestroyHead", "disableScript", "PlayGirlHangRope"}},
        {"random placement", {"RandomFaceScare", "RandomObjectPlace", "RandomTriggerPlace"}}};

    std::map<std::string, std::set<std::string>> perLevel;
    std::set<std::string> all;
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        auto text = Assets::readText(std::string("scenes/") + level + ".json");
        ASSERT_TRUE(text.has_value()) << level;
        std::set<std::string> prefabs;
        collect(json::parse(*text), perLevel[level], prefabs);
        all.insert(perLevel[level].begin(), perLevel[level].end());
    }
    for (const auto& [family, classes] : families)
        for (const std::string& c : classes)
            EXPECT_TRUE(all.count(c)) << c << " (" << family << ") stands in no level";
    // The vault shows what the first two do not: the flying head, the heartbeat and lose screen.
    for (const char* c : {"hitByVorrelle", "HeartBeat", "SceneLoseEffect", "VorrelleArm",
                          "VorrelleDoor", "RandomVorrelleFly", "RandomObjectPlace"})
        EXPECT_TRUE(perLevel["Level3"].count(c)) << c << " is not in the vault";
    for (const auto& [level, types] : perLevel) {
        std::string list;
        for (const std::string& t : types) list += (list.empty() ? "" : " ") + t;
        std::printf("%s: %zu component types: %s\n", level.c_str(), types.size(), list.c_str());
    }
}
