// MedalIcon and CharmIcon: the drop shape, the drawings' centre in boxes of any shape, and painted art.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture.h"
#include "ui/charm_icon.h"
#include "ui/medal_icon.h"
#include "ui_art_fixture.h"

using CurrencyIcons = UiArtTest;

TEST_F(CurrencyIcons, TheDropIsATipAndThirteenPointsRoundTheBottom) {
    const std::vector<Vec2> drop = CharmIcon::_drop({10, 20}, 8);
    ASSERT_EQ(drop.size(), 14u);
    EXPECT_EQ(drop[0], Vec2(10, 10));
    const Vec2 round{10, 22};
    for (size_t i = 1; i < drop.size(); ++i)
        EXPECT_NEAR((drop[i] - round).length(), 6.8, 1e-9);
    EXPECT_NEAR((drop[1] - round).angle(), -0.15 * PI, 1e-9);
    // Through the bottom: the middle point lies straight below the centre of the round.
    EXPECT_NEAR(drop[7].x, 10, 1e-9);
    EXPECT_NEAR(drop[7].y, 22 + 6.8, 1e-9);
}

TEST_F(CurrencyIcons, DrawingsUseTheSmallerSideAndStayCentred) {
    use_game_content(); // no painted medal or charm
    struct Case {
        Vec2 box;
    } cases[] = {{{32, 32}}, {{64, 32}}, {{32, 80}}};
    for (const Case& c : cases) {
        const double s = std::min(c.box.x, c.box.y), u = s / 32;
        auto medal = MedalIcon::make(32);
        auto discs = of(drawn(*medal, c.box), DrawOp::Circle);
        ASSERT_GE(discs.size(), 3u);
        // The gold disc of radius 10 at (0, 3) about the centre moved down by 0.08 s.
        EXPECT_NEAR(discs[1]->radius, 10 * u, 1e-9);
        EXPECT_NEAR(discs[1]->points[0].x, c.box.x / 2, 1e-9);
        EXPECT_NEAR(discs[1]->points[0].y, c.box.y / 2 + 0.08 * s + 3 * u, 1e-9);

        auto charm = CharmIcon::make(32);
        const Canvas& drawing = drawn(*charm, c.box);
        auto polys = of(drawing, DrawOp::Polygon);
        ASSERT_GE(polys.size(), 3u);
        // The setting's tip: 1.25 × 11.5 units above the centre moved down by 2 units.
        EXPECT_NEAR(polys[0]->points[0].x, c.box.x / 2, 1e-9);
        EXPECT_NEAR(polys[0]->points[0].y, c.box.y / 2 + 2 * u - 1.25 * 11.5 * u, 1e-9);
    }
}

TEST_F(CurrencyIcons, PaintedArtOverhangsTheBoxByAQuarterOfFifteenPercent) {
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<Control> icon;
        if (k == 0)
            icon = MedalIcon::make(40);
        else
            icon = CharmIcon::make(40);
        EXPECT_EQ(icon->filter, TextureFilter::LinearMipmap);
        EXPECT_EQ(icon->mouse_filter, MouseFilter::Ignore);
        const Canvas& c = drawn(*icon, {40, 60});
        ASSERT_EQ(c.commands().size(), 1u);
        EXPECT_EQ(c.commands()[0].op, DrawOp::TextureRect);
        EXPECT_EQ(c.commands()[0].rect, Rect2(-3, 7, 46, 46));
        EXPECT_EQ(c.commands()[0].texture->width(), 16);
    }
}

TEST_F(CurrencyIcons, TheCharmsFireIsBrightestWithItsGlowAndTheMedalTwinkleShrinksAway) {
    use_game_content();
    // At t = π/6 s, sin(3t) = 1: glow and fire peak together; at t = π/2, sin(3t) = −1: both are lowest.
    struct Case {
        double t;
        double glow_alpha;
        Color fire;
        double twinkle; // radius in units, 0 for none drawn
    } cases[] = {{PI / 6, 0.45, {0.95, 0.235, 0.3}, 1.6}, {PI / 2, 0.25, {0.9, 0.12, 0.2}, 0}};
    for (const Case& c : cases) {
        auto charm = CharmIcon::make(32);
        charm->update(c.t);
        const Canvas& drawing = drawn(*charm, {32, 32});
        auto glow = of(drawing, DrawOp::TextureRect);
        ASSERT_EQ(glow.size(), 1u);
        EXPECT_NEAR(glow[0]->color.a, c.glow_alpha, 1e-9);
        EXPECT_TRUE(uses(drawing, c.fire)) << c.t;

        auto medal = MedalIcon::make(32);
        medal->update(c.t);
        auto discs = of(drawn(*medal, {32, 32}), DrawOp::Circle);
        const bool twinkles = discs.size() == 4;
        EXPECT_EQ(twinkles, c.twinkle > 0) << c.t;
        if (twinkles) {
            EXPECT_NEAR(discs.back()->radius, c.twinkle, 1e-9);
        }
    }
}
