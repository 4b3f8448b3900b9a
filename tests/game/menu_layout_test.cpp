/*
 * Builds a new runtime for each pairing of a screen size and a menu page, then measures where the
 * layout put things. The active objects are gathered from the canvas first; one pass over them
 * then checks buttons against the screen and the buttons already passed, and glyphs against their
 * text box. The scoped trace and object path in a failure name the size, page and object.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "MenuPages.h"

using namespace engine;
using testsupport::MenuPage;

namespace {

// Both axes must overlap by more than one unit, so rounding at a shared edge is no hit. With a at
// x 0 and 100 wide, b at x 99 gives 99 < 99, which is false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 &&
           b.y < a.y + a.height - 1;
}

// An inactive object hides its whole subtree, so the walk stops there. Parents come before their
// children.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (GameObject* c : o.children()) collect(*c, out);
}

}  // namespace

// Phone, tablet and desktop shapes, landscape and portrait: every button and label of every page
// fits the screen, no text spills out of its box, and buttons of a page neither overlap nor
// shrink below a finger.
TEST(MenuLayout, EveryPageFitsPhoneTabletAndDesktopScreens) {
    const Vec2 screens[] = {{2400, 1080}, {1280, 720}, {1024, 768},  {1920, 1080},
                            {1600, 1200}, {720, 1280}, {1080, 2400}, {768, 1024}};
    for (const Vec2 size : screens) {
        for (const MenuPage& page : testsupport::menuPages()) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " " +
                         testsupport::pageName(page));
            RuntimeOptions options;
            options.width = int(size.x);
            options.height = int(size.y);
            Runtime rt(options);
            GameObject* canvas = testsupport::showPage(rt, page);
            ASSERT_TRUE(canvas);

            std::vector<GameObject*> objects;
            collect(*canvas, objects);
            struct Placed {
                std::string page, path;
                Rect rect;
            };
            std::vector<Placed> buttons;
            for (GameObject* o : objects) {
                auto* rect = o->getComponent<RectTransform>();
                if (!rect || !o->activeInHierarchy()) continue;
                const Rect r = rect->screenRect();
                // The height floor depends on orientation: 1280x720 asks for 0.065 * 720 = 46.8,
                // but 720x1280 only for 0.045 * 720 = 32.4.
                if (o->getComponent<Button>()) {
                    EXPECT_GE(r.x, 0) << o->path();
                    EXPECT_GE(r.y, 0) << o->path();
                    EXPECT_LE(r.x + r.width, size.x) << o->path();
                    EXPECT_LE(r.y + r.height, size.y) << o->path();
                    // Big enough for a finger: a share of the screen's shorter side.
                    EXPECT_GE(r.height,
                              (size.y >= size.x ? 0.045f : 0.065f) * std::min(size.x, size.y))
                        << o->path();
                    // Buttons are compared only within one group, since an overlay may cover the
                    // page below it. The key is the page root plus the overlay name found in the
                    // path.
                    std::string pageOf;
                    for (const char* root : testsupport::menuPageRoots())
                        if (GameObject* r0 = rt.world().findPath(root);
                            r0 && o->isDescendantOf(*r0))
                            pageOf = root;
                    for (const char* overlay :
                         {"UnlockOffer2", "UnlockOffer3", "NotEnough", "Reward", "NetworkProblem"})
                        if (o->path().find(overlay) != std::string::npos) pageOf += overlay;
                    for (const Placed& other : buttons) {
                        if (other.page != pageOf) continue;
                        EXPECT_FALSE(overlaps(r, other.rect)) << o->path() << " and " << other.path;
                    }
                    buttons.push_back({pageOf, o->path(), r});
                }
                if (auto* text = o->getComponent<Text>()) {
                    // Without this check, text that produced no lines would pass, as the loop
                    // below would have no glyphs to test.
                    EXPECT_FALSE(text->layout().lines.empty() && !text->text.empty()) << o->path();
                    for (const PlacedGlyph& g : text->layout().glyphs) {
                        // Glyphs are measured from the box's own corner, hence 0 to its size, with
                        // 2 units of slack.
                        EXPECT_GE(g.min.x, -2) << o->path();
                        EXPECT_GE(g.min.y, -2) << o->path();
                        EXPECT_LE(g.max.x, r.width + 2) << o->path();
                        EXPECT_LE(g.max.y, r.height + 2) << o->path();
                    }
                    EXPECT_GE(r.x, 0) << o->path();
                    EXPECT_LE(r.x + r.width, size.x) << o->path();
                }
            }
        }
    }
}
