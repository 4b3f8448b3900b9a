// Frame rate of a greybox level (about 2,000 box shapes) lit by the flashlight and a few
// lamps, with fog and textured walls and floors, at 1280x720 and 1920x1080, on whatever GL the
// machine offers (Mesa's software rasteriser on a build machine). Frames per second are the "fps"
// counter.
#include <benchmark/benchmark.h>

#include "Baseline.h"
#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A grid of cellar rooms: floor tiles, walls with gaps for doors, pillars and crates.
// A blotchy grey pattern, so that surfaces are sampled as textured ones are in the game.
TextureRef pattern(int seed) {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> px;
    px.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto v = static_cast<std::uint8_t>(
                170 + 40 * std::sin((x + seed) * 0.21f) * std::cos(y * 0.17f) +
                static_cast<float>(Random::range(-25, 26)));
            px.insert(px.end(), {v, v, v, 255});
        }
    return Texture::fromPixels(kSize, kSize, std::move(px));
}

int buildLevel(World& w) {
    const Color stone(0.47f, 0.45f, 0.42f, 1), floor(0.31f, 0.29f, 0.27f, 1),
        wood(0.42f, 0.3f, 0.18f, 1);
    const TextureRef stoneTexture = pattern(0), floorTexture = pattern(40);
    int shapes = 0;
    auto box = [&](Vec3 p, Vec3 s, const Color& c, float yaw = 0) {
        auto& o = w.createObject("Shape");
        o.transform().setPosition(p);
        o.transform().setEulerAngles({0, yaw, 0});
        o.transform().setLocalScale(s);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Mesh::primitive("box");
        r.color = c;
        if (c == stone) r.mainTexture = stoneTexture;
        if (c == floor) r.mainTexture = floorTexture;
        ++shapes;
    };
    constexpr int kRooms = 8;
    constexpr float kRoom = 8;
    for (int i = 0; i < kRooms; ++i)
        for (int j = 0; j < kRooms; ++j) {
            const Vec3 o(i * kRoom, 0, j * kRoom);
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b)
                    box(o + Vec3(a * 2 + 1, -0.05f, b * 2 + 1), {2, 0.1f, 2}, floor);
            box(o + Vec3(kRoom / 2, 3.05f, kRoom / 2), {kRoom, 0.1f, kRoom}, floor);
            // Two walls per room, each in pieces around a doorway.
            for (float x : {0.5f, 2.0f, 6.0f, 7.5f})
                box(o + Vec3(x, 1.5f, 0), {1.5f, 3, 0.3f}, stone);
            for (float z : {0.5f, 2.0f, 6.0f, 7.5f})
                box(o + Vec3(0, 1.5f, z), {0.3f, 3, 1.5f}, stone);
            box(o + Vec3(4, 2.6f, 0), {2.5f, 0.8f, 0.3f}, stone);
            box(o + Vec3(0, 2.6f, 4), {0.3f, 0.8f, 2.5f}, stone);
            for (int k = 0; k < 4; ++k)
                box(o + Vec3(Random::range(1.0f, 7.0f), 0.4f, Random::range(1.0f, 7.0f)),
                    Vec3(0.8f), wood, Random::range(0.0f, 90.0f));
            box(o + Vec3(kRoom / 2, 1.5f, kRoom / 2), {0.5f, 3, 0.5f}, stone);
        }
    for (int k = 0; k < 6; ++k) {
        auto& l = w.createObject("Lamp");
        l.transform().setPosition(
            {Random::range(0.0f, kRooms * kRoom), 2.5f, Random::range(0.0f, kRooms * kRoom)});
        auto& light = l.addComponent<Light>();
        light.range = 8;
        light.color = Color(1, 0.6f, 0.3f, 1);
    }
    return shapes;
}


// The frame's time against the same frames drawn in flat colours (no lights, fog or
// textures), in the same run.
template <class F>
void flatRatio(benchmark::State& state, Renderer& renderer, F&& frame) {
    bench::ratio(state, "vsFlat", frame, [&] {
        renderer.setShading(Renderer::Shading::Flat);
        frame();
        renderer.setShading(Renderer::Shading::Variants);
    });
}

void BM_GreyboxLevel(benchmark::State& state) {
    RuntimeOptions o;
    o.render = true;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.seeded = true;
    o.seed = 7;
    Runtime rt(o);
    auto* renderer = rt.world().module<Renderer>();
    if (!renderer || !renderer->ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    const int shapes = buildLevel(rt.world());
    RenderSettings::setAmbientColor({0.03f, 0.03f, 0.04f, 1});
    RenderSettings::setExponentialFog(0.08f);
    auto& eye = rt.world().createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>().farClipPlane = 60;
    auto& torch = rt.world().createObject("Flashlight", &eye).addComponent<Light>();
    torch.type = LightType::Spot;
    torch.spotAngle = 45;
    torch.range = 20;
    torch.setIntensity(2.5f);

    float t = 0;
    auto walk = [&] {
        // Round and round through the rooms, looking about.
        t += 1.0f / 60.0f;
        eye.transform().setPosition(
            {32 + 20 * std::cos(t * 0.3f), 1.6f, 32 + 20 * std::sin(t * 0.3f)});
        eye.transform().setEulerAngles({5, t * 40.0f, 0});
        rt.step();
        renderer->present();
        renderer->finish();
    };
    for (int i = 0; i < Renderer::kSettleFrames + 2; ++i) walk();
    for (auto _ : state) walk();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    flatRatio(state, *renderer, walk);
    state.counters["shapes"] = shapes;
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
}
BENCHMARK(BM_GreyboxLevel)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A shipped cellar as the player sees it: the whole scene (lamps, bars, water, props, the HUD)
// from a few spots of the route, the player's own flashlight lighting the view.
void BM_CellarLevel(benchmark::State& state, const char* scene, std::vector<Vec3> spots) {
    RuntimeOptions o;
    o.render = true;
    o.width = 1280;
    o.height = 720;
    o.seeded = true;
    o.seed = 7;
    Runtime rt(o);
    auto* renderer = rt.world().module<Renderer>();
    if (!renderer || !renderer->ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    if (!rt.loadScene(scene)) {
        state.SkipWithError("the level did not load");
        return;
    }
    GameObject* player = rt.world().findPath("Player");
    int frame = 0;
    auto step = [&] {
        // Two seconds at each spot, turning slowly.
        const Vec3& at = spots[static_cast<size_t>(frame / 120) % spots.size()];
        player->transform().setPosition(at);
        player->transform().setEulerAngles({0, static_cast<float>(frame % 120) * 1.5f, 0});
        ++frame;
        rt.step();
        renderer->present();
        renderer->finish();
    };
    for (int i = 0; i < Renderer::kSettleFrames + 2; ++i) step();
    for (auto _ : state) step();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    flatRatio(state, *renderer, step);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
}
BENCHMARK_CAPTURE(BM_CellarLevel, Level2, "Level2",
                  std::vector<Vec3>{{12.0f, -2.05f, -10.5f},
                                    {45.5f, -5.74f, -18.0f},
                                    {22.5f, -5.74f, -3.5f},
                                    {30.0f, -5.74f, -17.0f}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CellarLevel, Level1, "Level1",
                  std::vector<Vec3>{
                      {5.0f, -2.05f, -5.5f}, {20.0f, -2.05f, -13.0f}, {20.0f, -5.74f, -13.0f}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
