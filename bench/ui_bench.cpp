// CPU cost of the user interface per frame on a full menu screen: layout, touch routing and
// building the draw list (goal: 0.2 ms or less).
#include <benchmark/benchmark.h>

#include "Baseline.h"

#include <string>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {
// The runtime and the menu screen that the benchmarks share. ui, points and slider are plain
// pointers into rt's world, so they are valid only while this rt lives. images and texts count
// what the two helpers below have added.
struct Menu {
    Runtime rt;
    UI* ui = nullptr;
    Text* points = nullptr;
    Slider* slider = nullptr;
    int images = 0, texts = 0;

    // Every node of the menu is made here. The constructor holds the returned references, and
    // points and slider for longer still, while it adds more objects, so a component must keep its
    // address once added.
    RectTransform& rect(GameObject& parent, const std::string& name, Vec2 aMin, Vec2 aMax,
                        Vec2 size, Vec2 pos) {
        GameObject& o = rt.world().createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
        return r;
    }
    // Images go through this helper rather than addComponent, or the "images" counter would come
    // out too low.
    Image& image(RectTransform& r) {
        ++images;
        return r.gameObject().addComponent<Image>();
    }
    // Counts labels as image() counts images. The text is set before the first step, so that step
    // already sees the final strings.
    Text& text(RectTransform& r, const std::string& s, int size) {
        ++texts;
        auto& t = r.gameObject().addComponent<Text>();
        t.text = s;
        t.fontSize = size;
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    }

    // 40 images (background, panels, 12 buttons, 4 sliders of 4 images, icons) and 20 labels.
    static RuntimeOptions phone() {
        RuntimeOptions o;
        o.width = 2340;
        o.height = 1080;
        return o;
    }

    // phone() is static because it runs in the initialiser list, before any member of Menu exists.
    Menu() : rt(phone()) {
        ui = rt.world().module<UI>();
        GameObject& root = rt.world().createObject("Canvas");
        auto& canvas = root.addComponent<Canvas>();
        canvas.matchWidthOrHeight = 0.5f;
        image(rect(root, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0})).color =
            Color(0.05f, 0.05f, 0.05f, 1);
        auto& panel = rect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {1400, 900}, {0, 0});
        image(panel).color = Color(0.1f, 0.1f, 0.1f, 0.9f);
        image(rect(panel.gameObject(), "Frame", {0, 0}, {1, 1}, {-20, -20}, {0, 0})).raycastTarget =
            false;
        text(rect(panel.gameObject(), "Title", {0, 1}, {1, 1}, {0, 120}, {0, -60}),
             "Choose a level", 64);
        text(rect(panel.gameObject(), "Subtitle", {0, 1}, {1, 1}, {0, 60}, {0, -130}),
             "Levels 2 and 3 open for points", 28);
        for (int i = 0; i < 12; ++i) {
            // Four columns 340 apart and three rows 120 apart: i = 5 is column 1, row 1, at (540,
            // -320). With 300 by 90 buttons this leaves gaps of 40 and 30.
            auto& b = rect(panel.gameObject(), "Button" + std::to_string(i), {0, 1}, {0, 1},
                           {300, 90}, {200 + (i % 4) * 340.0f, -200 - (i / 4) * 120.0f});
            image(b);
            b.gameObject().addComponent<Button>();
            text(rect(b.gameObject(), "Caption", {0, 0}, {1, 1}, {0, 0}, {0, 0}),
                 "Cellar " + std::to_string(i + 1), 36);
        }
        for (int i = 0; i < 4; ++i) {
            auto& body = rect(panel.gameObject(), "Slider" + std::to_string(i), {0, 0}, {0, 0},
                              {600, 40}, {400, 100 + i * 70.0f});
            image(body);
            auto& fillArea = rect(body.gameObject(), "Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            auto& fill = rect(fillArea.gameObject(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
            image(fill);
            auto& handleArea =
                rect(body.gameObject(), "Handle Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            auto& handle = rect(handleArea.gameObject(), "Handle", {0, 0}, {0, 1}, {40, 0}, {0, 0});
            image(handle);
            image(rect(body.gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {40, 40}, {-40, 0}));
            auto& s = body.gameObject().addComponent<Slider>();
            s.fillRect = &fill;
            s.handleRect = &handle;
            s.minValue = 10;
            s.maxValue = 600;
            // Only the first slider is kept; it is the one that frame() drags.
            if (i == 0) slider = &s;
            text(rect(body.gameObject(), "Value", {1, 0.5f}, {1, 0.5f}, {160, 40}, {100, 0}), "150",
                 30);
        }
        for (int i = 0; i < 8; ++i)
            image(rect(root, "Badge" + std::to_string(i), {1, 1}, {1, 1}, {48, 48},
                       {-40 - i * 60.0f, -40}));
        // Spans the whole screen and comes after the panel, so it must not be a touch target: it
        // could take the presses meant for the slider.
        image(rect(root, "Vignette", {0, 0}, {1, 1}, {0, 0}, {0, 0})).raycastTarget = false;
        points =
            &text(rect(root, "Points", {0, 0}, {0, 0}, {500, 60}, {300, 60}), "Points: 25000", 40);
        text(rect(root, "Version", {1, 0}, {1, 0}, {300, 40}, {-170, 30}), "v1.0", 24);
        // Done here, that one-off cost stays out of the timed loops.
        rt.step();  // bakes the glyphs once
    }

    // One frame of UI work: a finger drags the first slider and lifts now and then.
    void frame(int i) {
        // One drag lasts 50 frames: i = 0 presses at the left edge, i = 25 is halfway, i = 49
        // lifts at 98% of the width, and i = 50 presses again. Callers must raise i by one per
        // call, or a press or lift is skipped.
        const Rect r = slider->getComponent<RectTransform>()->screenRect();
        const Vec2 p(r.x + r.width * static_cast<float>(i % 50) / 50.0f, r.center().y);
        if (i % 50 == 0)
            Input::Driver::touchDown(0, p);
        else if (i % 50 == 49)
            Input::Driver::touchUp(0, p);
        else
            Input::Driver::touchMove(0, p);
        // The touch is handed over before this call, so that it belongs to the frame that starts
        // here.
        Input::Driver::beginFrame();
        ui->beginFrame();
        ui->lateUpdate();
        ui->gui();
        // Nothing here draws the list, so the frame has to empty it itself.
        DrawList2D::frame().clear();
    }
};

// Against the UI pass of an empty screen (a canvas with nothing on it).
template <class F>
void emptyFrameRatio(benchmark::State& state, F&& ours) {
    // A second runtime, alive beside the caller's. Its pass makes the same calls as Menu::frame()
    // without the touch, so the ratio shows what the menu's content adds.
    Runtime rt;
    rt.world().createObject("Canvas").addComponent<Canvas>();
    UI* ui = rt.world().module<UI>();
    bench::ratio(state, "vsEmptyScreen", ours, [&] {
        Input::Driver::beginFrame();
        ui->beginFrame();
        ui->lateUpdate();
        ui->gui();
        DrawList2D::frame().clear();
    });
}

// i runs on from the timed loop into the ratio, so the drag is not broken off: after 130 frames
// the ratio starts at 130 % 50 = 30, a move with the finger still down.
void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    int i = 0;
    for (auto _ : state) menu.frame(i++);
    state.counters["images"] = menu.images;
    emptyFrameRatio(state, [&] { menu.frame(i++); });
    state.counters["labels"] = menu.texts;
}
// In microseconds, the goal of 0.2 ms reads as 200.
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The same with one label rewritten every frame (a points counter that ticks).
void BM_MenuFrameWithChangingLabel(benchmark::State& state) {
    Menu menu;
    int i = 0;
    for (auto _ : state) {
        // Set before frame(), so the same frame lays out and draws the new string. From i = 1 on
        // it differs from the last one, so work saved for an unchanged label is done again.
        menu.points->text = "Points: " + std::to_string(25000 + i);
        menu.frame(i++);
    }
    emptyFrameRatio(state, [&] {
        menu.points->text = "Points: " + std::to_string(25000 + i);
        menu.frame(i++);
    });
}
BENCHMARK(BM_MenuFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the runtime on that screen, for comparison.
void BM_MenuRuntimeStep(benchmark::State& state) {
    // No touches are sent here; step() runs the whole frame, not just the UI calls that frame()
    // picks out.
    Menu menu;
    for (auto _ : state) {
        menu.rt.step();
        DrawList2D::frame().clear();
    }
    // Nothing is added to this world, not even a canvas, so the base is the bare cost of a step.
    Runtime empty;
    bench::ratio(
        state, "vsEmptyFrame",
        [&] {
            menu.rt.step();
            DrawList2D::frame().clear();
        },
        [&] { empty.step(); });
}
BENCHMARK(BM_MenuRuntimeStep)->Unit(benchmark::kMicrosecond);
}  // namespace
