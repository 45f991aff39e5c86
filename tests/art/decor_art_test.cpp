// The procedural decor drawings by theme, checked as recorded drawing commands: every kind draws, unknown themes
// draw like "rubble", the theme rules of lava, halloween and sakura, the lower bounds of the smallest sakura items,
// and the lights' colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/decor_art.h"
#include "engine/render/canvas.h"

namespace {

const DecorColors COLORS = DecorColors::of({0.05, 0.04, 0.07, 1}, {0.13, 0.11, 0.15, 1}, {0.9, 0.35, 0.25, 1});

// The position, size, seed and turn stay fixed unless a test passes its own, so two items differ
// only in what that test varies.
DecorItem item(int kind, double size = 16, double seed = 0.3, double rot = 0.7) {
    DecorItem it;
    it.pos = {200, 300};
    it.size = size;
    it.rot = rot;
    it.kind = kind;
    it.seed = seed;
    return it;
}

// Records one item on a fresh canvas and returns a copy of the commands, since the canvas ends
// with the call. With light set, the canvas holds the light alone, without the shadow or the item,
// in the colour light_color picks for that theme and seed.
std::vector<CanvasCommand> drawn(const std::string& theme, const DecorItem& it, bool light = false) {
    Canvas c;
    c.keep_commands = true;
    if (light)
        DecorArt::draw_light(c, theme, it, DecorArt::light_color(theme, it, COLORS.accent));
    else
        DecorArt::draw_item(c, theme, it, COLORS);
    return c.commands();
}

// Compares exactly, with no tolerance, so both drawings must come from the same arithmetic. The
// counts must match in full even when from skips the first commands.
bool same(const std::vector<CanvasCommand>& a, const std::vector<CanvasCommand>& b, size_t from = 0) {
    if (a.size() != b.size())
        return false;
    for (size_t i = from; i < a.size(); ++i)
        if (a[i].op != b[i].op || a[i].points != b[i].points || !(a[i].color == b[i].color) || a[i].rect != b[i].rect ||
            a[i].width != b[i].width || a[i].radius != b[i].radius)
            return false;
    return true;
}

} // namespace

TEST(DecorArt, EveryThemeAndKindDrawsItsShadowFirstAndThenItsItem) {
    for (std::string_view theme : DecorArt::themes())
        for (int kind = 0; kind <= 9; ++kind) {
            std::vector<CanvasCommand> cmds = drawn(std::string(theme), item(kind));
            ASSERT_FALSE(cmds.empty()) << theme << " " << kind;
            EXPECT_EQ(cmds[0].op, DrawOp::Circle);
            EXPECT_EQ(cmds[0].color, (Color{0, 0, 0, 0.35}));
            EXPECT_DOUBLE_EQ(cmds[0].radius, 0.55 * 16);
            // Sakura's kinds 8 and 9 leave only the shadow here; their picture comes from
            // draw_light, which must still draw something for them.
            bool shadow_only = theme == "sakura" && kind >= 8;
            // Comparing the two truths checks both ways: these kinds add nothing to the shadow,
            // and every other kind adds at least one command.
            EXPECT_EQ(cmds.size() == 1, shadow_only) << theme << " " << kind;
            EXPECT_FALSE(drawn(std::string(theme), item(kind), true).empty()) << theme << " " << kind;
        }
}

TEST(DecorArt, AThemeWithoutDrawingsOfItsOwnDrawsLikeRubble) {
    for (int kind = 0; kind <= 9; ++kind) {
        EXPECT_TRUE(same(drawn("marsh", item(kind)), drawn("rubble", item(kind)))) << kind;
        EXPECT_TRUE(same(drawn("", item(kind), true), drawn("rubble", item(kind), true))) << kind;
    }
}

TEST(DecorArt, LavaDrawsABasaltRockWhateverTheKind) {
    for (int kind = 1; kind <= 9; ++kind)
        EXPECT_TRUE(same(drawn("lava", item(kind)), drawn("lava", item(0)))) << kind;
}

TEST(DecorArt, AHalloweenLightIsAJackOLanternOrACandleByItsSeedsFirstDecimal) {
    const Color orange{0.95, 0.5, 0.12, 1};
    // An even first decimal gives the lantern, an odd one the candle: 0.41 has 4 and opens with an
    // orange polygon, while 0.35 has 3 and opens with a rectangle.
    for (double seed : {0.05, 0.25, 0.41, 0.89}) {
        std::vector<CanvasCommand> cmds = drawn("halloween", item(8, 16, seed), true);
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0].op, DrawOp::Polygon) << seed;
        EXPECT_EQ(cmds[0].color, orange) << seed;
    }
    for (double seed : {0.15, 0.35, 0.99}) {
        std::vector<CanvasCommand> cmds = drawn("halloween", item(9, 16, seed), true);
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0].op, DrawOp::Rect) << seed;
    }
}

TEST(DecorArt, TheSmallestSakuraItemsKeepTheirReadableSize) {
    // Below their lower bounds the lantern (unit 5), the gate (unit 8) and the flowers (radius 2.5) stay as they are;
    // only the shadow shrinks.
    struct Case {
        int kind;
        double small, bound;
    } cases[] = {{3, 2, 10}, {7, 3, 11}};
    // Starts at command 1 because command 0 is the shadow, which still follows the size.
    // Everything after it must match between sizes 2 and 10 for the lantern, and 3 and 11 for the
    // gate.
    for (const Case& c : cases)
        EXPECT_TRUE(same(drawn("sakura", item(c.kind, c.small)), drawn("sakura", item(c.kind, c.bound)), 1)) << c.kind;
    std::vector<CanvasCommand> cluster = drawn("sakura", item(5, 4));
    // Skips the shadow again. At size 4 the flower radius is held at 2.5, so no circle may be
    // smaller than 0.3 × 2.5 = 0.75, less a little for rounding.
    for (size_t i = 1; i < cluster.size(); ++i) {
        if (cluster[i].op == DrawOp::Circle) {
            EXPECT_GE(cluster[i].radius, 0.3 * 2.5 - 1e-9);
        }
    }
}

TEST(DecorArt, LightsGlowInTheirThemesColour) {
    const Color accent{0.2, 0.9, 1.0, 1};
    // Neon turns pink only above a seed of 0.5; at exactly 0.5 it keeps the accent.
    EXPECT_EQ(DecorArt::light_color("neon", item(8, 16, 0.51), accent), (Color{1.0, 0.25, 0.75, 1}));
    EXPECT_EQ(DecorArt::light_color("neon", item(8, 16, 0.5), accent), accent);
    EXPECT_EQ(DecorArt::light_color("sakura", item(9, 16, 0.1), accent), (Color{1.0, 0.68, 0.4, 1}));
    EXPECT_EQ(DecorArt::light_color("graves", item(9, 16, 0.9), accent), accent);
    EXPECT_TRUE(DecorArt::carries_light(item(8)));
    EXPECT_TRUE(DecorArt::carries_light(item(9)));
    EXPECT_FALSE(DecorArt::carries_light(item(7)));
}

TEST(DecorArt, ItemColoursComeFromTheMap) {
    // The dark colour is 0.6 of the first argument (0.5 gives 0.3) and the middle one 0.9 of the
    // second (0.6 gives 0.54).
    DecorColors k = DecorColors::of({0.5, 0.5, 0.5, 1}, {0.6, 0.4, 0.2, 1}, {1, 0, 0, 1});
    EXPECT_EQ(k.dark, (Color{0.3, 0.3, 0.3, 1}));
    EXPECT_NEAR(k.mid.r, 0.54, 1e-12);
    EXPECT_NEAR(k.mid.g, 0.36, 1e-12);
    EXPECT_NEAR(k.mid.b, 0.18, 1e-12);
}
