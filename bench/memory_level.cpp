// Memory the game holds with the menu and with each cellar level loaded and drawn offscreen
// (1280x720), by subsystem: decoded images kept by textures, decoded sounds kept by clips, glyph
// atlases baked by fonts, the heap in use once the scene is loaded (before any frame) and once
// it has been drawn (adding the software GPU's own buffers and compiled shaders), what the heap
// holds free after drawing (resident or not), the libraries' pages made private by relocation
// (part of the game's own memory, the same in every scene), the game's own memory (resident
// and not mapped from files) after the last frame and the highest seen after any frame, and
// the resident total beside the empty process measured at the start of the same run (the
// baseline).
//
// With --after-menu each level is loaded, as in play, into a runtime that has shown the menu
// for a second first (the shader variants warm behind it).
//
//   memory_level [--level NAME]... [--size WxH] [--after-menu]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Resident memory that is the process's own: not mapped from files (libraries), so the heap,
// the software GPU's buffers and its compiled code.
double ownMb() {
    std::ifstream f("/proc/self/status");
    std::string key;
    long kb = 0;
    while (f >> key) {
        if (key == "RssAnon:") {
            f >> kb;
            break;
        }
        f.ignore(256, '\n');
    }
    return static_cast<double>(kb) / 1024.0;
}

double heapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double heapFreeMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.fordblks) / (1024.0 * 1024.0);
}

// Private pages of mappings of files: the libraries' data, written once by the loader's
// relocations (the software GPU's compiler alone has 8 MB of them).
double libsMb() {
    std::ifstream f("/proc/self/smaps");
    std::string line;
    bool file = false;
    long kb = 0;
    while (std::getline(f, line)) {
        const auto space = line.find(' ');
        const auto dash = line.find('-');
        if (dash < space && line.find(':') > dash) {
            // "start-end perms offset dev inode   path"
            file = line.find(" /") != std::string::npos;
        } else if (file && line.rfind("Anonymous:", 0) == 0) {
            kb += std::atol(line.c_str() + 10);
        }
    }
    return static_cast<double>(kb) / 1024.0;
}

double mb(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    int width = 1280, height = 720;
    bool afterMenu = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--level" && value) {
            scenes.push_back(argv[++i]);
        } else if (a == "--size" && value &&
                   std::sscanf(argv[++i], "%dx%d", &width, &height) == 2 && width > 0 &&
                   height > 0) {
        } else if (a == "--after-menu") {
            afterMenu = true;
        } else {
            std::fprintf(stderr,
                         "usage: memory_level [--level NAME]... [--size WxH] [--after-menu]\n");
            return 2;
        }
    }
    if (scenes.empty()) scenes = {"Menu", "Level1", "Level2", "Level3"};
    Log::setEchoToStderr(false);
    Ads::install(std::make_unique<ScriptedAds>());
    const double startResident = residentMb(), startHeap = heapMb();
    const double startOwn = ownMb();
    std::printf("%-7s %8s %8s %8s %9s %8s %8s %8s %8s %8s %9s %8s\n", "scene", "images",
                "sounds", "fonts", "heap load", "drawn", "free", "libs", "own", "peak",
                "resident", "vs start");
    std::printf("%-7s %8s %8s %8s %9s %7.1fM %7.1fM %7.1fM %7.1fM %8s %8.1fM %8s\n", "(start)",
                "-", "-", "-", "-", startHeap, heapFreeMb(), libsMb(), startOwn, "-",
                startResident, "1.00x");
    // The software GPU alone: an empty scene drawn, first with no shader but those the first
    // frames need, then with every variant built and warmed.
    for (const bool warm : {false, true}) {
        RuntimeOptions o;
        o.render = true;
        o.width = width;
        o.height = height;
        Runtime rt(o);
        Renderer* renderer = rt.world().module<Renderer>();
        if (!renderer) break;
        if (warm) renderer->warmAll();
        for (int i = 0; i < 5; ++i) {
            rt.step();
            renderer->present();
            renderer->frameSubmitted();
        }
        std::printf("%-7s %8s %8s %8s %9s %7.1fM %7.1fM %7.1fM %7.1fM %8s %8.1fM %8.2fx\n",
                    warm ? "(warm)" : "(empty)", "-", "-", "-", "-", heapMb(), heapFreeMb(),
                    libsMb(), ownMb(), "-", residentMb(), residentMb() / startResident);
    }
    for (const std::string& scene : scenes) {
        RuntimeOptions o;
        o.render = true;
        o.width = width;
        o.height = height;
        o.seeded = true;
        o.seed = 1;
        Runtime rt(o);
        Renderer* renderer = rt.world().module<Renderer>();
        if (afterMenu && scene != "Menu" && rt.loadScene("Menu"))
            for (int i = 0; i < 60; ++i) {
                rt.step();
                if (renderer) {
                    renderer->present();
                    renderer->frameSubmitted();
                }
            }
        if (!Assets::exists("scenes/" + scene + ".json") || !rt.loadScene(scene)) {
            std::printf("%-7s skipped: the scene is missing\n", scene.c_str());
            continue;
        }
        const double loadedHeap = heapMb();
        double peak = 0;
        for (int i = 0; i < 120; ++i) {
            rt.step();
            if (renderer) {
                renderer->present();
                renderer->frameSubmitted();
            }
            peak = std::max(peak, ownMb());
            if (getenv("XCURVE") && (i < 8 || i % 10 == 0)) std::printf("    frame %d own %.1f heap %.1f\n", i, ownMb(), heapMb());
        }
        const double resident = residentMb(), own = ownMb();
        std::printf(
            "%-7s %7.1fM %7.1fM %7.1fM %8.1fM %7.1fM %7.1fM %7.1fM %7.1fM %7.1fM %8.1fM %8.2fx\n",
            scene.c_str(), mb(Texture::loadedBytes()), mb(AudioClip::loadedBytes()),
            mb(Font::bakedBytes()), loadedHeap, heapMb(), heapFreeMb(), libsMb(), own,
            std::max(peak, own), resident, resident / startResident);
        std::fflush(stdout);
    }
    return 0;
}
