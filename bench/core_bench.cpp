// Engine overhead of a frame, and scene-file loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "Baseline.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"

using namespace engine;

namespace {
// Does one addition per update, so a frame with many of these mostly measures the cost of reaching
// them. BM_Frame adds it in code; BM_LoadScene2000 names it in its scene file.
class Spinner : public Component {
public:
    float angle = 0;
    void update() override { angle += Time::deltaTime(); }
    // The name is the same as the "angle" key written for each Spinner in the generated scene.
    static void describe(Fields<Spinner>& f) { f.field("angle", &Spinner::angle); }
};
ENGINE_COMPONENT(Spinner)

class Pulse : public Component {
public:
    int beats = 0;
    Sequence run() {
        for (;;) {
            // Each pass suspends here; without the wait the endless loop would never hand control
            // back to the frame.
            co_await wait(0.05f);
            ++beats;
        }
    }
};

// 2,000 objects (in shallow trees), 500 behaviours with a frame update, 100 running sequences.
void BM_Frame(benchmark::State& state) {
    Runtime rt;
    World& w = rt.world();
    // 400 roots with 4 children each make the 2,000 objects.
    for (int i = 0; i < 400; ++i) {
        GameObject& root = w.createObject("Root" + std::to_string(i));
        for (int j = 0; j < 4; ++j) w.createObject("Child", &root);
    }
    auto roots = w.roots();
    // The index wraps after 400, so the first 100 roots carry two Spinners and the others one.
    for (int i = 0; i < 500; ++i) roots[static_cast<size_t>(i % 400)]->addComponent<Spinner>();
    for (int i = 0; i < 100; ++i) {
        auto& p = roots[static_cast<size_t>(i)]->addComponent<Pulse>();
        p.startSequence(p.run());
    }
    // One frame before the timed loop keeps any first-frame work out of the measurement.
    rt.step();
    for (auto _ : state) rt.step();
    state.counters["objects"] = static_cast<double>(w.objectCount());
    // Against a frame of an empty world: what the objects cost beyond the frame itself.
    Runtime empty;
    bench::ratio(state, "vsEmptyFrame", [&] { rt.step(); }, [&] { empty.step(); });
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_LoadScene2000(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vorrelle-bench-scene";
    fs::create_directories(root / "scenes");
    {
        // The stream lives in its own block, so the file is flushed and closed before the runtime
        // reads it.
        std::ofstream f(root / "scenes" / "Big.json");
        f << "{\"objects\": [";
        // 500 blocks with 3 parts each give 2,000 objects; only the blocks carry a component.
        for (int i = 0; i < 500; ++i) {
            f << (i ? "," : "") << "{\"name\": \"Block" << i << "\", \"position\": [" << i << ", 0, 0],"
              << "\"components\": [{\"type\": \"Spinner\", \"angle\": " << i << "}], \"children\": [";
            for (int j = 0; j < 3; ++j)
                f << (j ? "," : "") << "{\"name\": \"Part" << j << "\", \"position\": [0, " << j
                  << ", 0], \"rotation\": [0, 90, 0], \"scale\": [1, 2, 1]}";
            f << "]}";
        }
        f << "]}";
    }
    RuntimeOptions o;
    o.assetRoots = {root.string()};
    Runtime rt(o);
    Log::setEchoToStderr(false);
    for (auto _ : state) benchmark::DoNotOptimize(rt.loadScene("Big"));
    // Against reading and parsing the same file: what building the objects adds.
    bench::ratio(
        state, "vsParsingTheJson", [&] { benchmark::DoNotOptimize(rt.loadScene("Big")); },
        [&] {
            const auto text = Assets::readText("scenes/Big.json");
            // If the text cannot be read, an empty object is parsed instead, which is still valid
            // JSON.
            benchmark::DoNotOptimize(nlohmann::json::parse(text.value_or("{}")));
        });
    Log::setEchoToStderr(true);
    state.counters["objects"] = static_cast<double>(rt.world().objectCount());
    fs::remove_all(root);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);
}  // namespace
