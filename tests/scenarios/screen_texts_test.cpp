// What the screens show, seen as a player would read them: labels that do not run together,
// buttons that do not look chosen before they are, messages that go, and nothing of the level
// hanging over the HUD.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/GameNames.h"

using namespace engine;

namespace {
// The screen rectangle a text's glyphs cover.
Rect inked(GameObject& o) {
    const Rect box = o.getComponent<RectTransform>()->screenRect();
    const auto& glyphs = o.getComponent<Text>()->layout().glyphs;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const PlacedGlyph& g : glyphs) {
        lo = glm::min(lo, g.min);
        hi = glm::max(hi, g.max);
    }
    const float scale = box.width / o.getComponent<RectTransform>()->size().x;
    return Rect::fromMinMax(Vec2(box.x, box.y) + lo * scale, Vec2(box.x, box.y) + hi * scale);
}
}  // namespace

TEST(ScreenTexts, MenuLabelsAndButtonsReadRight) {
    Runtime rt;
    Prefs::setInt(game::prefkeys::GDPRoption, 1);
    ASSERT_TRUE(rt.loadScene("Menu"));
    rt.world().findPath("Canvas/MainMenu")->setActive(false);
    rt.world().findPath("Canvas/LevelsMenu")->setActive(true);
    rt.step();
    rt.step();
    // "Points" and the balance stand a space apart, not "Points0".
    const Rect caption = inked(*rt.world().findPath("Canvas/LevelsMenu/PointsCaption"));
    const Rect value = inked(*rt.world().findPath("Canvas/LevelsMenu/PointsValue"));
    EXPECT_GE(value.x - (caption.x + caption.width), 8.0f);

    // No difficulty looks chosen before the player chooses.
    auto sprite = [&](const char* b) {
        return rt.world()
            .findPath(std::string("Canvas/DifficultyMenu/") + b)
            ->getComponent<Image>()
            ->sprite;
    };
    EXPECT_EQ(sprite("Hard"), sprite("Easy"));
    EXPECT_EQ(sprite("Medium"), sprite("Easy"));
}

TEST(ScreenTexts, TheAllBooksMessageGoesAfterAWhile) {
    Runtime rt;
    ASSERT_TRUE(rt.loadScene("DoorTest"));
    rt.step();
    GameObject* message = rt.world().findPath("LevelHud/Messages/WellDone");
    ASSERT_TRUE(message);
    message->setActive(true);
    rt.runFor(3.5);
    EXPECT_TRUE(message->activeSelf());
    rt.runFor(1.0);
    EXPECT_FALSE(message->activeSelf());
}

TEST(ScreenTexts, Level1SpawnRoomLampHangsClearOfTheKeysCounter) {
    Runtime rt;
    ASSERT_TRUE(rt.loadScene("Level1"));
    rt.step();
    GameObject* lamp = rt.world().find("LampBoiler");
    ASSERT_TRUE(lamp);
    // The screen box of everything drawn of the lamp, and its light's bright core around it.
    Vec2 lo(1e9f), hi(-1e9f);
    std::vector<GameObject*> parts{lamp};
    for (size_t i = 0; i < parts.size(); ++i)
        for (GameObject* c : parts[i]->children()) parts.push_back(c);
    for (GameObject* o : parts)
        if (auto* r = o->getComponent<MeshRenderer>(); r && r->mesh) {
            const Bounds b = r->worldBounds();
            for (int k = 0; k < 8; ++k) {
                const Vec3 c(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                             k & 4 ? b.max.z : b.min.z);
                const Vec3 p = Camera::main()->worldToScreenPoint(c);
                if (p.z <= 0) continue;
                lo = glm::min(lo, Vec2(p));
                hi = glm::max(hi, Vec2(p));
            }
        }
    ASSERT_LT(lo.x, hi.x) << "the lamp draws nothing in view";
    const Rect keys =
        rt.world().findPath("LevelHud/Keys")->getComponent<RectTransform>()->screenRect();
    const float margin = 40;
    const bool over = lo.x < keys.x + keys.width + margin && hi.x > keys.x - margin &&
                      lo.y < keys.y + keys.height + margin && hi.y > keys.y - margin;
    EXPECT_FALSE(over) << "lamp over " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
}
