/*
 * Runs components through a Runtime and checks which lifecycle callbacks fire, in what order, and
 * how objects and components are looked up. Recorder appends "id.event" strings to one list shared
 * by the tests, and take() copies that list out and empties it, so each expectation covers only
 * what happened since the previous take(). Time advances only through explicit rt.step calls, and
 * the unspent part of a physics step carries into the next one.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

class Recorder : public Component {
public:
    std::string id = "r";
    void awake() override { calls.push_back(id + ".awake"); }
    void onEnable() override { calls.push_back(id + ".enable"); }
    void start() override { calls.push_back(id + ".start"); }
    void update() override { calls.push_back(id + ".update"); }
    void lateUpdate() override { calls.push_back(id + ".late"); }
    void fixedUpdate() override { calls.push_back(id + ".fixed"); }
    void onDisable() override { calls.push_back(id + ".disable"); }
    void onDestroy() override { calls.push_back(id + ".destroy"); }
};

// Overrides nothing, so it leaves no entries in calls; the lookup tests use it as a component that
// is neither a Base nor a Poked.
class Quiet : public Component {};

// Lookups by a base class, a final class and an interface beside Component.
class Base : public Component {};
class Derived final : public Base {};
struct Poked {
    virtual ~Poked() = default;
    virtual int poked() = 0;
};
class Both : public Component, public Poked {
public:
    int poked() override { return 7; }
};
ENGINE_COMPONENT(Derived)
ENGINE_COMPONENT(Both)

std::vector<std::string> take() {
    auto out = calls;
    calls.clear();
    return out;
}

struct LifecycleTest : ::testing::Test {
    // calls outlives each fixture, so entries left by an earlier test have to go before the next
    // one compares whole lists.
    void SetUp() override { calls.clear(); }
    Runtime rt;
};
}  // namespace

TEST_F(LifecycleTest, OrderWithinAFrame) {
    GameObject& o = rt.world().createObject("A");
    o.addComponent<Recorder>().id = "a";  // id set after awake ran, so awake logs "r"
    EXPECT_EQ(take(), (std::vector<std::string>{"r.awake", "r.enable"}));
    rt.step(0.02f);  // exactly one physics step
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
    rt.step(0.01f);  // half a step: no fixed update
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.late"}));
    // The 0.01 left over from the previous step plus 0.05 gives 0.06, which is three fixed steps
    // of 0.02, all run before the single update.
    rt.step(0.05f);  // carries the half step: three steps
    EXPECT_EQ(take(), (std::vector<std::string>{"a.fixed", "a.fixed", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    GameObject& parent = rt.world().createObject("P");
    GameObject& child = rt.world().createObject("C", &parent);
    // Deactivated before the component is attached, so awake has to wait as well as enable.
    parent.setActive(false);
    child.addComponent<Recorder>();
    EXPECT_TRUE(take().empty());
    // Too short for a physics step, and it still counts: 0.005 here plus 0.01 below is 0.015,
    // under 0.02, so no "r.fixed" is expected at the end.
    rt.step(0.005f);
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.awake", "r.enable"}));
    parent.setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.disable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // The second activation gives enable without another awake; start comes only now because no
    // step ran while the object was first active.
    parent.setActive(true);
    rt.step(0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, DisabledComponentsGetNoFrameCallsAndStartWaits) {
    GameObject& o = rt.world().createObject();
    Recorder& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    // Discards the entries from attaching and disabling, which are not under test here.
    take();
    rt.step(0.02f);
    EXPECT_TRUE(take().empty());
    r.setEnabled(true);
    rt.step(0.01f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
    r.setEnabled(false);
    // Repeating the same state must not notify again, so one "r.disable" is expected for two
    // calls.
    r.setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"r.disable"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    GameObject& o = rt.world().createObject("Doomed");
    GameObject& kid = rt.world().createObject("Kid", &o);
    // The recorder sits on the child, so its entries show that destroying the parent reaches down
    // the hierarchy.
    kid.addComponent<Recorder>().id = "k";
    Ref<GameObject> ref(&o), kidRef(&kid);
    rt.step();
    take();
    destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Ends the frame directly instead of stepping, which keeps update entries out of the list;
    // afterwards only the Refs are consulted, not o or kid.
    rt.world().endFrame();
    EXPECT_EQ(take(), (std::vector<std::string>{"k.disable", "k.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(rt.world().find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, FindByNameTagPathAndType) {
    World& w = rt.world();
    GameObject& a = w.createObject("Door");
    a.setTag("door");
    GameObject& b = w.createObject("Handle", &a);
    b.addComponent<Quiet>();
    GameObject& hidden = w.createObject("Door");
    hidden.setActive(false);
    EXPECT_EQ(w.find("Door"), &a);
    EXPECT_EQ(w.findWithTag("door"), &a);
    EXPECT_EQ(w.findPath("Door/Handle"), &b);
    EXPECT_EQ(b.getComponent("Quiet"), b.getComponent<Quiet>());
    a.setActive(false);
    EXPECT_EQ(w.find("Door"), nullptr);       // only active objects are found by name
    EXPECT_EQ(w.findPath("Door/Handle"), &b);  // paths reach inactive ones
    EXPECT_EQ(w.findWithTag("door"), nullptr);
}

TEST_F(LifecycleTest, LookupsByClassFindSubclassesAndInterfacesHoweverAttached) {
    GameObject& o = rt.world().createObject("Mixed");
    o.addComponent<Quiet>();
    Derived& first = o.addComponent<Derived>();
    // Attached between the two Derived components, so the Base list below must skip it and still
    // keep attachment order.
    ASSERT_NE(addComponentByName(o, "Both"), nullptr);
    Component* second = addComponentByName(o, "Derived");
    GameObject& plain = rt.world().createObject("Plain");
    plain.addComponent<Quiet>();
    for (int round = 0; round < 2; ++round) {  // the second round reads what the first found
        SCOPED_TRACE(round);
        EXPECT_EQ(o.getComponent<Base>(), &first);
        EXPECT_EQ(o.getComponent<Derived>(), &first);
        EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{&first, static_cast<Base*>(second)}));
        ASSERT_NE(o.getComponent<Poked>(), nullptr);
        // Poked does not derive from Component, so the lookup must return a pointer to the Poked
        // part of Both; getting 7 from the virtual call shows that it does.
        EXPECT_EQ(o.getComponent<Poked>()->poked(), 7);
        EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
        EXPECT_EQ(plain.getComponent<Base>(), nullptr);
        EXPECT_EQ(plain.getComponent<Poked>(), nullptr);
        EXPECT_NE(plain.getComponent<Component>(), nullptr);
    }
}
