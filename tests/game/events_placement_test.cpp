// Random placement at level start: exactly one variant of each group is kept, whatever the
// scene left active; each is drawn about equally often over many starts; the trigger draw is
// written to the log.
#include <gtest/gtest.h>

#include <map>

#include "events_fixture.h"
#include "game/events/RandomFaceScare.h"
#include "game/events/RandomObjectPlace.h"
#include "game/events/RandomTriggerPlace.h"
#include "game/events/RandomVorrelleFly.h"

using namespace engine;

namespace {

// Variants start in a mix of active and inactive, so that both switches are needed.
const char* kGroups = R"(
  {"name": "Faces", "components": [{"type": "RandomFaceScare", "face1": "Faces/A", "face2": "Faces/B", "face3": "Faces/C"}],
   "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]},
  {"name": "Objects", "components": [{"type": "RandomObjectPlace", "object1": "Objects/A", "object2": "Objects/B",
     "object3": "Objects/C", "object4": "Objects/D", "object5": "Objects/E"}],
   "children": [{"name": "A", "active": false}, {"name": "B"}, {"name": "C", "active": false}, {"name": "D"},
                {"name": "E", "active": false}]},
  {"name": "Triggers", "components": [{"type": "RandomTriggerPlace", "trigger1": "Triggers/A",
     "trigger2": "Triggers/B", "trigger3": "Triggers/C"}],
   "children": [{"name": "A"}, {"name": "B"}, {"name": "C", "active": false}]},
  {"name": "Flights", "components": [{"type": "RandomVorrelleFly", "object1": "Flights/A", "object2": "Flights/B",
     "object3": "Flights/C"}],
   "children": [{"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false}]})";

// The 1-based index of the one active child, 0 when none or several are active.
int activeChild(const GameObject& group) {
    int found = 0;
    for (size_t i = 0; i < group.children().size(); ++i)
        if (group.children()[i]->activeSelf()) {
            if (found) return 0;
            found = static_cast<int>(i) + 1;
        }
    return found;
}

}  // namespace

TEST(Placement, EachLevelStartKeepsExactlyTheDrawnVariantAndDrawsAfresh) {
    eventstest::Stage s(kGroups);
    ASSERT_TRUE(s.loaded());
    constexpr int kStarts = 600;
    std::map<std::string, std::map<int, int>> counts;
    int repeats = 0, last = 0;
    for (int start = 0; start < kStarts; ++start) {
        LogCapture log;
        ASSERT_TRUE(s.rt.loadScene("Stage"));
        s.rt.step();
        const std::pair<const char*, int> groups[] = {
            {"Faces", s.at("Faces")->getComponent<game::RandomFaceScare>()->number},
            {"Objects", s.at("Objects")->getComponent<game::RandomObjectPlace>()->number},
            {"Triggers", s.at("Triggers")->getComponent<game::RandomTriggerPlace>()->number},
            {"Flights", s.at("Flights")->getComponent<game::RandomVorrelleFly>()->number}};
        for (const auto& [group, number] : groups) {
            ASSERT_EQ(activeChild(*s.at(group)), number) << group << " at start " << start;
            ++counts[group][number];
        }
        const int drawn = groups[2].second;
        int logged = 0;
        for (const LogLine& l : log.lines())
            logged += l.level == LogLevel::Info && l.text == std::to_string(drawn);
        EXPECT_EQ(logged, 1) << "start " << start;
        repeats += drawn == last;
        last = drawn;
    }
    for (const auto& [group, byNumber] : counts) {
        const int variants = group == "Objects" ? 5 : 3;
        ASSERT_EQ(static_cast<int>(byNumber.size()), variants) << group;
        for (const auto& [number, n] : byNumber) {
            EXPECT_GE(number, 1);
            EXPECT_LE(number, variants);
            // Within about four standard deviations of an equal share.
            EXPECT_NEAR(n, kStarts / variants, kStarts / variants * 0.25) << group << " " << number;
        }
    }
    EXPECT_LT(repeats, kStarts / 2);  // no draw is remembered from the start before
}
