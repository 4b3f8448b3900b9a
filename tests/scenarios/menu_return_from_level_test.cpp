// The door test level played through the game binary from start to finish: walking its one
// corridor, tapping every door on the way, back in the menu after the last door.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string runGame(const std::string& args) {
    const std::string cmd = std::string(VORRELLE_BINARY) + " " + args + " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}
}  // namespace

TEST(ReturnFromLevel, WalkingTheDoorTestLevelOpensEveryDoorAndEndsInTheMenu) {
    const fs::path dir =
        fs::temp_directory_path() / ("vorrelle-route-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Forward the whole way, a tap at the middle of the screen four times a second; the
    // advertisement on the way out is closed once its close button wakes.
    std::ostringstream script;
    script
        << R"({"events": [{"t": 0.3, "key": "down", "name": "W"}, {"t": 16, "key": "up", "name": "W"})";
    for (int i = 0; i < 62; ++i) {
        const double t = 0.4 + 0.25 * i;
        script << ", {\"t\": " << t << ", \"touch\": \"down\", \"x\": 640, \"y\": 360}"
               << ", {\"t\": " << t + 0.05 << ", \"touch\": \"up\", \"x\": 640, \"y\": 360}";
    }
    script << R"(, {"t": 32, "press": "HouseAdInterstitial/Panel/Close"}]})";
    std::ofstream(dir / "route.json") << script.str();

    std::string watches;
    for (const char* door :
         {"Door", "DoorCellar", "DoorLocked", "DoorPrison", "DoorSteel", "DoorFine"})
        watches += std::string(" --watch ") + door + "/Hinge.DoorOpenClosed.doorOpen";
    const std::string out =
        runGame("--headless --scene DoorTest --prefs " + (dir / "prefs.txt").string() +
                " --input " + (dir / "route.json").string() + " --seconds 34" + watches +
                " --watch LevelHud/Books/Digit.Counter.counter --watch "
                "LevelHud/Keys/Digit.CountKey.keys");
    fs::remove_all(dir);

    // Every door on the way opened; five keys found, four used; all eight books.
    for (const char* door :
         {"Door", "DoorCellar", "DoorLocked", "DoorPrison", "DoorSteel", "DoorFine"})
        EXPECT_NE(out.find(std::string("watch t=20.00 ") + door +
                           "/Hinge.DoorOpenClosed.doorOpen=true\n"),
                  std::string::npos)
            << door << "\n"
            << out;
    EXPECT_NE(out.find("watch t=20.00 LevelHud/Books/Digit.Counter.counter=8\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("watch t=20.00 LevelHud/Keys/Digit.CountKey.keys=1\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("info: scene Menu loaded"), std::string::npos) << out;
}
