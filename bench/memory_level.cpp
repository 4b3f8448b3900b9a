// Memory the game holds with the menu and with each cellar level loaded and drawn offscreen
// (1280x720), by subsystem: decoded images kept by textures, decoded sounds kept by clips, glyph
// atlases baked by fonts, the heap once the scene is loaded (before any frame) and once it has
// been drawn (adding the software GPU's own buffers and compiled shaders), and the resident
// total beside the empty process measured at the start of the same run (the baseline).
//
//   memory_level [--level NAME]...
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

double residentMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double mb(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--level") scenes.push_back(argv[i + 1]);
    if (scenes.empty()) scenes = {"Menu", "Level1", "Level2", "Level3"};
    Log::setEchoToStderr(false);
    Ads::install(std::make_unique<ScriptedAds>());
    const double startResident = residentMb(), startHeap = heapMb();
    std::printf("%-7s %9s %9s %9s %10s %9s %9s %9s\n", "scene", "images", "sounds", "fonts",
                "heap load", "drawn", "resident", "vs start");
    std::printf("%-7s %9s %9s %9s %10s %8.1fM %8.1fM %9s\n", "(start)", "-", "-", "-", "-",
                startHeap, startResident, "1.00x");
    for (const std::string& scene : scenes) {
        RuntimeOptions o;
        o.render = true;
        o.seeded = true;
        o.seed = 1;
        Runtime rt(o);
        Renderer* renderer = rt.world().module<Renderer>();
        if (!Assets::exists("scenes/" + scene + ".json") || !rt.loadScene(scene)) {
            std::printf("%-7s skipped: the scene is missing\n", scene.c_str());
            continue;
        }
        const double loadedHeap = heapMb();
        for (int i = 0; i < 120; ++i) {
            rt.step();
            if (renderer) {
                renderer->present();
                renderer->frameSubmitted();
            }
        }
        const double resident = residentMb();
        std::printf("%-7s %8.1fM %8.1fM %8.1fM %9.1fM %8.1fM %8.1fM %8.2fx\n", scene.c_str(),
                    mb(Texture::loadedBytes()), mb(AudioClip::loadedBytes()),
                    mb(Font::bakedBytes()), loadedHeap, heapMb(), resident,
                    resident / startResident);
        std::fflush(stdout);
    }
    return 0;
}
