#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/app/Runtime.h"

using namespace engine;

namespace {
const std::string kScript = std::string(VORRELLE_TEST_FIXTURES) + "/greybox_walk.json";

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

// The script walks forward on the stick for two seconds, drags the look area to the right and a
// little upwards, then walks on for a second.
TEST(GreyboxWalk, ScriptedTouchesWalkForwardTurnRightAndWalkOn) {
    Runtime rt;
    ASSERT_TRUE(rt.loadScene("Greybox"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(readFile(kScript), kScript, error)) << error;
    rt.addFrameHook([&] { script.deliver(rt); });
    Transform& player = rt.world().find("Player")->transform();
    const Vec3 spawn = rt.world().find("PlayerSpawn")->transform().position();

    rt.runFor(2.4);
    const Vec3 walked = player.position();
    EXPECT_GT(walked.z - spawn.z, 7.0f);  // 4 units per second at full deflection
    EXPECT_NEAR(walked.x, spawn.x, 0.01f);

    rt.runFor(1.3);
    const float yaw = player.eulerAngles().y;
    EXPECT_NEAR(yaw, 50, 1);  // 20 drags of 20 pixels at the default sensitivity
    EXPECT_LT(glm::distance(player.position(), walked), 0.01f);

    rt.runFor(1.3);
    const Vec3 d = player.position() - walked;
    EXPECT_GT(glm::length(Vec2(d.x, d.z)), 3.5f);
    EXPECT_NEAR(std::atan2(d.x, d.z) * kRad2Deg, yaw, 1);  // along the new facing
}

TEST(GreyboxWalk, RunsFromTheCommandLineWithWatches) {
    // A preference file of its own: a test never touches the player's real one.
    const std::string prefs = (std::filesystem::temp_directory_path() /
                               ("vorrelle-greybox-prefs-" + std::to_string(::getpid()) + ".txt"))
                                  .string();
    const std::string cmd =
        std::string(VORRELLE_BINARY) + " --headless --prefs " + prefs + " --scene Greybox --seconds 5 --input " +
        kScript + " --watch 'Player/Head/HeadBob/Main Camera.CameraFollowExample.rotationx'" +
        " --watch Player.FPSControllerNEW.forwardSpeed 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    EXPECT_EQ(::pclose(p), 0) << out;
    std::filesystem::remove(prefs);
    // The upward part of the drag: 20 moves of 4 pixels, 0.25 degrees each.
    EXPECT_NE(
        out.find("watch t=5.00 Player/Head/HeadBob/Main Camera.CameraFollowExample.rotationx=5\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("watch t=5.00 Player.FPSControllerNEW.forwardSpeed=4\n"), std::string::npos)
        << out;
}
