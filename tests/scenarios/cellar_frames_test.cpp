// Drawn frames of the prison block and of both levels' ends, offscreen (skipped where no GL
// context can be made). The player is put at a spot and turned to a point; each frame must show
// something there, and the one that is about a thing must show that thing. The frames are saved
// under the temporary folder's "vorrelle-cellar-frames" to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "Devices.h"
#include "FrameSteps.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/world/Counter.h"
#include "game/world/FlashlightOff.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testsupport::Frame;

constexpr int kWidth = 640, kHeight = 360;

struct Frames : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    fs::path dir = fs::temp_directory_path() / "vorrelle-cellar-frames";

    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.width = kWidth;
        o.height = kHeight;
        o.seeded = true;
        o.seed = 5;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
        fs::create_directories(dir);
    }
    World& w() { return rt->world(); }
    GameObject& at(const std::string& path) {
        GameObject* o = w().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Frames stepped undrawn; only those judged are drawn.
    void run(double seconds) {
        testsupport::stepUndrawn(*rt, *renderer, testsupport::framesIn(seconds));
    }
    Frame draw(const std::string& name) {
        testsupport::stepToDrawn(*rt, *renderer, 1);
        Frame f;
        f.rgba = renderer->readPixels(f.w, f.h);
        renderer->saveScreenshot((dir / (name + ".png")).string());
        return f;
    }
    std::string saved(const std::string& name) const {
        return "frame saved as " + (dir / (name + ".png")).string();
    }
    // Loads a level with Vorrelle held where she stands, past its fade from black.
    void level(const std::string& scene) {
        ASSERT_TRUE(rt->loadScene(scene));
        std::string error;
        for (const char* f : {"moveSpeed=0", "teleportRepeating=100000"})
            EXPECT_TRUE(setFieldByPath(w(), std::string("Vorrelle.NPCMovement.") + f, error))
                << error;
        run(4.0);
    }
    // Puts the player (its own controls off) on a spot of the floor, looking at a point.
    void stand(const Vec3& feet, const Vec3& lookAt, double settle = 0.5) {
        GameObject& player = at("Player");
        player.getComponent<game::FPSControllerNEW>()->setEnabled(false);
        at("Player/Head/HeadBob/Main Camera")
            .getComponent<game::CameraFollowExample>()
            ->setEnabled(false);
        const Vec3 d = lookAt - feet;
        player.transform().setPosition(feet + Vec3(0, 1.0f, 0));
        player.transform().setEulerAngles(Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0));
        w().module<Physics>()->syncTransforms();
        run(settle);
    }
    Rect around(const Vec3& world, float size) {
        const Vec3 s = Camera::main()->worldToScreenPoint(world);
        return Rect(s.x - size / 2, s.y - size / 2, size, size);
    }
};

}  // namespace

TEST_F(Frames, Level2FromTheGuardRoomToTheChapel) {
    ASSERT_NO_FATAL_FAILURE(level("Level2"));
    // The first sight: the guard room's door and the radio's corner.
    const Frame start = draw("level2-guard-room");
    EXPECT_GT(start.mean(), 3) << saved("level2-guard-room");

    // Down the cell block with the bars on both sides.
    stand({12.0f, -3.05f, -10.5f}, {30.0f, -2.0f, -10.5f});
    const Frame hall = draw("level2-cell-block");
    EXPECT_GT(hall.mean(), 3) << saved("level2-cell-block");

    // The chapel and the final door.
    stand({22.5f, -6.74f, -3.5f}, {16.5f, -5.5f, -4.0f});
    const Frame chapel = draw("level2-chapel");
    EXPECT_GT(chapel.mean(), 3) << saved("level2-chapel");
}

TEST_F(Frames, Level2ShowsVorrelleInTheFlashlight) {
    ASSERT_NO_FATAL_FAILURE(level("Level2"));
    GameObject& vorrelle = at("Vorrelle");
    const Vec3 her(24.0f, -2.152f, -10.5f);
    vorrelle.transform().setPosition(her);
    stand({19.0f, -3.05f, -10.5f}, her);
    const Frame f = draw("level2-vorrelle");
    // Her pale dress stands out against the dark hall around her.
    const Rect body = around(her, 24), left = around(her + Vec3(0, 0, 1.6f), 24);
    EXPECT_GT(f.mean(body), f.mean(left) + 8) << saved("level2-vorrelle");
}

TEST_F(Frames, Level2DuringTheLightsOut) {
    ASSERT_NO_FATAL_FAILURE(level("Level2"));
    stand({33.0f, -6.74f, -17.5f}, {26.0f, -6.0f, -17.5f});
    const Frame before = draw("level2-pump-room");
    // Into the failing light: its first white flash shows the whole pump room.
    at("Staged/PumpsLightsOut").getComponent<game::FlashlightOff>()->number = 1;
    stand({30.5f, -6.74f, -15.8f}, {26.0f, -6.0f, -17.5f}, 0.1);
    const Frame flash = draw("level2-lights-out");
    EXPECT_GT(flash.mean(), 2 * before.mean()) << saved("level2-lights-out");
}

TEST_F(Frames, EachLevelsEndShowsTheDoorOpenAndHerBehindIt) {
    struct End {
        const char* scene;
        Vec3 feet, door;
    } ends[] = {{"Level1", {20.0f, -3.05f, -16.6f}, {20.0f, -1.8f, -18.5f}},
                {"Level2", {18.6f, -6.74f, -4.0f}, {16.5f, -5.5f, -4.0f}}};
    for (const End& e : ends) {
        SCOPED_TRACE(e.scene);
        ASSERT_NO_FATAL_FAILURE(level(e.scene));
        stand(e.feet, e.door);
        at("LevelHud/Books/Digit").getComponent<game::Counter>()->counter = 8;
        GameObject* door = w().findAllWithTag("headdoor").front();
        // A tap on the leaf where it shows.
        const Vec3 s = Camera::main()->worldToScreenPoint(e.door);
        Input::Driver::touchDown(2, Vec2(s.x, s.y));
        rt->step();
        Input::Driver::touchUp(2, Vec2(s.x, s.y));
        run(2.2);  // the end set piece takes over
        const Frame shut = draw(std::string(e.scene) + "-end-closed");
        run(3.0);
        const std::string name = std::string(e.scene) + "-end-open";
        const Frame open = draw(name);
        EXPECT_GT(open.mean(), 3) << saved(name);
        EXPECT_GT(std::abs(door->transform().localEulerAngles().y), 80) << "the door stayed shut";
        // Where the leaf stood, the lit room behind it and her figure now show.
        const Rect middle(0.4f * kWidth, 0.3f * kHeight, 0.2f * kWidth, 0.4f * kHeight);
        EXPECT_GT(std::abs(open.mean(middle) - shut.mean(middle)), 4) << saved(name);
    }
}
