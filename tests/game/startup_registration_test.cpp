// Every registration written in the engine's and game's sources has run in this program, and
// every component class is in the registry: a static link that dropped a file would fail here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/scene/Registry.h"
#include "engine/scene/Startup.h"

namespace {
namespace fs = std::filesystem;

struct Declared {
    std::set<std::string> startups;    // as recorded when they run
    std::set<std::string> components;  // registry names
};

Declared scanSources() {
    const std::regex startup(R"(^ENGINE_STARTUP\(\s*(\w+)\s*\))");
    const std::regex component(R"(^ENGINE_COMPONENT\(\s*(\w+)\s*\))");
    const std::regex named(R"(^ENGINE_COMPONENT_NAMED\(\s*(\w+)\s*,\s*\"([^\"]+)\"\s*\))");
    Declared d;
    for (const char* dir : {"engine", "game"})
        for (const auto& e :
             fs::recursive_directory_iterator(fs::path(VORRELLE_SOURCE_DIR) / dir)) {
            if (e.path().extension() != ".cpp") continue;
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (std::regex_search(line, m, startup)) {
                    d.startups.insert(m[1]);
                } else if (std::regex_search(line, m, component)) {
                    d.startups.insert("component_" + m[1].str());
                    d.components.insert(m[1]);
                } else if (std::regex_search(line, m, named)) {
                    d.startups.insert("component_" + m[1].str());
                    d.components.insert(m[2]);
                }
            }
        }
    return d;
}

// A registration made by a static object of its own would be lost in the static build.
TEST(Startup, RegistrationsGoThroughTheStartupMacros) {
    const std::regex own(
        R"(^(\[\[maybe_unused\]\]\s*)?(static\s+)?const\s+bool\s+\w+\s*=\s*(\[\]|\(|$))");
    for (const char* dir : {"engine", "game"})
        for (const auto& e :
             fs::recursive_directory_iterator(fs::path(VORRELLE_SOURCE_DIR) / dir)) {
            if (e.path().extension() != ".cpp") continue;
            std::ifstream in(e.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                EXPECT_FALSE(std::regex_search(line, own))
                    << e.path().string() << ":" << n
                    << " registers through a static object; use ENGINE_STARTUP";
            }
        }
}

TEST(Startup, EveryRegistrationInTheSourcesHasRunOnce) {
    const Declared d = scanSources();
    // The engine's module installers and runners, and the game's many components.
    ASSERT_GE(d.startups.size(), 100u);
    const auto& ran = engine::startupsRun();
    for (const auto& name : d.startups)
        EXPECT_EQ(std::count(ran.begin(), ran.end(), name), 1) << name;
    for (const auto& name : d.components)
        EXPECT_NE(engine::Registry::instance().find(name), nullptr) << name;
}

}  // namespace
