// Drawn frames of the family vault, offscreen at 1280×720: four spots along the way down and the
// end behind the tomb door. Each frame is kept as a PNG in the test's working folder
// ("level3-frames/") to be looked at; each must show its spot, lit by the flashlight and the
// candles, and not a black or flat grey screen. The frames between are stepped undrawn. What
// drawing the vault costs is bench/render_level's to measure.
#include <gtest/gtest.h>

#include <filesystem>

#include "Devices.h"
#include "FrameSteps.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kUpperFloor = -3.05f, kLowerFloor = -6.74f;

struct Frame {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    float mean(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        int n = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
    float mean() const { return mean(0, 0, 1, 1); }
    // Share of pixels brighter than `level`: a lit scene has shape, not a flat wash.
    float litShare(int level) const {
        size_t lit = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if ((rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3 > level) ++lit;
        return float(lit) / float(w * h);
    }
};

struct Level3Frames : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    fs::path dir = fs::current_path() / "level3-frames";

    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.width = kWidth;
        o.height = kHeight;
        o.seeded = true;
        o.seed = 3;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
        fs::create_directories(dir);
        ASSERT_TRUE(rt->loadScene("Level3"));
        // She stays where a frame puts her.
        for (const char* f : {"moveSpeed=0", "teleportRepeating=100000", "youAreDead=true"}) {
            std::string error;
            ASSERT_TRUE(
                setFieldByPath(rt->world(), std::string("Vorrelle.NPCMovement.") + f, error))
                << error;
        }
        run(4.5);  // the fade from black is over
    }
    World& w() { return rt->world(); }
    void run(double seconds) {
        testsupport::stepUndrawn(*rt, *renderer, testsupport::framesIn(seconds));
    }
    // The player stands on a floor at (x, z) and looks along `yaw`, a little down.
    void standAt(float x, float floor, float z, float yaw, float pitch = 8) {
        GameObject* p = w().findPath("Player");
        p->transform().setPosition({x, floor + 1.0f, z});
        p->transform().setEulerAngles({0, yaw, 0});
        w().findPath("Player/Head")->transform().setLocalEulerAngles({pitch, 0, 0});
        w().module<Physics>()->syncTransforms();
    }
    Frame draw(const std::string& name) {
        testsupport::stepToDrawn(*rt, *renderer, testsupport::framesIn(0.5));
        Frame f;
        f.rgba = renderer->readPixels(f.w, f.h);
        renderer->saveScreenshot((dir / (name + ".png")).string());
        std::printf("frame %s\n", (dir / (name + ".png")).string().c_str());
        return f;
    }
    void expectReadable(const Frame& f, const std::string& name) {
        EXPECT_GT(f.mean(), 3) << name << " is black";
        EXPECT_LT(f.mean(), 110) << name << " is washed out";
        // Dark but readable: lit shapes against real darkness, never a flat grey.
        EXPECT_GT(f.litShare(40), 0.01f) << name << " shows too little";
        EXPECT_LT(f.litShare(8), 0.95f) << name << " has no darkness";
    }
};

}  // namespace

TEST_F(Level3Frames, FourSpotsOfTheVaultAndItsEnd) {
    // 1. The gallery of burial niches, a candle in each, running away from the antechamber.
    standAt(12.5f, kUpperFloor, -5.4f, 62);
    expectReadable(draw("level3-1-gallery"), "gallery");

    // 2. Down an aisle of the library's rotten shelves to the lectern's candle.
    standAt(36.0f, kUpperFloor, -15.2f, 182);
    expectReadable(draw("level3-2-library"), "library");

    // 3. The crypt gate, shut, with its message showing while the player stands before it.
    standAt(23.3f, kLowerFloor, -15.5f, -90, 4);
    run(0.3);
    EXPECT_TRUE(w().findPath("LevelHud/Messages/GateLocked")->activeSelf());
    expectReadable(draw("level3-3-gate"), "gate");

    // 4. Vorrelle in the flashlight in the nursery, between the bed and the rocking horse.
    GameObject* v = w().findPath("Vorrelle");
    v->transform().setPosition({41.0f, kLowerFloor + 0.92f, -23.6f});
    v->transform().setEulerAngles({0, 0, 0});
    standAt(41.0f, kLowerFloor, -19.8f, 180, 6);
    expectReadable(draw("level3-4-nursery-vorrelle"), "nursery");

    // The end: the tomb door opens on her small coffin and she walks out of it.
    w().findPath("Player/Head")->setActive(false);
    v->setActive(false);
    w().findPath("VorrelleEnd")->setActive(true);
    run(5.5);
    const Frame end = draw("level3-5-end");
    expectReadable(end, "end");
    EXPECT_FALSE(w().findPath("Doors/DoorTomb/Hinge")->activeSelf()) << "the real leaf stays shut";
}

TEST_F(Level3Frames, TheLoseScreenInFrontOfTheDeadPlayersEyes) {
    standAt(40.5f, kLowerFloor, -20.0f, 180);
    std::string error;
    ASSERT_TRUE(setFieldByPath(w(), "Player.PlayerHealth.health=0", error)) << error;
    run(1.0);  // she rushes out of the noise
    const Frame rush = draw("level3-6-lose-screen-rush");
    EXPECT_GT(rush.mean(), 20) << "the noise fills the view";
    run(5.5);  // the noise has bled red, collapsed and gone; the buttons show
    expectReadable(draw("level3-7-lose-screen-end"), "lose screen");
}
