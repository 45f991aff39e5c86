// The drawn widgets rendered for real on the offscreen GL driver: the colours land where the drawings put them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "ui/charm_icon.h"
#include "ui/citadel_scenery.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/tower_icon.h"
#include "ui_art_fixture.h"

namespace {

void expect_colour(const Image& img, Vec2 at, const Color& want, const char* what, double eps = 0.07) {
    Color got = img.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(got.r, want.r, eps) << what;
    EXPECT_NEAR(got.g, want.g, eps) << what;
    EXPECT_NEAR(got.b, want.b, eps) << what;
}

Vec2 on_ring(Vec2 centre, double radius, double angle) {
    return centre + Vec2::from_angle(angle) * radius;
}

} // namespace

using UiArtGpu = UiArtTest;

TEST_F(UiArtGpu, IconsCurrenciesPortraitsAndTowersShowTheirColours) {
    REQUIRE_GL();
    use_game_content(); // no painted pictures: every widget draws
    show(Icon::make("gold", 56), {0, 0, 56, 56});
    show(MedalIcon::make(64), {60, 0, 64, 64});
    show(CharmIcon::make(64), {130, 0, 64, 64});
    auto portrait = HeroPortrait::make("frost", 120);
    auto* ready = show(std::move(portrait), {40, 100, 120, 120});
    auto locked_portrait = HeroPortrait::make("frost", 120);
    locked_portrait->locked = true;
    show(std::move(locked_portrait), {200, 100, 120, 120});
    show(TowerIcon::make(ItemDB::tower("tower_cannon"), 84), {0, 260, 84, 84});
    frame();

    CanvasRenderer renderer;
    Image img = renderer.render_to_image(root, 340, 360, Transform2D(), false, {0, 0, 0, 1});
    ASSERT_FALSE(img.empty());

    // The coin's inner disc, right of its mark; the page around it stays black.
    expect_colour(img, {28 + 8, 28}, {0.85, 0.6, 0.18}, "coin");
    expect_colour(img, {1, 1}, {0, 0, 0}, "corner");
    // The medal's star at (0, 3) units about its centre (moved down by 0.08 of the side).
    expect_colour(img, {60 + 32, 32 + 0.08 * 64 + 3 * 2}, {1, 0.95, 0.7}, "medal star");
    // The charm's dark stone, outside its fire.
    expect_colour(img, {130 + 32 + 8, 32 + 4 + 12}, {0.55, 0.02, 0.08}, "charm stone");
    // The bronze ring of the default frame at its radius, between rivets, away from highlight and shadow.
    const Vec2 c1{100, 160};
    expect_colour(img, on_ring(c1, 0.965 * 60, 0.85 * PI), {0.72, 0.52, 0.26}, "bronze ring");
    // The locked portrait: a plain grey ring, no frame.
    const Vec2 c2{260, 160};
    expect_colour(img, on_ring(c2, 0.965 * 60, 0.85 * PI), {0.4, 0.38, 0.45}, "grey ring");
    // The ready portrait glows beyond its ring in the hero's colour; the locked one does not.
    Color glow = img.pixel(static_cast<int>(c1.x), static_cast<int>(c1.y - 72));
    Color dark = img.pixel(static_cast<int>(c2.x), static_cast<int>(c2.y - 72));
    EXPECT_GT(glow.b, 0.04);
    EXPECT_LT(dark.b, 0.02);
    EXPECT_GE(ready->charge, 1.0);
    // The tower stands in its box: lit at its foot's middle, black in the box's top corner.
    Color plinth = img.pixel(42, 260 + static_cast<int>(0.62 * 84));
    EXPECT_GT(plinth.r + plinth.g + plinth.b, 0.3);
    expect_colour(img, {2, 262}, {0, 0, 0}, "tower box corner");
}

// On screen the citadel is drawn as runs, its still ones recorded once; the picture is the one the whole scene drawn
// at once gives, in both modes, and it stays so while the moving runs draw again.
TEST_F(UiArtGpu, TheCitadelDrawnInRunsLooksAsTheWholeSceneDrawnAtOnce) {
    REQUIRE_GL();
    use_game_content();
    const Vec2 view{360, 640};
    for (bool art : {false, true}) {
        auto* page = show(std::make_unique<Control>(), Rect2(Vec2(), view));
        auto* title = page->add<Control>();
        title->set_position({40, 300});
        title->set_size({280, 100});
        auto* tagline = page->add<Control>();
        tagline->set_position({40, 410});
        tagline->set_size({280, 20});
        auto* runs = page->add<CitadelScenery>();
        runs->set_size(view);
        runs->art_mode = art;
        runs->title = title;
        runs->divider_under = tagline;
        frame();
        frame();
        // The same scene recorded whole, at the size the page gave the runs.
        CitadelScenery whole;
        whole.set_size(runs->size());
        whole.art_mode = art;
        whole.title = title;
        whole.divider_under = tagline;
        const std::vector<bool> kinds = runs->run_kinds();
        EXPECT_GT(std::count(kinds.begin(), kinds.end(), false), 1) << art;
        EXPECT_GT(std::count(kinds.begin(), kinds.end(), true), 1) << art;

        CanvasRenderer renderer;
        for (double t : {1.25, 3.5}) {
            runs->set_clock(t);
            whole.set_clock(t);
            for (const auto& run : runs->children())
                if (auto* v = dynamic_cast<Visual*>(run.get()); v && run->name == "MovingRun")
                    v->redraw();
            whole.redraw();
            const Image got = renderer.render_to_image(runs, 360, 640, Transform2D(), false);
            CanvasRenderer direct;
            const Image want = direct.render_to_image(&whole, 360, 640, Transform2D(), false);
            ASSERT_FALSE(got.empty());
            int off = 0;
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < 360; ++x) {
                    const Color a = want.pixel(x, y), b = got.pixel(x, y);
                    off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 3.0 / 255;
                }
            EXPECT_EQ(off, 0) << "art mode " << art << " at " << t;

        }
        // Frames go by: the moving runs ask to be drawn again, the still ones do not.
        tree.frame(1.0 / 60.0);
        tree.frame(1.0 / 60.0);
        for (const auto& run : runs->children()) {
            if (auto* v = dynamic_cast<Visual*>(run.get())) {
                EXPECT_EQ(v->needs_redraw(), run->name == "MovingRun") << art << " " << run->name;
            }
        }
        page->free_later();
        frame();
    }
}
