// Every scene the game ships loads and runs without a warning, and every file a scene, prefab or
// clip names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "BuildSettings.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The names of the JSON files of an asset folder, without the extension.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    // Looks at the folder itself, not at subfolders.
    for (const auto& e : fs::directory_iterator(fs::path(buildsettings::sourceAssetDir) / folder))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory iteration has no specified order; sorting makes the tests visit the files in the
    // same order each time.
    std::sort(out.begin(), out.end());
    return out;
}

// Asset paths ("sounds/…", "textures/…", …) and prefab names a JSON document names.
void collect(const json& j, std::set<std::string>& assets, std::set<std::string>& prefabs) {
    // Walks the document recursively; numbers, booleans and nulls fall through without adding
    // anything.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A prefab is named without folder or extension, so only its key gives it away. The
            // value is still passed on below, where it counts as an asset only if it starts with
            // an asset folder.
            if (it.key() == "prefab" && it->is_string()) prefabs.insert(it->get<std::string>());
            collect(*it, assets, prefabs);
        }
    } else if (j.is_array()) {
        for (const json& v : j) collect(v, assets, prefabs);
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const char* dir :
             {"sounds/", "textures/", "anims/", "meshes/", "fonts/", "prefabs/", "scenes/"})
            if (s.rfind(dir, 0) == 0) assets.insert(s);
    }
}

}  // namespace

TEST(SceneFiles, EverySceneLoadsAndRunsWithoutAWarning) {
    const std::vector<std::string> scenes = filesIn("scenes");
    // Without a scene the loop below would pass without checking anything.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        // A new service for each scene, so no advertisement state carries over from the one
        // before.
        Ads::install(std::make_unique<ScriptedAds>());
        LogCapture log;
        {
            // The inner block destroys the runtime before the log is examined, so warnings given
            // while shutting down count too.
            RuntimeOptions o;
            o.seeded = true;
            o.seed = 1;
            Runtime rt(o);
            EXPECT_TRUE(rt.loadScene(scene)) << scene;
            rt.runFor(1.0);
        }
        for (const LogLine& line : log.lines())
            EXPECT_NE(line.level, LogLevel::Warning) << scene << ": " << line.text;
    }
}

TEST(SceneFiles, EveryFileTheScenesPrefabsAndClipsNameExists) {
    Runtime rt;  // sets up the asset folders
    std::set<std::string> assets, prefabs;
    for (const char* folder : {"scenes", "prefabs", "anims"})
        for (const std::string& name : filesIn(folder)) {
            const std::string file = std::string(folder) + "/" + name + ".json";
            auto text = Assets::readText(file);
            ASSERT_TRUE(text.has_value()) << file;
            // With exceptions turned off, bad JSON yields a discarded value, which the next check
            // turns into a failure naming the file.
            const json j = json::parse(*text, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << file << " is not valid JSON";
            // Collected per file first, so that a missing asset is reported together with the file
            // that names it.
            std::set<std::string> a, p;
            collect(j, a, p);
            for (const std::string& s : a)
                EXPECT_TRUE(Assets::exists(s)) << file << " names " << s << ", which is missing";
            for (const std::string& s : p)
                EXPECT_TRUE(Assets::exists("prefabs/" + s + ".json"))
                    << file << " uses the prefab " << s << ", which is missing";
            assets.insert(a.begin(), a.end());
            prefabs.insert(p.begin(), p.end());
        }
    // Guards against a collect() that finds too little, which would let the checks above pass
    // unnoticed. The sets count a name once however many files use it.
    EXPECT_GT(assets.size(), 50u);
    EXPECT_GT(prefabs.size(), 10u);
}
