/*
 * Writes small scene and prefab files to a temporary folder, loads them through a real Runtime and
 * checks the objects that result. A probe component with one field of each kind under test shows
 * how JSON values, object paths and calls arrive in C++. The fixture makes the folders and a
 * shared prefab before it starts the Runtime, and each test adds its own scenes before loading
 * them. The tests cover good files, the message for each kind of mistake, replacing a scene at the
 * end of a frame, and prefabs made at run time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Carries the field types the scenes set. The starting values matter: a speed of 4 or a flag of
// true after loading means that the file's value never arrived.
class Probe : public Component {
public:
    float speed = 4;
    int count = 0;
    bool flag = true;
    std::string label;
    Vec3 offset{0};
    Color tint{1, 1, 1, 1};
    Ref<GameObject> target;
    Ref<Probe> other;
    std::vector<Ref<GameObject>> points;
    Action onHit;
    // Not listed in describe(), so scene files cannot set it; it only counts the calls that reach
    // poke() and pokeBy().
    int pokes = 0;
    void poke() { ++pokes; }
    void pokeBy(int n) { pokes += n; }
    // The names given here are the keys scene files use and the ones error messages quote.
    // Operations are what an Action calls by name, as in "Probe.pokeBy". A member left out is
    // unknown to the loader.
    static void describe(Fields<Probe>& f) {
        f.field("speed", &Probe::speed)
            .field("count", &Probe::count)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("other", &Probe::other)
            .field("points", &Probe::points)
            .field("onHit", &Probe::onHit)
            .op("poke", &Probe::poke)
            .op("pokeBy", &Probe::pokeBy);
    }
};
ENGINE_COMPONENT(Probe)

struct SceneFiles : ::testing::Test {
    // Process id and test name together give each test its own folder. The name can be read here
    // because the fixture is built while its test is already current.
    fs::path root = fs::temp_directory_path() / ("vorrelle-scenes-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Runtime> rt;
    // The folders come first: an ofstream creates a file but not its directory, and would fail
    // without a word.
    void SetUp() override {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        // The prefab refers to itself in both directions: the root's target is its child "Head",
        // and Head's other is ".", the root. Neither path names the root, so an instance can be
        // renamed.
        prefab("Rig", R"({"name": "Rig", "components": [{"type": "Probe", "target": "Head", "label": "rig"}],
                          "children": [{"name": "Head", "components": [{"type": "Probe", "other": "."}]}]})");
        RuntimeOptions o;
        o.assetRoots = {root.string()};
        rt = std::make_unique<Runtime>(o);
    }
    // The Runtime ends before the folder it uses as asset root is deleted.
    void TearDown() override {
        rt.reset();
        fs::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a load reads it. Writing the same name again replaces the text.
    void scene(const std::string& name, const std::string& text) { std::ofstream(root / "scenes" / (name + ".json")) << text; }
    void prefab(const std::string& name, const std::string& text) { std::ofstream(root / "prefabs" / (name + ".json")) << text; }
    World& w() { return rt->world(); }
};
}  // namespace

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesAndPrefabs) {
    scene("Good", R"({"objects": [
      {"name": "A", "tag": "door", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "speed": 2.5, "count": 3, "flag": false, "label": "hi",
                       "offset": [1, 0, 0], "tint": "#ff000080", "target": "B/C", "other": "B/C",
                       "points": ["B", "B/C"], "onHit": [{"target": "B/C", "call": "Probe.pokeBy", "arg": 2}]}]},
      {"name": "B", "active": false, "children": [{"name": "C", "components": [{"type": "Probe"}]}]},
      {"prefab": "Rig", "name": "Player", "position": [0, 1, 0],
       "overrides": [{"path": "Head", "set": {"Probe.speed": 9},
                      "children": [{"name": "Lamp", "components": [{"type": "Probe", "target": "Player"}]}]}],
       "children": [{"name": "Extra", "components": [{"type": "Probe", "target": "Player/Head"}]}]}
    ]})");
    ASSERT_TRUE(rt->loadScene("Good"));
    GameObject* a = w().findPath("A");
    ASSERT_TRUE(a);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_FALSE(p->flag);
    EXPECT_EQ(p->label, "hi");
    // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(a->tag(), "door");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    GameObject* c = w().findPath("B/C");
    // B/C stands after A in the file, so paths can only be resolved once the objects exist. It
    // also sits under the inactive B and is still found.
    EXPECT_EQ(p->target.get(), c);
    EXPECT_EQ(p->other.get(), c->getComponent<Probe>());
    ASSERT_EQ(p->points.size(), 2u);
    // The action passes its "arg" of 2 to pokeBy on C, which raises pokes from 0 to 2 even though
    // C's parent is inactive.
    p->onHit.invoke();
    EXPECT_EQ(c->getComponent<Probe>()->pokes, 2);
    // Prefab references resolve inside the instance; overrides apply on top.
    GameObject* player = w().findPath("Player");
    // The instance takes the name "Player" from the scene, while the child keeps the prefab's
    // name.
    GameObject* head = w().findPath("Player/Head");
    EXPECT_EQ(player->getComponent<Probe>()->target.get(), head);
    EXPECT_EQ(head->getComponent<Probe>()->other.get(), player->getComponent<Probe>());  // "." is the prefab root
    EXPECT_EQ(head->getComponent<Probe>()->speed, 9);
    // Children listed beside a prefab belong to the scene, so their paths start at the scene root:
    // "Player/Head", not "Head" as inside the prefab.
    EXPECT_EQ(w().findPath("Player/Extra")->getComponent<Probe>()->target.get(), head);
    // Objects an override adds sit below its path; their references start at the scene root.
    GameObject* lamp = w().findPath("Player/Head/Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->getComponent<Probe>()->target.get(), player);
    std::string v;
    // The path is the object's path, then the component and the field, parted by dots. Values
    // travel as text, so the speed of 9 reads back as "9".
    EXPECT_TRUE(readFieldByPath(w(), "Player/Head.Probe.speed", v));
    EXPECT_EQ(v, "9");
    EXPECT_TRUE(setFieldByPath(w(), "Player/Head.Probe.label=ghost", v));
    EXPECT_EQ(head->getComponent<Probe>()->label, "ghost");
}

TEST_F(SceneFiles, EveryErrorNamesFileObjectAndFieldAndKeepsTheRunningScene) {
    // Loaded first so that there is a running scene for the failed loads to leave alone.
    scene("Base", R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(rt->loadScene("Base"));
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"objects": [ {"name": "X",, } ]})", "scenes/Bad.json: malformed JSON"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: object \"X\": unknown component class \"Nope\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "sped": 1}]}]})",
         "object \"X\": field \"Probe.sped\": Probe has no such field"},
        {R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
         "object \"X/Y\": field \"Probe.speed\": expected a number, got text"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "target": "Nowhere"}]}]})",
         "field \"Probe.target\": no object at path \"Nowhere\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "other": "X/Y"}], "children": [{"name": "Y"}]}]})",
         "field \"Probe.other\": object \"X/Y\" has no Probe"},
        {R"({"objects": [{"prefab": "Missing"}]})", "prefab \"Missing\" not found"},
        {R"({"objects": [{"name": "X", "colour": 1}]})", "unknown key \"colour\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "onHit": [{"target": "X", "call": "Probe.jump"}]}]}]})",
         "Probe has no operation \"jump\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "count": 1.5}]}]})",
         "expected a whole number"},
        {R"({"objects": [{"name": "X", "position": [1, 2]}]})", "\"position\" must be [x, y, z]"},
    };
    for (const auto& c : cases) {
        scene("Bad", c.text);
        // A new capture for each case, so that the line count below starts from zero.
        LogCapture log;
        // Keeps the expected errors out of the test output while the capture still records them.
        // Echo is back on before the ASSERT below, which could otherwise leave the test with it
        // off.
        Log::setEchoToStderr(false);
        EXPECT_FALSE(rt->loadScene("Bad")) << c.text;
        Log::setEchoToStderr(true);
        // One mistake gives exactly one line, with no follow-up errors.
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].text.find(c.expect), std::string::npos) << log.lines()[0].text;
        EXPECT_EQ(w().sceneName(), "Base");
        EXPECT_TRUE(w().findPath("Keep"));
    }
    LogCapture log;
    Log::setEchoToStderr(false);
    // A name with path parts is refused as a name, before any talk of a missing file; "Absent" is
    // a proper name and gets the other message.
    EXPECT_FALSE(rt->loadScene("../etc/passwd"));
    EXPECT_FALSE(rt->loadScene("Absent"));
    Log::setEchoToStderr(true);
    EXPECT_TRUE(log.containsWarning("not a valid scene name"));
    EXPECT_TRUE(log.containsWarning("scenes/Absent.json not found"));
}

TEST_F(SceneFiles, LoadingAtTheEndOfTheFrameReplacesAllButKeptObjects) {
    scene("One", R"({"objects": [{"name": "Old"}, {"name": "Kept", "keep": true}]})");
    scene("Two", R"({"objects": [{"name": "New", "components": [{"type": "Probe", "target": "Kept"}]}]})");
    ASSERT_TRUE(rt->loadScene("One"));
    // A paused game must still change scene, and the load must set the scale back to 1, as checked
    // below.
    Time::setTimeScale(0);
    // The free function only asks for the load, unlike rt->loadScene(), which has finished when it
    // returns. The step() below carries it out.
    loadScene("Two");
    EXPECT_TRUE(w().findPath("Old"));  // not before the frame ends
    LogCapture log;
    rt->step();
    EXPECT_FALSE(w().findPath("Old"));
    ASSERT_TRUE(w().findPath("New"));
    // "Kept" is not in scene Two's file. The path resolves because the kept object is in the world
    // when the new scene's references are looked up.
    EXPECT_EQ(w().findPath("New")->getComponent<Probe>()->target.get(), w().findPath("Kept"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.containsInfo("scene Two loaded"));
}

TEST_F(SceneFiles, PrefabsInstantiateAtRunTime) {
    scene("Empty", R"({"objects": []})");
    ASSERT_TRUE(rt->loadScene("Empty"));
    SceneBuilder b(w());
    GameObject* rig = b.instantiate("Rig");
    ASSERT_TRUE(rig);
    // The references are already set when instantiate() returns, with no frame in between, and
    // "Head" is looked up inside the new rig.
    EXPECT_EQ(rig->getComponent<Probe>()->target.get(), rig->findChild("Head"));
    LogCapture log;
    Log::setEchoToStderr(false);
    // A missing prefab gives null and a single warning, so callers have to check the result.
    EXPECT_EQ(b.instantiate("Nope"), nullptr);
    Log::setEchoToStderr(true);
    EXPECT_EQ(log.warningCount(), 1);
}
