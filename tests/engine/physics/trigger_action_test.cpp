// A trigger volume's scene-bound calls: they run when a body with the chosen tag walks in, once
// or on every entry, and never for other tags.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerAction.h"

using namespace engine;

namespace {

struct Zone : ::testing::Test {
    Runtime rt;
    World& w = rt.world();
    TriggerAction* action = nullptr;
    int calls = 0;

    void SetUp() override {
        GameObject& zone = w.createObject("Zone");
        auto& box = zone.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        action = &zone.addComponent<TriggerAction>();
        action->onEnter.addListener([this] { ++calls; });
    }
    GameObject& body(const std::string& tag) {
        GameObject& o = w.createObject(tag + "Body");
        o.setTag(tag);
        o.transform().setPosition({10, 0, 0});
        o.addComponent<SphereCollider>().radius = 0.25f;
        o.addComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    // In and out again, a step in each place.
    void passThrough(GameObject& o) {
        o.transform().setPosition({0, 0, 0});
        rt.step(Time::kFixedDeltaTime);
        rt.step(Time::kFixedDeltaTime);
        o.transform().setPosition({10, 0, 0});
        rt.step(Time::kFixedDeltaTime);
    }
};

}  // namespace

TEST_F(Zone, CallsOnceForTheTaggedBodyAndNeverForOthers) {
    GameObject& stranger = body("player");  // a tag differing only in case
    passThrough(stranger);
    EXPECT_EQ(calls, 0);
    GameObject& player = body("Player");
    passThrough(player);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(action->timesFired, 1);
    passThrough(player);
    EXPECT_EQ(calls, 1) << "a second entry calls nothing";
}

TEST_F(Zone, CallsOnEveryEntryWhenNotOnce) {
    action->once = false;
    GameObject& player = body("Player");
    passThrough(player);
    passThrough(player);
    EXPECT_EQ(calls, 2);
}
