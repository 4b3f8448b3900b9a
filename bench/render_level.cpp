// Frame rate of each cellar level drawn offscreen along a fixed camera path: the player's view
// stops at a dozen places spread over the level's floor plan and turns once around at each,
// with the flashlight, the HUD and the overlays as in play (Vorrelle stays away). Each frame is
// waited for. Three ways of drawing run in turn over the same path, in the same run, so that
// their ratios hold on a busy machine:
//   variants   the game's drawing (shader variants per light count, folded overlays)
//   reference  one looping shader and every overlay blended on its own (the plain path)
//   flat       every surface in its material colour alone: the machine's baseline
//
//   render_level [--size WxH]... [--frames N] [--runs R] [--level NAME]... [--scale S]
//
// Per level and size: frames per second (min / median over the runs), main-thread ms per
// frame (until the frame is handed over), ms waited for the GPU per frame, and the ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/level/FloorPlan.h"
#include "engine/render/Renderer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStops = 12;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Pose {
    Vec3 position;
    float yaw;
};

// Evenly spaced walkable cells of every storey, the player's feet on each floor.
std::vector<Vec3> stopsOf(World& w, const std::string& level, float feetAboveFloor) {
    std::vector<Vec3> cells;
    GameObject* g = w.findPath(level + "Geometry");
    FloorPlan* plan = g ? g->getComponent<FloorPlan>() : nullptr;
    if (!plan) return cells;
    const FloorPlanData& p = plan->plan;
    for (int s = 0; s < static_cast<int>(p.storeys.size()); ++s)
        for (int r = 0; r < p.rowCount(s); ++r)
            for (int c = 0; c < p.storeys[s].columns; ++c)
                if (p.cell(s, r, c).kind == CellKind::Floor)
                    cells.push_back(g->transform().transformPoint(p.cellCentre(s, r, c)) +
                                    Vec3(0, feetAboveFloor, 0));
    std::vector<Vec3> stops;
    for (int i = 0; i < kStops && !cells.empty(); ++i)
        stops.push_back(cells[(cells.size() * static_cast<size_t>(2 * i + 1)) / (2 * kStops)]);
    return stops;
}

struct Run {
    double fps, mainMs, gpuMs;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Level {
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    GameObject* player = nullptr;
    std::vector<Vec3> stops;

    bool open(const std::string& name, int w, int h, float scale) {
        RuntimeOptions o;
        o.render = true;
        o.width = w;
        o.height = h;
        o.seeded = true;
        o.seed = 11;
        o.renderScale = scale;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        if (!renderer || !renderer->ready()) return false;
        if (!rt->loadScene(name)) return false;
        renderer->warmAll();
        for (int i = 0; i < 270; ++i) frame();  // the fade from black is over
        World& world = rt->world();
        player = world.findPath("Player");
        if (!player) return false;
        if (GameObject* v = world.findPath("Vorrelle")) v->setActive(false);
        // The path moves the player; nothing else may.
        for (const char* c : {"FPSControllerNEW", "CharacterController"})
            if (Component* k = player->getComponent(c)) k->setEnabled(false);
        if (GameObject* cam = world.findPath("Player/Head/HeadBob/Main Camera"))
            if (Component* k = cam->getComponent("CameraFollowExample")) k->setEnabled(false);
        if (GameObject* bob = world.findPath("Player/Head/HeadBob"))
            if (Component* k = bob->getComponent("Animation")) k->setEnabled(false);
        float feet = 0;
        if (GameObject* g = world.findPath(name + "Geometry"))
            if (auto* plan = g->getComponent<FloorPlan>()) {
                const float y = player->transform().position().y;
                float best = -1e9f;
                for (const auto& s : plan->plan.storeys)
                    if (s.baseY <= y && s.baseY > best) best = s.baseY;
                feet = y - best;
            }
        stops = stopsOf(world, name, feet);
        return !stops.empty();
    }
    void frame() {
        rt->step();
        renderer->present();
        renderer->finish();
    }
    Pose pose(int i, int frames) const {
        const int perStop = std::max(1, frames / static_cast<int>(stops.size()));
        const size_t stop = std::min(stops.size() - 1, static_cast<size_t>(i / perStop));
        return {stops[stop], 360.0f * static_cast<float>(i % perStop) / perStop};
    }
    Run walk(int frames) {
        double main = 0, gpu = 0;
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            const Pose p = pose(i, frames);
            player->transform().setPosition(p.position);
            player->transform().setEulerAngles({0, p.yaw, 0});
            const auto t0 = Clock::now();
            rt->step();
            renderer->present();
            const auto t1 = Clock::now();
            renderer->finish();
            main += ms(t1 - t0);
            gpu += ms(Clock::now() - t1);
        }
        const double total = ms(Clock::now() - start);
        return {frames * 1000.0 / total, main / frames, gpu / frames};
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> levels;
    int frames = 240, runs = 5;
    float scale = 1;
    // Every option takes one value.
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        int w = 0, h = 0;
        if (a == "--size" && v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            sizes.emplace_back(w, h);
        } else if (a == "--frames" && v && std::atoi(v) > 0) {
            frames = std::atoi(v);
        } else if (a == "--runs" && v && std::atoi(v) > 0) {
            runs = std::atoi(v);
        } else if (a == "--level" && v) {
            levels.push_back(v);
        } else if (a == "--scale" && v && std::atof(v) >= 0.25 && std::atof(v) <= 1) {
            scale = static_cast<float>(std::atof(v));
        } else {
            std::fprintf(stderr,
                         "usage: render_level [--size WxH]... [--frames N] [--runs R] "
                         "[--level NAME]... [--scale 0.25..1]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {{1280, 720}, {1920, 1080}};
    if (levels.empty()) levels = {"Level1", "Level2", "Level3"};
    Log::setEchoToStderr(false);
    Ads::install(std::make_unique<ScriptedAds>());
    std::printf("%-7s %-9s %-9s %14s %8s %8s %10s\n", "level", "size", "drawing", "fps min/med",
                "main ms", "gpu ms", "vs flat");
    for (const std::string& name : levels)
        for (auto [w, h] : sizes) {
            Level level;
            if (!level.open(name, w, h, scale)) {
                std::printf("%-7s skipped: the scene or a GL context is missing\n", name.c_str());
                break;
            }
            const Renderer::Shading ways[] = {
                Renderer::Shading::Variants, Renderer::Shading::Reference, Renderer::Shading::Flat};
            std::vector<Run> results[3];
            for (int r = 0; r < runs; ++r)
                for (int k = 0; k < 3; ++k) {
                    level.renderer->setShading(ways[k]);
                    results[k].push_back(level.walk(frames));
                }
            auto column = [&](int k, auto get) {
                std::vector<double> v;
                for (const Run& x : results[k]) v.push_back(get(x));
                return v;
            };
            std::vector<double> flatFps = column(2, [](const Run& x) { return x.fps; });
            const char* names[] = {"variants", "reference", "flat"};
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            for (int k = 0; k < 3; ++k) {
                std::vector<double> fps = column(k, [](const Run& x) { return x.fps; });
                std::vector<double> ratio;
                for (int r = 0; r < runs; ++r) ratio.push_back(fps[r] / flatFps[r]);
                std::printf("%-7s %-9s %-9s %6.1f/%6.1f %8.2f %8.2f %9.2fx\n", name.c_str(),
                            size.c_str(), names[k], *std::min_element(fps.begin(), fps.end()),
                            median(fps), median(column(k, [](const Run& x) { return x.mainMs; })),
                            median(column(k, [](const Run& x) { return x.gpuMs; })), median(ratio));
            }
            std::vector<double> speedup;
            for (int r = 0; r < runs; ++r) speedup.push_back(results[0][r].fps / results[1][r].fps);
            std::printf("%-7s %-9s variants against reference: %.2fx the frame rate\n",
                        name.c_str(), size.c_str(), median(speedup));
            std::fflush(stdout);
        }
    return 0;
}
