// A phone held upright sees as wide a view of the cellar as a landscape screen sees high: the
// field-of-view setting spans the narrow side of the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/render/Camera.h"
#include "game/state/GameSettings.h"

using namespace engine;

TEST(PortraitView, TheFieldOfViewSettingSpansTheNarrowSide) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1280, 720}, Case{2400, 1080}, Case{1080, 2400}, Case{720, 1280}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Ads::install(std::make_unique<ScriptedAds>());
        RuntimeOptions o;
        o.width = c.width;
        o.height = c.height;
        Runtime rt(o);
        ASSERT_TRUE(rt.loadScene("Level1"));
        rt.step();
        const float setting = static_cast<float>(game::settings::read(game::settings::fieldOfView));
        Camera* camera = Camera::main();
        ASSERT_TRUE(camera);
        const float vertical = camera->fieldOfView;
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        const float horizontal =
            glm::degrees(2 * std::atan(std::tan(glm::radians(vertical) / 2) * aspect));
        EXPECT_NEAR(std::min(vertical, horizontal), setting, 0.01f);
    }
}
