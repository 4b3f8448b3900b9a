// The desktop runner on SDL's offscreen video driver (a window without a screen), and the
// platform services it brings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Devices.h"
#include "engine/app/AppEvents.h"
#include "engine/app/Application.h"
#include "engine/app/desktop/OpenUrl.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
    // The scheme may be in capitals, but a host must follow it. Blanks and line breaks are
    // refused, so an address cannot carry a second argument.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/games?id=3", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(isWebAddress(address), ok) << address;

    // Without a window the address is logged, not opened.
    LogCapture log;
    // Logging the address counts as success; false is kept for refused addresses.
    EXPECT_TRUE(openUrl("https://example.org/maker"));
    EXPECT_TRUE(log.containsInfo("open url: https://example.org/maker"));
    EXPECT_FALSE(openUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.containsWarning("only http:// and https:// addresses"));
}

TEST(AppEvents, ListenersHearChangesOnly) {
    std::vector<bool> heard;
    const int id = AppEvents::onPause([&](bool p) { heard.push_back(p); });
    AppEvents::notifyPause(true);
    // A repeat of the state already told, so the listener is not called; otherwise heard would
    // start with two trues.
    AppEvents::notifyPause(true);
    AppEvents::notifyPause(false);
    AppEvents::removeListener(id);
    AppEvents::notifyPause(true);
    // Leaves the shared pause state off for the tests that follow.
    AppEvents::notifyPause(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(DesktopRunner, RunsTheSceneInAWindowAndTakesScreenshots) {
    // Has to come before runApplication, as SDL picks its video driver when video is started.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = std::filesystem::temp_directory_path() / "vorrelle_desktop_test";
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "frame.png").string();
    const std::string prefs = (dir / "prefs.txt").string();
    // The folder has a fixed name and stays after the test, so a picture from an earlier run could
    // otherwise pass for this one.
    std::filesystem::remove(shot);
    // The picture is asked for at 0.2 seconds, half way through the 0.4 second run.
    std::vector<std::string> args = {"vorrelle", "--scene",      "RenderTest", "--seconds",
                                     "0.4",      "--screenshot", shot,         "--at",
                                     "0.2",      "--prefs",      prefs};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the run is over.
    for (auto& a : args) argv.push_back(a.data());
    LogCapture log;
    const int status = runApplication(static_cast<int>(argv.size()), argv.data(),
                                      {"Vorrelle", "Vorrelle", "Sandbox", {}});
    NEED_GPU(!log.containsInfo("No display available"), "no offscreen window could be made");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(log.containsInfo("Window 1280x720 (offscreen)"));
    EXPECT_TRUE(log.containsInfo("screenshot " + shot));
    // A PNG of the window's size: width and height sit in the header.
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png) << shot;
    // The 8-byte signature, the first chunk's length and its type take 16 bytes; width and height
    // follow, four bytes each.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    // PNG stores numbers high byte first: 1280 arrives as 0, 0, 5, 0, and 5 << 8 is 1280.
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 1280);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 720);
}
