// Figures from part images, drawn over plain images and read back as recorded canvas commands: which drawer a kind
// gets from the images it has, mirroring, sizing, the walk's rate, the wave warp's still and moving strips, the
// pumpkin's roll, the eight-headed boss's fallen and casting heads, the kraken's tentacles, and the part lookup.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/enemies/enemy_figure.h"
#include "art/sprites.h"
#include "atlas_fixture.h"
#include "engine/core/temp_dir.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {

using P = EnemyPart;

// Each call makes a new texture, so a part can later be recognised by its pointer alone. The width
// and height are what the expected sizes are computed from; no test depends on the fill colour.
std::shared_ptr<Texture> image(int w, int h) {
    Image img(w, h);
    img.fill({0.8, 0.6, 0.4, 1});
    return Texture::from_image(img);
}

struct Part {
    P part;
    int w, h;
};

// A part that is not in the list stays unset, and that is how the tests below describe a kind with
// missing images.
std::shared_ptr<EnemyParts> parts(std::initializer_list<Part> list) {
    auto out = std::make_shared<EnemyParts>();
    for (const Part& p : list)
        out->set(p.part, image(p.w, p.h));
    return out;
}

// Every image a canvas drew, in order, with where it went.
struct Drawn {
    // Not owned. It is compared with the pointers in an EnemyParts, so that set has to stay alive
    // while the list is in use.
    const Texture* texture;
    Transform2D xf;
    Rect2 rect;
    // In image pixels, while rect is in the local space that xf maps to the canvas.
    Rect2 source;
    Color color;
};

// Reads the recorded commands and keeps only textured rectangles, so shapes drawn between the
// images do not shift the indices the tests use. The order is the drawing order: a later entry
// lies on top of an earlier one.
std::vector<Drawn> images(const Canvas& c) {
    std::vector<Drawn> out;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::TextureRect)
            out.push_back({cmd.texture, cmd.transform, cmd.rect, cmd.source, cmd.color});
    return out;
}

// Matches by texture pointer and keeps the drawing order, so a part drawn twice, such as a far and
// a near arm, gives two entries.
std::vector<Drawn> of(const std::vector<Drawn>& all, const EnemyParts& set, P part) {
    std::vector<Drawn> out;
    for (const Drawn& d : all)
        if (d.texture == set.get(part).get())
            out.push_back(d);
    return out;
}

// Draws one figure with the drawer that choose picks for its images, so each drawing test also
// passes through that choice. The canvas stays available for the commands and vertices, and drawn
// holds the scale k and the top that draw reports.
struct Figure {
    Canvas canvas;
    EnemyFigure::Drawn drawn;
    Figure(std::string_view id, const EnemyParts& set, const FigurePose& pose, double r = 14, Vec2 body = {0, -2}) {
        // Has to be set before the drawing starts, because images() reads the commands recorded
        // during it.
        canvas.keep_commands = true;
        drawn = EnemyFigure::draw(canvas, EnemyFigure::choose(id, set), id, r, body, set, pose);
    }
};

// Lean changes sign with facing, so the poses for 1 and -1 at the same anim are mirror images.
// Walk comes from anim at the rate for speed 80, 6.8, so anim 0.5 gives walk 3.4 whichever way the
// figure faces.
FigurePose pose_at(double anim, double facing = 1) {
    FigurePose p;
    p.anim = anim;
    p.facing = facing;
    p.lean = 0.1 * facing;
    p.walk = anim * EnemyFigure::stride_rate(80, false);
    p.progress = 37;
    return p;
}

TEST(EnemyFigure, TheFirstDrawerWhoseImagesExistIsChosen) {
    struct Case {
        const char* id;
        std::shared_ptr<EnemyParts> set;
        FigureDrawer drawer;
    };
    // Rows with the same id differ in their images to show each step of the choice. The kraken is
    // Articulated with its Core, falls back to Gen with only a Body, and gets None from an empty
    // set. The image a generic figure needs depends on the kind: Torso for the neon runner, Body
    // for the hound. An id without a row gets None even with both.
    const Case cases[] = {
        {"enemy_ghoul", parts({{P::Torso, 40, 60}}), FigureDrawer::Rig},
        // A hand-tuned figure without its main image has no generic one to fall back on.
        {"enemy_ghoul", parts({{P::Body, 40, 60}, {P::Arm, 10, 30}}), FigureDrawer::None},
        {"enemy_zombie_crow", parts({{P::Body, 40, 30}}), FigureDrawer::Rig},
        {"enemy_zombie_crow", parts({{P::Torso, 40, 30}}), FigureDrawer::None},
        {"enemy_abyss_boss", parts({{P::Core, 90, 80}}), FigureDrawer::Articulated},
        {"enemy_abyss_boss", parts({{P::Body, 90, 80}}), FigureDrawer::Gen},
        {"enemy_abyss_boss", parts({}), FigureDrawer::None},
        // The eight-headed boss needs its neck as well as its coil.
        {"enemy_sk_orochi", parts({{P::Coil, 90, 70}}), FigureDrawer::None},
        {"enemy_sk_orochi", parts({{P::Coil, 90, 70}, {P::Body, 60, 60}}), FigureDrawer::Gen},
        {"enemy_sk_orochi", parts({{P::Coil, 90, 70}, {P::Neck, 20, 60}}), FigureDrawer::Articulated},
        {"enemy_sk_kitsune", parts({{P::Torso, 90, 50}}), FigureDrawer::Articulated},
        {"enemy_sk_kitsune", parts({{P::Body, 90, 50}}), FigureDrawer::Gen},
        {"enemy_neon_runner", parts({{P::Torso, 40, 60}}), FigureDrawer::Gen},
        {"enemy_neon_runner", parts({{P::Body, 40, 60}}), FigureDrawer::None},
        {"enemy_bio_hound", parts({{P::Body, 80, 40}}), FigureDrawer::Gen},
        {"enemy_bio_flesh", parts({{P::Torso, 80, 60}}), FigureDrawer::Gen},
        {"enemy_unknown", parts({{P::Torso, 40, 60}, {P::Body, 40, 60}}), FigureDrawer::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnemyFigure::choose(c.id, *c.set), c.drawer) << c.id;
}

TEST(EnemyFigure, FacingLeftIsTheMirrorImageWithTheLimbsInTheSamePhase) {
    // Flyers and floaters rock the same way whichever way they face, so they are compared where the rocking is
    // level (their sway runs at 3 or 1.5 rad/s); the walking figures at any moment.
    const std::vector<double> any = {0.0, 0.7, 2.3}, level = {0.0, TAU / 3, 2 * TAU / 3};
    const struct {
        const char* id;
        std::shared_ptr<EnemyParts> set;
        bool rocks;
    } cases[] = {
        {"enemy_ghoul", parts({{P::Torso, 50, 80}, {P::Arm, 12, 44}, {P::Leg, 14, 40}, {P::Cloth, 30, 50}}), false},
        {"enemy_zombie_crow", parts({{P::Body, 60, 40}, {P::Wing, 50, 30}}), true},
        {"enemy_zombie_maggot", parts({{P::Body, 60, 30}, {P::Tail, 10, 30}}), false},
        {"enemy_bio_hound", parts({{P::Body, 90, 45}, {P::Leg, 12, 36}, {P::Leg2, 12, 34}, {P::Tail, 10, 40}}), false},
        {"enemy_sk_oni", parts({{P::Torso, 50, 80}, {P::Arm, 12, 44}, {P::Leg, 14, 40}, {P::Weapon, 10, 60}}), false},
        {"enemy_swarm_wasp", parts({{P::Body, 60, 40}, {P::Wing, 50, 30}}), true},
        {"enemy_abyss_squid", parts({{P::Body, 60, 70}, {P::Weapon, 30, 20}}), true},
        {"enemy_abyss_boss", parts({{P::Core, 120, 100}, {P::TentacleA, 14, 70}, {P::TentacleB, 14, 60}}), true},
        {"enemy_sk_kitsune", parts({{P::Torso, 110, 60}, {P::Foxtail, 60, 20}, {P::Leg, 12, 30}}), false},
    };
    // Kinds that rock are tried only at the level moments. At TAU / 3 a sway of 3 rad/s has run
    // one whole turn and one of 1.5 rad/s half a turn, so both sines are zero.
    for (const auto& c : cases)
        for (double anim : c.rocks ? level : any) {
            Figure right(c.id, *c.set, pose_at(anim, 1)), left(c.id, *c.set, pose_at(anim, -1));
            // Vertices are compared instead of commands, so plain shapes are covered as well as
            // images. A mirrored quad still lists its corners in the same order, which lets vertex
            // i be held against vertex i; this also requires both facings to draw their parts in
            // the same order.
            auto a = right.canvas.vertices(), b = left.canvas.vertices();
            // Stops the test before the loop below could index past the end of the shorter list.
            ASSERT_EQ(a.size(), b.size()) << c.id;
            ASSERT_FALSE(a.empty()) << c.id;
            for (size_t i = 0; i < a.size(); ++i) {
                // The body stands at x = 0, so mirroring is a plain change of sign in x while y
                // stays as it was.
                EXPECT_NEAR(a[i].x, -b[i].x, 1e-3) << c.id << " vertex " << i << " at " << anim;
                EXPECT_NEAR(a[i].y, b[i].y, 1e-3) << c.id << " vertex " << i << " at " << anim;
            }
            EXPECT_NEAR(right.drawn.top, left.drawn.top, 1e-9) << c.id;
        }
}

TEST(EnemyFigure, TheEelTurnsTowardItsWayInsteadOfMirroring) {
    auto set = parts({{P::Body, 30, 100}});
    for (double facing : {1.0, -1.0}) {
        Figure f("enemy_abyss_eel", *set, pose_at(0.4, facing));
        std::vector<Drawn> strips = images(f.canvas);
        // Twelve images and no more: the eel is its body cut into strips, with no other part
        // drawn.
        ASSERT_EQ(strips.size(), 12u);
        const Transform2D& xf = strips[0].xf;
        // The cross product of the two axes is negative when a transform contains a flip, so a
        // positive one means rotation and scale only.
        EXPECT_GT(xf.x.cross(xf.y), 0) << "never mirrored";
        // The top end of its image leads: the image's up (−y) points along its facing.
        Vec2 up = xf.basis_xform({0, -1});
        // The vector has length 1, so an x of 1 or -1 leaves practically nothing for y: the head
        // points level to the right or to the left.
        EXPECT_NEAR(up.normalized().x, facing, 1e-9);
    }
}

TEST(EnemyFigure, AWalkingRigStandsOnItsFeetAtItsDrawnHeight) {
    auto set = parts({{P::Torso, 50, 80}, {P::Leg, 14, 40}, {P::Arm, 12, 44}});
    const HandRig& row = *EnemyRigs::rig("enemy_ghoul");
    const double r = 14;
    Figure f("enemy_ghoul", *set, pose_at(0.3), r, {0, -2});
    // The standing height in image pixels: the 80 pixel torso down to its hip, plus 0.92 of the 40
    // pixel leg, which is 36.8. The arm does not count. The scale k then makes this height come
    // out as r * row.h on the canvas.
    const double F = 80 * row.hip.y + 0.92 * 40;
    EXPECT_NEAR(f.drawn.k, r * row.h / F, 1e-12);
    // The feet stand 0.8 r below the body's centre: -2 + 11.2 = 9.2. The reported top is the drawn
    // height above that point and 10 units more.
    EXPECT_NEAR(f.drawn.top, -2 + 0.8 * r - r * row.h - 10, 1e-12);
    // Far leg, far arm, near leg, torso, near arm: the far side in the far colour.
    std::vector<Drawn> all = images(f.canvas);
    // Three part images give five drawings, because the leg and the arm are each drawn once for
    // the far side and once for the near side.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].texture, set->get(P::Leg).get());
    EXPECT_EQ(all[0].color, (Color{0.55, 0.55, 0.6, 1}));
    EXPECT_EQ(all[3].texture, set->get(P::Torso).get());
    EXPECT_EQ(all[3].color, (Color{1, 1, 1, 1}));
}

TEST(EnemyFigure, TheWraithFloatsWithoutLegs) {
    // The set includes a leg image on purpose, so that its absence from the drawing comes from the
    // figure itself and not from a missing part.
    auto set = parts({{P::Torso, 50, 80}, {P::Leg, 14, 40}, {P::Arm, 12, 44}});
    Figure f("enemy_wraith", *set, pose_at(0.0));
    EXPECT_TRUE(of(images(f.canvas), *set, P::Leg).empty());
    EXPECT_EQ(of(images(f.canvas), *set, P::Arm).size(), 2u);
}

TEST(EnemyFigure, StrideQuickensWithSpeedAndBossesStrideSlower) {
    // The rate does not grow in proportion to speed: going from 80 to 160 adds 4.4 to 6.8 instead
    // of doubling it. A boss at speed 80 gets 5.1, three quarters of the ordinary rate.
    EXPECT_NEAR(EnemyFigure::stride_rate(80, false), 6.8, 1e-12);
    EXPECT_NEAR(EnemyFigure::stride_rate(160, false), 11.2, 1e-12);
    EXPECT_NEAR(EnemyFigure::stride_rate(80, true), 5.1, 1e-12);
}

TEST(EnemyFigure, AGenericBossIsNineTenthsOfItsKindsSize) {
    auto set = parts({{P::Torso, 50, 80}, {P::Leg, 14, 40}, {P::Arm, 12, 44}});
    FigurePose pose = pose_at(0.5);
    Figure plain("enemy_neon_boss", *set, pose);
    // The reduction depends on this flag and not on the id: the figure above is the same kind
    // drawn at full size. Nothing else differs between the two, so the ratio of their scales is
    // the boss factor alone.
    pose.boss = true;
    Figure boss("enemy_neon_boss", *set, pose);
    EXPECT_NEAR(boss.drawn.k / plain.drawn.k, 0.9, 1e-12);
}

// The sideways shift of each strip of the wave warp, over a few moments.
std::vector<double> largest_shift(std::string_view id, const EnemyParts& set, P main) {
    std::vector<double> most(12, 0);
    // Samples 22 moments, from 0 to 2.877. A moving strip may pass through its rest position at
    // one of them, but the largest shift over the whole run still shows that it moves.
    for (double anim = 0; anim < 3; anim += 0.137) {
        Figure f(id, set, pose_at(anim));
        std::vector<Drawn> strips = of(images(f.canvas), set, main);
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // reported here and the early return below keeps the loop from reading missing strips.
        EXPECT_EQ(strips.size(), 12u) << id;
        if (strips.size() != 12)
            return most;
        // A strip at rest is centred on x = 0 in local space, so its left edge lies half the
        // image's width to the left. Shifts are therefore in image pixels, before the figure's
        // scale.
        const double left = -set.get(main)->width() / 2.0;
        for (size_t i = 0; i < 12; ++i)
            most[i] = std::max(most[i], std::fabs(strips[i].rect.position.x - left));
    }
    return most;
}

TEST(EnemyFigure, TheWaveWarpHoldsStillWhereItsModeSays) {
    // A quad's lower body ripples: the top five strips never move.
    auto quad = parts({{P::Body, 90, 48}});
    std::vector<double> bottom = largest_shift("enemy_cosmic_skitter", *quad, P::Body);
    // Comparing the two conditions for equality checks both directions: strips 0 to 4 must stay
    // still, and strips 5 to 11 must each move at some sampled moment.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(bottom[i] < 1e-9, i < 5) << "bottom mode, strip " << i;
    // The serpent's fallback body sways at the top: the bottom five strips never move.
    auto coil = parts({{P::Body, 90, 96}});
    // Only a Body is given, so the serpent takes the generic drawer. Here strips 7 to 11 must rest
    // and strips 0 to 6 must sway.
    std::vector<double> top = largest_shift("enemy_sk_orochi", *coil, P::Body);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(top[i] < 1e-9, i >= 7) << "top mode, strip " << i;
    // The eel slithers all along, its tail most.
    auto eel = parts({{P::Body, 30, 120}});
    std::vector<double> slither = largest_shift("enemy_abyss_eel", *eel, P::Body);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_GT(slither[i], 0.1) << "slither mode, strip " << i;
    // The image's top end leads, so strip 11 at the bottom is the tip of the tail.
    EXPECT_GT(slither[11], slither[0]);
    // Strips overlap their neighbours by a pixel, so no seam shows.
    Figure f("enemy_abyss_eel", *eel, pose_at(1));
    std::vector<Drawn> strips = images(f.canvas);
    // The 120 pixel image makes twelve strips of 10. Each is placed 10 below the one before but
    // drawn 11 tall, while its source stays 10 tall; strip 3 starts at pixel 30.
    EXPECT_NEAR(strips[1].rect.position.y - strips[0].rect.position.y, 10, 1e-9);
    EXPECT_NEAR(strips[0].rect.size.y, 11, 1e-9);
    EXPECT_EQ(strips[3].source, Rect2(0, 30, 30, 10));
}

TEST(EnemyFigure, ThePumpkinRollsOverTheDistanceItTravelled) {
    auto set = parts({{P::Body, 60, 60}});
    const double r = 12;
    const double k = EnemyRigs::gen_extent("enemy_hw_pumpkin", r) / 60;
    for (double facing : {1.0, -1.0}) {
        FigurePose pose = pose_at(0.9, facing);
        // Replaces the fixed progress of pose_at with half the circumference of a disc 60 * k
        // across, PI * 30 * k. Rolling that far without slipping is exactly half a turn.
        pose.progress = PI * 0.5 * 60 * k;
        Figure f("enemy_hw_pumpkin", *set, pose, r);
        std::vector<Drawn> body = images(f.canvas);
        ASSERT_EQ(body.size(), 1u);
        const Transform2D& xf = body[0].xf;
        // Half a turn, clockwise moving right; no squash (both axes k long).
        Vec2 down = xf.basis_xform({0, 1}) / k;
        EXPECT_NEAR(down.x, 0, 1e-9);
        EXPECT_NEAR(down.y, -1, 1e-9);
        EXPECT_NEAR(xf.x.length(), k, 1e-9);
        EXPECT_NEAR(xf.y.length(), k, 1e-9);
    }
}

TEST(EnemyFigure, TheSerpentsLostHeadsDroopShutAndItsStandingHeadsRearWhileCasting) {
    auto set = parts({{P::Coil, 120, 90}, {P::Neck, 20, 70}, {P::NeckClosed, 20, 70}});
    FigurePose pose = pose_at(0.2);
    pose.boss = true;
    // At 30 % health five heads are lost: the first five in the list.
    pose.fallen = 5;
    Figure fallen("enemy_sk_orochi", *set, pose);
    std::vector<Drawn> all = images(fallen.canvas);
    // The coil comes first, behind everything, and the eight necks follow in the order of
    // OROCHI_NECKS. Neck i is therefore image i + 1.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[0].texture, set->get(P::Coil).get());
    for (int i = 0; i < 8; ++i) {
        const Drawn& neck = all[static_cast<size_t>(i + 1)];
        const double x = EnemyFigure::OROCHI_NECKS[static_cast<size_t>(i)].x;
        const double turn = neck.xf.get_rotation();
        if (i < 5) {
            EXPECT_EQ(neck.texture, set->get(P::NeckClosed).get()) << i;
            // A lost head hangs 1.4 rad outward, to the side of the coil's middle its neck stands
            // on. It sways with an amplitude of 0.032 where a standing head has 0.16, and the 1.3
            // * i keeps the necks out of step.
            EXPECT_NEAR(turn, (x >= 0.5 ? 1.4 : -1.4) + 0.2 * 0.16 * std::sin(1.8 * 0.2 + 1.3 * i), 1e-9) << i;
            // Lost heads are darkened to 0.45, and the first four necks in the list are shaded by
            // a further 0.8: neck 0 has a red of 0.36, neck 4 has 0.45.
            EXPECT_NEAR(neck.color.r, 0.45 * (i < 4 ? 0.8 : 1.0), 1e-9) << i;
        } else {
            // Standing necks fan out from the middle: one at x = 0.5 would be upright apart from
            // its sway, and the lean grows by 0.07 rad for each 0.1 away from it.
            EXPECT_NEAR(turn, (x - 0.5) * 0.7 + 0.16 * std::sin(1.8 * 0.2 + 1.3 * i), 1e-9) << i;
        }
    }
    pose.casting = true;
    pose.fallen = 2;
    Figure casting("enemy_sk_orochi", *set, pose);
    all = images(casting.canvas);
    for (int i = 0; i < 8; ++i) {
        const Drawn& neck = all[static_cast<size_t>(i + 1)];
        // Casting does not raise the lost heads; they keep the closed image.
        if (i < 2) {
            EXPECT_EQ(neck.texture, set->get(P::NeckClosed).get()) << i;
            continue;
        }
        const double x = EnemyFigure::OROCHI_NECKS[static_cast<size_t>(i)].x;
        EXPECT_EQ(neck.texture, set->get(P::Neck).get()) << i;
        // Casting adds the same -0.35 rad to each standing head, on either side of the middle, on
        // top of its usual lean and sway.
        EXPECT_NEAR(neck.xf.get_rotation(), (x - 0.5) * 0.7 - 0.35 + 0.16 * std::sin(1.8 * 0.2 + 1.3 * i), 1e-9);
    }
}

TEST(EnemyFigure, TheKrakensLeftTentaclesAreMirroredAndTheShadesAlternate) {
    auto set = parts({{P::Core, 120, 100}, {P::TentacleA, 14, 70}, {P::TentacleB, 14, 60}, {P::TentacleC, 12, 80}});
    Figure f("enemy_abyss_boss", *set, pose_at(1.3));
    std::vector<Drawn> all = images(f.canvas);
    // Seven tentacles from three images, then the core last, so that it covers their roots.
    ASSERT_EQ(all.size(), 8u);
    for (int i = 0; i < 7; ++i) {
        const Drawn& t = all[static_cast<size_t>(i)];
        // The position across the core runs 0.16, 0.27, 0.38, 0.49, 0.60, 0.71, 0.82, so tentacles
        // 0 to 3 are on the left and must have a flipped transform, and 4 to 6 must not. Tentacles
        // 0, 2, 4 and 6 are the darker ones.
        const double u = 0.16 + 0.11 * i;
        EXPECT_EQ(t.xf.x.cross(t.xf.y) < 0, u < 0.5) << i;
        EXPECT_EQ(t.color.r < 1, i % 2 == 0) << i;
    }
    EXPECT_EQ(all[7].texture, set->get(P::Core).get());
    // The scale divides by a fixed 470, not by a size taken from the core image.
    EXPECT_NEAR(f.drawn.k, EnemyRigs::gen_extent("enemy_abyss_boss", 14) / 470, 1e-12);
}

TEST(EnemyFigure, ImageColoursFollowTheCanvasBlendAndTheTint) {
    auto set = parts({{P::Torso, 50, 80}, {P::Leg, 14, 40}});
    FigurePose pose = pose_at(0.1);
    // The colour goes far above 1 so that any clamping would show, and the alpha of 0.5 makes
    // premultiplied and plain colours differ. The far leg ignores that alpha: it is 22, 22, 24
    // with alpha 1.
    pose.tint = {40, 40, 40, 0.5};
    pose.premultiplied = true;
    Figure f("enemy_neon_runner", *set, pose);
    std::vector<Drawn> all = images(f.canvas);
    ASSERT_FALSE(all.empty());
    // The far leg: far shade × tint, opaque; the torso: the tint itself, premultiplied.
    EXPECT_EQ(all.front().color, Sprites::pm({0.55 * 40, 0.55 * 40, 0.6 * 40, 1}));
    EXPECT_EQ(of(all, *set, P::Torso).at(0).color, Sprites::pm({40, 40, 40, 0.5}));
}

TEST(EnemyFigure, MissingPartsAreLeftOut) {
    auto set = parts({{P::Torso, 50, 80}});
    Figure f("enemy_hell_priest", *set, pose_at(0.4));
    std::vector<Drawn> all = images(f.canvas);
    ASSERT_EQ(all.size(), 1u);
    // Without legs the torso stands on the feet point.
    EXPECT_NEAR(f.drawn.k, EnemyRigs::gen_extent("enemy_hell_priest", 14) / (80 * 0.94), 1e-12);
}

class EnemyPartsLookup : public AtlasTest {
protected:
    void TearDown() override {
        // The texture cache is shared by the whole program, so images loaded from one test's
        // temporary folder would otherwise still be there for the next test.
        TextureCache::clear();
        AtlasTest::TearDown();
    }
};

TEST_F(EnemyPartsLookup, PartImagesAreFoundByIdAndNameAndBadIdsNeverBecomePaths) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("assets/battle"));
    Image img(8, 12);
    img.fill({1, 0, 0, 1});
    ASSERT_EQ(img.save_png(dir.file("assets/battle/enemy_ghoul_torso.png")), "");
    // Gives the refused id "X" something to find: on a file system that ignores case, X_torso.png
    // would open this file if the id were not rejected first.
    ASSERT_EQ(img.save_png(dir.file("assets/battle/x_torso.png")), "");
    use_content(dir.path());
    TextureCache::clear();
    std::shared_ptr<const EnemyParts> ghoul = EnemyParts::load("enemy_ghoul");
    ASSERT_TRUE(ghoul->has(P::Torso));
    EXPECT_EQ(ghoul->get(P::Torso)->width(), 8);
    EXPECT_FALSE(ghoul->has(P::Arm));
    EXPECT_EQ(EnemyFigure::choose("enemy_ghoul", *ghoul), FigureDrawer::Rig);
    // A refused id still gives a set that can be asked, with no parts in it, instead of a null
    // pointer. The list covers a step up the folders, a capital letter, a space, an empty id and a
    // slash.
    for (std::string_view bad : {"../x", "X", "enemy ghoul", "", "a/b"})
        EXPECT_FALSE(EnemyParts::load(bad)->any()) << bad;
    EnemyParts set;
    set.set(P::Torso, Texture::blank(0, 0));
    EXPECT_FALSE(set.has(P::Torso)) << "an empty picture counts as missing";
}

TEST_F(EnemyPartsLookup, TheBattlesCacheSharesAKindsImagesUntilTheContentChanges) {
    TempDir first, second;
    // Both folders hold an image of the same name, so only its width, 8 or 16, tells which content
    // a lookup came from.
    for (auto [dir, width] : {std::pair{&first, 8}, std::pair{&second, 16}}) {
        std::filesystem::create_directories(dir->file("assets/battle"));
        Image img(width, 12);
        img.fill({1, 0, 0, 1});
        ASSERT_EQ(img.save_png(dir->file("assets/battle/enemy_ghoul_torso.png")), "");
    }
    use_content(first.path());
    EnemyPartsCache cache;
    std::shared_ptr<const EnemyParts> ghoul = cache.get("enemy_ghoul");
    ASSERT_TRUE(ghoul->has(P::Torso));
    // Compares the pointers, so an equal but separately loaded set would fail.
    EXPECT_EQ(cache.get("enemy_ghoul"), ghoul) << "a second spawn shares the first one's images";
    EXPECT_FALSE(cache.get("enemy_zombie_crow")->any());
    EXPECT_FALSE(cache.get("../x")->any());

    // The cache object is not told about the change; it has to notice by itself that the content
    // is different, or the next lookup would return the 8 pixel image again.
    use_content(second.path());
    std::shared_ptr<const EnemyParts> again = cache.get("enemy_ghoul");
    ASSERT_TRUE(again->has(P::Torso));
    EXPECT_EQ(again->get(P::Torso)->width(), 16) << "new content is looked up anew";
}

} // namespace
