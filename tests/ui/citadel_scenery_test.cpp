// The main menu's citadel scenery, drawn into a recording canvas: nothing without a title, the stars kept clear of
// the moon, torches inside the edges, what art mode leaves out, and the divider only under its widget.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "art/art.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "ui/citadel_scenery.h"

namespace {

// These colours identify a layer among the recorded commands. If the scenery draws its stars or
// divider in another colour, the matching constant must change too.
const Color STAR{0.9, 0.85, 0.95};
const Color DIVIDER_RED{0.9, 0.2, 0.15};

// A screen of 720 × 1280 with a title and a tagline under it, and the scenery over all of it.
struct Menu {
    // The root owns the three controls below, so the pointers are good for as long as the Menu
    // lives.
    Control root;
    CitadelScenery* scenery = nullptr;
    Control* title = nullptr;
    Control* tagline = nullptr;

    // The title and tagline are laid out here but not handed to the scenery: each test sets title
    // and divider_under itself, so it can also check the drawing without them. With the default
    // rectangle the tagline runs from 510 + 200 + 10 = 720 down to 750.
    explicit Menu(bool art_mode, Vec2 view = {720, 1280}, Rect2 title_rect = Rect2(70, 510, 580, 200)) {
        root.set_size(view);
        scenery = root.add<CitadelScenery>();
        scenery->set_size(view);
        scenery->art_mode = art_mode;
        title = root.add<Control>();
        title->set_position(title_rect.position);
        title->set_size(title_rect.size);
        tagline = root.add<Control>();
        tagline->set_position(title_rect.position + Vec2(0, title_rect.size.y + 10));
        tagline->set_size({title_rect.size.x, 30});
    }

    std::vector<CanvasCommand> draw() {
        Canvas c;
        // Set before the scenery draws, so that the commands are there to be returned. The canvas
        // ends with this call, and the caller gets its own vector.
        c.keep_commands = true;
        scenery->draw(c);
        return c.commands();
    }
};

// Red, green and blue must match exactly, while alpha is left out, so a shape counts at whatever
// opacity it is drawn.
size_t count(const std::vector<CanvasCommand>& cmds, DrawOp op, const Color& rgb) {
    return std::count_if(cmds.begin(), cmds.end(), [&](const CanvasCommand& c) {
        return c.op == op && c.color.r == rgb.r && c.color.g == rgb.g && c.color.b == rgb.b;
    });
}

bool uses_stone(const std::vector<CanvasCommand>& cmds) {
    const Color stone = CitadelScenery::STONE;
    return std::any_of(cmds.begin(), cmds.end(), [&](const CanvasCommand& c) {
        return c.color.r == stone.r && c.color.g == stone.g && c.color.b == stone.b;
    });
}

// The opacity the vignette is drawn at, or −1 when it is not.
double vignette_alpha(const std::vector<CanvasCommand>& cmds) {
    // The match is by address, so it relies on vignette() returning the same texture the scenery
    // draws with.
    const Texture* v = CitadelScenery::vignette().get();
    for (const CanvasCommand& c : cmds)
        if (c.op == DrawOp::TextureRect && c.texture == v)
            return c.color.a;
    return -1;
}

} // namespace

TEST(CitadelScenery, WithoutATitleNothingIsDrawnInEitherMode) {
    for (bool art : {false, true}) {
        Menu m(art);
        m.scenery->update(1.0 / 60);
        EXPECT_TRUE(m.draw().empty()) << art;
        // The same scenery is drawn again with only the title added, so the title alone accounts
        // for the difference.
        m.scenery->title = m.title;
        EXPECT_FALSE(m.draw().empty()) << art;
    }
}

TEST(CitadelScenery, StarsNeverShowNearTheMoonWhateverItsColour) {
    for (Color moon : {Color{0.85, 0.25, 0.25}, Color{0.6, 0.82, 1.0}}) {
        Menu m(false);
        m.scenery->moon_color = moon;
        m.scenery->title = m.title;
        const std::vector<CanvasCommand> cmds = m.draw();
        // The moon's centre is 200 px in from the right edge and 300 px down, here (520, 300).
        const Vec2 centre{720 - 200, 300};
        size_t clear = 0;
        // Star positions are fractions of the view: (0.5, 0.25) becomes (360, 320), about 161 px
        // from the moon. Each comparison adds 1 for a star far enough away and 0 for one too near.
        for (const CitadelScenery::Star& s : m.scenery->stars())
            clear += (s.at * Vec2(720, 1280)).distance_to(centre) >= CitadelScenery::STAR_CLEAR;
        ASSERT_EQ(m.scenery->stars().size(), static_cast<size_t>(CitadelScenery::STARS));
        // At least one star must fall too near the moon, or the next check would pass even if none
        // were ever left out.
        EXPECT_LT(clear, m.scenery->stars().size());
        EXPECT_EQ(count(cmds, DrawOp::Circle, STAR), clear);
        for (const CanvasCommand& c : cmds)
            if (c.op == DrawOp::Circle && c.color.r == STAR.r && c.color.b == STAR.b) {
                EXPECT_GE(c.points[0].distance_to(centre), CitadelScenery::STAR_CLEAR);
            }
    }
}

TEST(CitadelScenery, TheGeneratedSetsComeFromTheFixedSeedInTheirRanges) {
    Menu a(false), b(true);
    a.scenery->update(0);
    b.scenery->update(0);
    ASSERT_EQ(a.scenery->bats().size(), 5u);
    EXPECT_EQ(a.scenery->embers().size(), 34u);
    // The two sceneries are built separately and in different modes, so equal speeds show that
    // neither the mode nor an earlier instance shifts the random sequence.
    EXPECT_EQ(a.scenery->bats()[4].speed, b.scenery->bats()[4].speed);
    for (const CitadelScenery::Star& s : a.scenery->stars())
        EXPECT_TRUE(s.at.y >= 0 && s.at.y <= 0.5 && s.radius >= 0.6 && s.radius <= 1.8);
    for (const CitadelScenery::Bat& bat : a.scenery->bats())
        EXPECT_TRUE(bat.speed >= 28 && bat.speed <= 55 && bat.height >= 0.12 && bat.height <= 0.3);
}

TEST(CitadelScenery, TorchesStayFortyInsideTheEdgesOfANarrowView) {
    // Each torch stands 10 px outside the title, then is held at least 40 px inside the view. In
    // the 400 px view the title spans −100 to 500, so −110 and 510 become 40 and 360. In the 1000
    // px view only the left one is moved, from 0 to 40, while the right stays at 110 + 10 = 120.
    struct Case {
        Rect2 title;
        double width;
        double left, right;
    } cases[] = {
        {Rect2(70, 500, 580, 200), 720, 60, 660},
        {Rect2(-100, 500, 600, 200), 400, 40, 360},
        {Rect2(10, 500, 100, 200), 1000, 40, 120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CitadelScenery::torch_position(c.title, c.width, -1), Vec2(c.left, 610)) << c.width;
        EXPECT_EQ(CitadelScenery::torch_position(c.title, c.width, 1), Vec2(c.right, 610)) << c.width;
    }
}

TEST(CitadelScenery, ArtModeDrawsOnlyItsOwnLayers) {
    Menu full(false), art(true);
    for (Menu* m : {&full, &art}) {
        m->scenery->title = m->title;
        m->scenery->divider_under = m->tagline;
    }
    const std::vector<CanvasCommand> f = full.draw(), a = art.draw();
    // Stars, ridges, the citadel and the foreground in stone: only in full mode.
    EXPECT_GT(count(f, DrawOp::Circle, STAR), 0u);
    EXPECT_TRUE(uses_stone(f));
    EXPECT_EQ(count(a, DrawOp::Circle, STAR), 0u);
    EXPECT_FALSE(uses_stone(a));
    // Both: the vignette (lighter in art mode), the crest's flames and the divider.
    EXPECT_DOUBLE_EQ(vignette_alpha(f), 0.9);
    EXPECT_DOUBLE_EQ(vignette_alpha(a), 0.8);
    const Color outer_flame{0.9, 0.2, 0.05};
    EXPECT_EQ(count(f, DrawOp::Polygon, outer_flame), 2u);
    EXPECT_EQ(count(a, DrawOp::Polygon, outer_flame), 2u);
    EXPECT_EQ(count(f, DrawOp::Polygon, DIVIDER_RED), 1u);
    EXPECT_EQ(count(a, DrawOp::Polygon, DIVIDER_RED), 1u);
}

TEST(CitadelScenery, WithoutDividerUnderNoDividerIsDrawn) {
    Menu m(false);
    m.scenery->title = m.title;
    EXPECT_EQ(count(m.draw(), DrawOp::Polygon, DIVIDER_RED), 0u);
    m.scenery->divider_under = m.tagline;
    const std::vector<CanvasCommand> cmds = m.draw();
    ASSERT_EQ(count(cmds, DrawOp::Polygon, DIVIDER_RED), 1u);
    // Centred on the view, 14 below the tagline's bottom edge.
    for (const CanvasCommand& c : cmds)
        if (c.op == DrawOp::Polygon && c.color.r == DIVIDER_RED.r && c.color.b == DIVIDER_RED.b) {
            // The tagline ends at 750 and the divider's middle is at 764. Its first point is 3 px
            // above that, at 761.
            EXPECT_EQ(c.points[0], Vec2(360, 510 + 200 + 10 + 30 + 14 - 3));
        }
}

TEST(CitadelScenery, ArtModeFlashesFirstAfterFourSecondsThenEverySevenToFourteen) {
    // The wait after a flash is random, so a fixed seed makes the run repeatable.
    Rng::global().seed(11);
    Menu m(true);
    // Thirty-nine steps of 0.1 s come to 3.9 s, just short of the first flash.
    for (int i = 0; i < 39; ++i)
        m.scenery->update(0.1);
    EXPECT_EQ(m.scenery->flash(), 0);
    // The tiny surplus takes the sum past 4 s even if rounding has left the forty tenths slightly
    // short.
    m.scenery->update(0.1 + 1e-9);
    // The flash starts at 0.5, and the bound allows for 0.16 of it having faded within this same
    // step.
    EXPECT_GE(m.scenery->flash(), 0.5 - 0.16 - 1e-9);
    EXPECT_GE(m.scenery->next_flash(), 7);
    EXPECT_LE(m.scenery->next_flash(), 14);
    // Never in full mode.
    Menu full(false);
    for (int i = 0; i < 100; ++i)
        full.scenery->update(0.1);
    EXPECT_EQ(full.scenery->flash(), 0);
}
