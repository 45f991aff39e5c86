// The shared generated pictures, fonts and polygons.

#include <gtest/gtest.h>

#include "art/art.h"
#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

// The corners start at the turn angle and advance by equal angles toward positive y. Squash
// multiplies only the vertical offset: at 0.5 the corner (0, 10) becomes (0, 5), while (10, 0)
// stays.
TEST(Art, PolygonStartsAtTheTurnAndSquashesVertically) {
    struct Case {
        double squash;
        std::vector<Vec2> points;
    } cases[] = {
        {1, {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
        {0.5, {{10, 0}, {0, 5}, {-10, 0}, {0, -5}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> pts = Art::polygon({0, 0}, 10, 4, 0, c.squash);
        ASSERT_EQ(pts.size(), c.points.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].x, c.points[i].x, 1e-9);
            EXPECT_NEAR(pts[i].y, c.points[i].y, 1e-9);
        }
    }
    // A quarter turn puts the first corner straight along positive y: from the centre (5, 5) with
    // radius 2 it is (5, 7).
    std::vector<Vec2> turned = Art::polygon({5, 5}, 2, 3, PI / 2);
    EXPECT_NEAR(turned[0].x, 5, 1e-9);
    EXPECT_NEAR(turned[0].y, 7, 1e-9);
    // Zero sides must give an empty list and not a division by zero.
    EXPECT_TRUE(Art::polygon({0, 0}, 10, 0).empty());
}

TEST(Art, GradientPicturesHaveTheirSizesAndEdges) {
    struct Case {
        std::shared_ptr<Texture> texture;
        int side;
        double centre_alpha, corner_alpha;
    } cases[] = {
        {Art::glow_texture(), 128, 1.0, 0.0},
        {Art::shadow_texture(), 64, 0.6, 0.0},
        {Art::vignette_texture(), 256, 0.0, 0.8},
        {Art::vignette_light_texture(), 256, 0.0, 0.75},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.texture);
        EXPECT_EQ(c.texture->width(), c.side);
        EXPECT_EQ(c.texture->height(), c.side);
        const Image& img = c.texture->image();
        // An even side has no middle pixel: the one read lies half a pixel off the true centre on
        // both axes, so the tolerance is wider here than at the corners.
        EXPECT_NEAR(img.pixel(c.side / 2, c.side / 2).a, c.centre_alpha, 0.03) << c.side;
        EXPECT_NEAR(img.pixel(0, 0).a, c.corner_alpha, 0.01) << c.side;
        EXPECT_NEAR(img.pixel(c.side - 1, c.side - 1).a, c.corner_alpha, 0.01) << c.side;
    }
    // Made once and shared.
    EXPECT_EQ(Art::glow_texture(), Art::glow_texture());
}

// The key must be used with one set of arguments, because a later call with the same key gets the
// first picture whatever else it asks for.
TEST(Art, NoiseIsKeptByItsKeyAlone) {
    auto first = Art::noise_texture("test_fog", {0, 0, 0, 1}, {1, 1, 1, 1}, 0.05, 32, 16);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 32);
    EXPECT_EQ(first->height(), 16);
    // Normalised over the picture: the ramp's two ends both show.
    double lo = 1, hi = 0;
    // The ramp runs from black to white, so the red channel alone tells how far along it a pixel
    // lies. lo and hi start at the opposite ends and are narrowed to the real extremes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            lo = std::min(lo, first->image().pixel(x, y).r);
            hi = std::max(hi, first->image().pixel(x, y).r);
        }
    EXPECT_LT(lo, 0.05);
    EXPECT_GT(hi, 0.95);
    // Other colours and a size of 64 × 64 under the old key still return the first 32 × 16
    // picture.
    auto again = Art::noise_texture("test_fog", {1, 0, 0, 1}, {0, 1, 0, 1}, 0.5, 64, 64, 99, true, true);
    EXPECT_EQ(again, first);
    // A new key makes a picture of its own.
    auto cells = Art::noise_texture("test_cells", {0, 0, 0, 1}, {1, 1, 1, 1}, 0.05, 32, 32, 3, true, true);
    EXPECT_NE(cells, first);
    EXPECT_EQ(cells->width(), 32);
}

// The picture is 128 pixels wide and drawn from -64 to 64, so the node's scale is the radius over
// 64: 1 for 64 and 0.25 for 16.
TEST(Art, MakeGlowScalesTheGlowToItsRadius) {
    std::unique_ptr<Visual> glow = Art::make_glow({1, 0.5, 0.2, 0.7}, 64);
    EXPECT_EQ(glow->scale, Vec2(1, 1));
    EXPECT_EQ(glow->blend, BlendMode::Add);
    EXPECT_EQ(glow->tint.a, 0.7);
    glow->update_canvas();
    Rect2 b = glow->canvas().bounds();
    EXPECT_EQ(b.size, Vec2(128, 128));
    EXPECT_EQ(b.position, Vec2(-64, -64));
    EXPECT_EQ(Art::make_glow({1, 1, 1, 1}, 16)->scale, Vec2(0.25, 0.25));
}

TEST(Art, FontsByRoleAreLoadedOnceAndMissesRemembered) {
    // Font paths are relative to the content folder, so it is set before the first font is asked
    // for.
    Files::set_content_dir(KV_CONTENT_DIR);
    ASSERT_TRUE(Art::body_font());
    EXPECT_EQ(Art::body_font(), Art::font(Art::FONT_BODY));
    EXPECT_TRUE(Art::bold_font());
    EXPECT_TRUE(Art::title_font());
    EXPECT_NE(Art::bold_font(), Art::body_font());
    // Asked twice on purpose: the first request meets the missing file, and the second must give
    // null again.
    EXPECT_FALSE(Art::font("assets/fonts/missing.ttf"));
    EXPECT_FALSE(Art::font("assets/fonts/missing.ttf"));
}
