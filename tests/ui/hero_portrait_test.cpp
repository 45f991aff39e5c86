// HeroPortrait: the face and frame lookups, the colour and frame shown, the picture radius under painted frames,
// the ready glow, charge ring and lock veils, and the drawn frame styles.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/heroes.h"
#include "engine/render/texture.h"
#include "ui/hero_portrait.h"
#include "ui_art_fixture.h"

namespace {

// The tests tell the fixture's pictures apart by width: 9 is the storm face, 10 its gold outfit,
// 11 the gold frame. A missing texture gives 0, which matches none of them.
int side_of(const std::shared_ptr<Texture>& t) {
    return t ? t->width() : 0;
}

// The frame names that have a drawing of their own. The loops below cover just these, so a new
// style has to be added here to be tested.
const std::vector<std::string> STYLES = {"gold",   "blood",  "void",      "ember", "frost", "pumpkin",
                                         "sakura", "dragon", "celestial", "bone",  "storm"};

// The frame painted at centre (100, 100), radius R, into a canvas of its own.
Canvas frame_canvas(const std::string& name, double radius, double t = 0.7, const Color& col = {1.0, 0.8, 0.4}) {
    // Keeping is switched on before drawing, since the tests read the commands afterwards. The
    // unit is radius / 60, so it is 1 at radius 60 and 2 at 120, and the default time is fixed so
    // that two calls show the same moment of an animation.
    Canvas c;
    c.keep_commands = true;
    HeroPortrait::draw_frame(c, name, {100, 100}, radius, radius / 60, t, col);
    return c;
}

// The commands as comparable text: op, colour and the first point.
std::string signature(const Canvas& c) {
    // Shapes without points are placed by their rectangle. Radius, line width and later points are
    // not part of the text, so two drawings that differ only in those compare as equal.
    std::string s;
    for (const CanvasCommand& cmd : c.commands()) {
        char buf[160];
        Vec2 p = cmd.points.empty() ? cmd.rect.position : cmd.points[0];
        std::snprintf(buf, sizeof buf, "%d %.4f %.4f %.4f %.4f %.3f %.3f|", static_cast<int>(cmd.op), cmd.color.r,
                      cmd.color.g, cmd.color.b, cmd.color.a, p.x, p.y);
        s += buf;
    }
    return s;
}

} // namespace

using HeroPortraitTest = UiArtTest;

TEST_F(HeroPortraitTest, FaceAndFrameLookupsFollowTheirKeyRules) {
    // The outfit key is what follows the last colon, so "a:b:gold" finds the gold face. Empty, "-"
    // and an outfit without a picture, such as "night", fall back to the hero's plain face.
    struct Case {
        const char* outfit;
        int side;
    } cases[] = {{"", 9}, {"-", 9}, {"gold", 10}, {"storm:gold", 10}, {"a:b:gold", 10}, {"night", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(side_of(HeroPortrait::face_tex("storm", c.outfit)), c.side) << c.outfit;
    // A hero without a picture gives null rather than another hero's face. Frame names are not
    // followed as paths either, so the one with "../" finds nothing.
    EXPECT_EQ(HeroPortrait::face_tex("frost", "gold"), nullptr);
    EXPECT_EQ(side_of(HeroPortrait::frame_tex("gold")), 11);
    EXPECT_EQ(HeroPortrait::frame_tex(""), nullptr);
    EXPECT_EQ(HeroPortrait::frame_tex("../ui/frame_gold"), nullptr);
}

TEST_F(HeroPortraitTest, ColourComesFromTheOutfitElseTheHeroAndAnUnknownHeroIsStorm) {
    struct Case {
        const char* hero;
        const char* outfit;
        const char* shown;
        Color color;
    } cases[] = {
        {"frost", "gold", "frost", {1.0, 0.78, 0.3}},
        {"pyro", "night", "pyro", {0.55, 0.4, 0.95}},
        {"frost", "storm:azure", "frost", Heroes::color("frost")}, // a full value is not a table key
        {"guardian", "-", "guardian", Heroes::color("guardian")},
        {"pyro", "", "pyro", Heroes::color("pyro")},
        {"nobody", "", "storm", Heroes::color("storm")},
        {"", "shadow", "storm", {0.62, 0.3, 0.88}},
    };
    // Hero and colour are resolved separately: an empty hero with "shadow" shows storm, but in the
    // colour of the outfit and not in storm's own.
    for (const Case& c : cases) {
        auto p = HeroPortrait::make(c.hero);
        p->outfit_override = c.outfit;
        EXPECT_EQ(p->shown_hero(), c.shown) << c.hero << "/" << c.outfit;
        EXPECT_TRUE(near(p->portrait_color(), c.color)) << c.hero << "/" << c.outfit;
    }
    // Without a profile the default frame is shown unless overridden.
    auto p = HeroPortrait::make("storm");
    EXPECT_EQ(p->shown_frame(), "default");
    p->frame_override = "void";
    EXPECT_EQ(p->shown_frame(), "void");
}

TEST_F(HeroPortraitTest, ThePictureReachesJustUnderAPaintedFramesInnerEdge) {
    struct Case {
        const char* frame;
        bool painted;
        double share;
    } cases[] = {{"gold", false, 0.93},
                 {"gold", true, 1.08 * 165 / 256 * 1.04},
                 {"dragon", true, 1.08 * 206 / 256 * 1.04},
                 {"no_such_frame", true, 1.08 * 170 / 256 * 1.04}};
    for (const Case& c : cases)
        EXPECT_NEAR(HeroPortrait::picture_radius(60, c.frame, c.painted), 60 * c.share, 1e-9) << c.frame;
    EXPECT_NEAR(HeroPortrait::picture_radius(1, "gold", true), 0.724, 0.001);
    EXPECT_NEAR(HeroPortrait::picture_radius(1, "dragon", true), 0.904, 0.001);
}

TEST_F(HeroPortraitTest, GlowVeilAndChargeRingByChargeAndLock) {
    const Color black_veil{0, 0, 0, 0.45}, grey_veil{0.02, 0.02, 0.04, 0.6}, grey_ring{0.4, 0.38, 0.45};
    // The lock wins over the charge: a locked portrait has the grey veil and ring and no glow,
    // dark veil or arc, even at full charge. Unlocked, a charge of 1 or more glows and anything
    // less is veiled. The arc needs a charge strictly between 0 and 1, so an empty one shows the
    // veil alone.
    struct Case {
        double charge;
        bool locked;
        const char* frame;
        bool glow;
        bool veil;
        double arc;   // share of a turn, or −1 for none
        bool painted; // the painted frame picture is drawn
    } cases[] = {
        {1.0, false, "default", true, false, -1, false}, {3.0, false, "default", true, false, -1, false},
        {0.0, false, "default", false, true, -1, false}, {0.25, false, "default", false, true, 0.25, false},
        {0.7, false, "gold", false, true, 0.7, true},    {0.25, true, "gold", false, false, -1, false},
        {1.0, true, "default", false, false, -1, false},
    };
    for (const Case& c : cases) {
        // A size of 120 makes R 60, so the glow's square is 180 wide and the charge arc's radius
        // is 57.9.
        auto p = HeroPortrait::make("frost", 120);
        p->charge = c.charge;
        p->locked = c.locked;
        p->frame_override = c.frame;
        const Canvas& canvas = drawn(*p, {120, 120});
        // These point at commands inside the portrait's canvas, so the portrait must stay alive
        // and not be redrawn while they are in use.
        const auto textures = of(canvas, DrawOp::TextureRect);
        // The ready glow is the first picture, a square of 3 R.
        const bool glow = !textures.empty() && std::abs(textures[0]->rect.size.x - 180) < 1e-9;
        EXPECT_EQ(glow, c.glow) << c.charge << c.locked;
        EXPECT_EQ(uses(canvas, black_veil), c.veil) << c.charge << c.locked;
        EXPECT_EQ(uses(canvas, grey_veil), c.locked) << c.charge;
        EXPECT_EQ(uses(canvas, grey_ring), c.locked) << c.charge;
        const bool painted = std::any_of(textures.begin(), textures.end(), [](const CanvasCommand* t) {
            return t->texture && t->texture->width() == 11;
        });
        EXPECT_EQ(painted, c.painted) << c.charge << c.locked;
        const CanvasCommand* arc = nullptr;
        // The charge arc is picked out by its white colour, which leaves out arcs in other
        // colours.
        for (const CanvasCommand* a : of(canvas, DrawOp::Arc))
            if (near(a->color, {1, 1, 1, 1}))
                arc = a;
        if (c.arc < 0) {
            EXPECT_EQ(arc, nullptr) << c.charge << c.locked;
        } else {
            ASSERT_NE(arc, nullptr) << c.charge;
            // The arc starts at the top and grows clockwise, as y points down: a charge of 0.25
            // ends at angle 0, on the right-hand side.
            EXPECT_NEAR(arc->start_angle, -PI / 2, 1e-9);
            EXPECT_NEAR(arc->end_angle - arc->start_angle, TAU * c.arc, 1e-9);
            EXPECT_NEAR(arc->radius, 0.965 * 60, 1e-9);
        }
    }
}

TEST_F(HeroPortraitTest, APaintedFaceReplacesTheBustAndOnlyTheDefaultFrameTakesTheColour) {
    auto painted = HeroPortrait::make("storm", 120);
    painted->frame_override = "void";
    const Canvas& with_face = drawn(*painted, {120, 120});
    bool face = false;
    // A texture 9 wide is the storm face, so finding one shows that the painted picture was used.
    for (const CanvasCommand* t : of(with_face, DrawOp::TextureRect))
        face = face || (t->texture && t->texture->width() == 9);
    EXPECT_TRUE(face);

    // Colour changes the bronze default (and every name without a style), never a named style.
    for (const std::string& name : {std::string("default"), std::string(""), std::string("xyz")})
        EXPECT_NE(signature(frame_canvas(name, 60, 0.7, {1, 0, 0})), signature(frame_canvas(name, 60, 0.7, {0, 0, 1})))
            << name;
    for (const std::string& name : STYLES)
        EXPECT_EQ(signature(frame_canvas(name, 60, 0.7, {1, 0, 0})), signature(frame_canvas(name, 60, 0.7, {0, 0, 1})))
            << name;
}

TEST_F(HeroPortraitTest, EveryStyleIsItsOwnPictureAndTheRestAreBronze) {
    std::set<std::string> seen;
    // insert() reports false for a signature already in the set, so the failing name is the later
    // of two styles that look the same.
    for (const std::string& name : STYLES)
        EXPECT_TRUE(seen.insert(signature(frame_canvas(name, 60))).second) << name;
    const std::string bronze = signature(frame_canvas("default", 60));
    EXPECT_FALSE(seen.count(bronze));
    // Names match exactly: other capitals or a trailing space are enough to fall back to bronze.
    for (const char* other : {"", "xyz", "GOLD", "gold "})
        EXPECT_EQ(signature(frame_canvas(other, 60)), bronze) << other;
}

TEST_F(HeroPortraitTest, FramesScaleWithTheUnitAndStayWithinHalfARadiusBeyond) {
    for (const std::string& name : STYLES) {
        // Several moments are sampled because moving parts can change the bounds.
        for (double t : {0.0, 1.3, 2.9}) {
            Rect2 small = frame_canvas(name, 60, t).bounds(), large = frame_canvas(name, 120, t).bounds();
            // Twice the radius is the same picture twice as large (about the centre at (100, 100)); the ring's base
            // line keeps its extra pixel, and fringes are a pixel wide at any size.
            EXPECT_NEAR(large.position.x - 100, 2 * (small.position.x - 100), 4) << name << t;
            EXPECT_NEAR(large.end().y - 100, 2 * (small.end().y - 100), 4) << name << t;
            // Crests above reach at most 1.5 R; nothing is clipped, but nothing flies off either.
            EXPECT_GT(small.position.y, 100 - 1.55 * 60) << name << t;
            // At radius 60 the limits are y 184 at the bottom and 180 for the whole width.
            EXPECT_LT(small.end().y, 100 + 1.4 * 60) << name << t;
            EXPECT_LT(small.size.x, 2 * 1.5 * 60) << name << t;
        }
    }
}

TEST_F(HeroPortraitTest, TheCelestialWingsArePaintedBeforeItsRing) {
    Canvas c = frame_canvas("celestial", 60);
    ASSERT_FALSE(c.commands().empty());
    // The ring's first stroke is its dark base circle; the feathers come before it.
    size_t first_circle = c.commands().size();
    for (size_t i = 0; i < c.commands().size(); ++i)
        if (c.commands()[i].op == DrawOp::Circle && !c.commands()[i].filled) {
            first_circle = i;
            break;
        }
    // Commands are kept in drawing order and later ones cover earlier ones, so the index shows the
    // layering: at least 13 commands precede the ring's circle.
    EXPECT_GT(first_circle, 12u);
    EXPECT_EQ(c.commands().front().op, DrawOp::Polygon);
}

TEST_F(HeroPortraitTest, RedrawsOnItsOwnThrottleWhileOnScreen) {
    auto* p = show(HeroPortrait::make("pyro", 120));
    p->anim_every = 4;
    int redraws = 0;
    for (int i = 0; i < 16; ++i) {
        // The request is read between the update and the frame, because the frame draws the
        // portrait and clears it. frame(0) adds no time, so 16 updates at one redraw in four give
        // exactly 4.
        p->update(1.0 / 60);
        redraws += p->needs_redraw();
        frame(0);
    }
    EXPECT_EQ(redraws, 4);
    // Eight updates span two full throttle periods, so a hidden portrait that still animated would
    // be caught.
    p->visible = false;
    redraws = 0;
    for (int i = 0; i < 8; ++i) {
        p->update(1.0 / 60);
        redraws += p->needs_redraw();
        frame(0);
    }
    EXPECT_EQ(redraws, 0);
}
