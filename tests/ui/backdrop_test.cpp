// The menu backdrop: the themes and who wins over the creator's colours, the skyline of the fixed seed, the shared
// baked picture (reuse, new bakes for new settings and sizes, nothing kept from a failed bake), and the lightning's
// timing with its re-strike.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/atlas_fixture.h"
#include "art/bake_cache.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"
#include "services/live_ops.h"
#include "services/services.h"
#include "ui/backdrop.h"

namespace {

constexpr double FRAME = 1.0 / 60;

bool same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9 &&
           std::abs(a.a - b.a) < 1e-9;
}

// A tree with a UI system over a view, the shared bakes through a fake display, and backdrops added to it.
class BackdropScreen : public ::testing::Test {
protected:
    void SetUp() override {
        baker = std::make_shared<FakeBaker>();
        bakes = std::make_unique<BakeCache>(baker);
        tree.set_root(std::make_unique<Node>("screen"));
        gui.attach(tree);
    }
    void TearDown() override { gui.detach(); }

    Backdrop* add(const std::function<void(Backdrop&)>& setup = {}) {
        auto b = std::make_unique<Backdrop>();
        if (setup)
            setup(*b);
        Backdrop* raw = b.get();
        tree.root()->add_child(std::move(b));
        return raw;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            tree.frame(FRAME);
    }

    std::shared_ptr<FakeBaker> baker;
    std::unique_ptr<BakeCache> bakes;
    Tree tree;
    Gui gui;
};

} // namespace

TEST(Backdrop, ThemesSetColoursAndParticlesAndAnyOtherValueChangesNothing) {
    struct Case {
        const char* theme;
        Color top, bottom, moon;
        const char* particle;
    } cases[] = {
        {"bluemoon", {0.01, 0.015, 0.04}, {0.05, 0.1, 0.22}, {0.6, 0.82, 1.0}, "ember"},
        {"snow", {0.03, 0.035, 0.05}, {0.12, 0.14, 0.2}, {0.92, 0.95, 1.0}, "snow"},
        {"bloom", {0.04, 0.02, 0.05}, {0.22, 0.07, 0.16}, {1.0, 0.76, 0.86}, "petal"},
        {"", {0.04, 0.03, 0.07}, {0.22, 0.07, 0.12}, {0.85, 0.25, 0.25}, "ember"},
        {"theme_snow", {0.04, 0.03, 0.07}, {0.22, 0.07, 0.12}, {0.85, 0.25, 0.25}, "ember"},
    };
    for (const Case& c : cases) {
        Backdrop b;
        b.apply_theme(c.theme);
        EXPECT_TRUE(same(b.sky_top, c.top)) << c.theme;
        EXPECT_TRUE(same(b.sky_bottom, c.bottom)) << c.theme;
        EXPECT_TRUE(same(b.moon_color, c.moon)) << c.theme;
        EXPECT_EQ(b.particle, c.particle) << c.theme;
    }
    // "bluemoon" leaves the particle style as it finds it.
    Backdrop b;
    b.apply_theme("snow");
    b.apply_theme("bluemoon");
    EXPECT_EQ(b.particle, "snow");
    EXPECT_TRUE(same(b.moon_color, {0.6, 0.82, 1.0}));
}

TEST(Backdrop, TheEquippedThemeOverridesTheCreatorsColoursUnlessUseThemeIsOff) {
    TempDir user;
    ServicesOptions options;
    options.user_dir = user.path();
    options.content_dir = KV_CONTENT_DIR;
    Log::capture(true);
    Services services(options);
    const Color own{0.3, 0.2, 0.1};

    auto shown = [&](bool use_theme) {
        auto b = std::make_unique<Backdrop>();
        b->sky_top = own;
        b->use_theme = use_theme;
        b->update(FRAME);
        return b;
    };
    // Nothing equipped: the creator's colours stay.
    EXPECT_TRUE(same(shown(true)->sky_top, own));

    LiveOps::give_item("theme_snow");
    LiveOps::equip("theme", "theme_snow");
    ASSERT_EQ(LiveOps::equipped_value("theme"), "snow");
    std::unique_ptr<Backdrop> themed = shown(true);
    EXPECT_TRUE(same(themed->sky_top, {0.03, 0.035, 0.05}));
    EXPECT_EQ(themed->particle, "snow");
    std::unique_ptr<Backdrop> own_colours = shown(false);
    EXPECT_TRUE(same(own_colours->sky_top, own));
    EXPECT_EQ(own_colours->particle, "ember");
    Log::capture(false);
}

TEST(Backdrop, TheSkylineIsTheSameForTheSameWidthAndNeverNarrowerThan720) {
    std::vector<Backdrop::Building> a, b;
    std::vector<Backdrop::FarTower> ta, tb;
    std::vector<Backdrop::Particle> pa, pb;
    Backdrop::generate(720, 1280, a, ta, pa);
    Backdrop::generate(720, 1280, b, tb, pb);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].h, b[i].h);
        EXPECT_EQ(a[i].windows.size(), b[i].windows.size());
    }
    EXPECT_EQ(pa.size(), static_cast<size_t>(Backdrop::PARTICLES));
    EXPECT_EQ(Backdrop::skyline_width(400), 720);
    EXPECT_EQ(Backdrop::skyline_width(1600), 1600);

    // Generated from x = −20 until the width plus 40 is covered, every value in its range.
    EXPECT_EQ(a.front().x, -20);
    EXPECT_LT(a.back().x, 760);
    EXPECT_GE(a.back().x + a.back().w + 14, 760);
    EXPECT_EQ(ta.front().x, -10);
    for (const Backdrop::Building& house : a) {
        EXPECT_TRUE(house.w >= 40 && house.w <= 110 && house.h >= 90 && house.h <= 330);
        EXPECT_TRUE(house.cut >= 0.2 && house.cut <= 0.8);
        EXPECT_LE(house.windows.size(), 6u);
        for (Vec2 w : house.windows)
            EXPECT_TRUE(w.x >= 6 && w.x <= house.w - 12 && w.y >= 14 && w.y <= house.h - 20);
    }
    for (const Backdrop::Particle& p : pa)
        EXPECT_TRUE(p.pos.x >= 0 && p.pos.x <= 720 && p.speed >= 15 && p.speed <= 45) << p.pos.x;
}

TEST_F(BackdropScreen, ANarrowViewKeepsTheSkylineOf720) {
    gui.view_rect = Rect2(0, 0, 400, 800);
    Backdrop* b = add();
    frames(1);
    std::vector<Backdrop::Building> wide;
    std::vector<Backdrop::FarTower> towers;
    std::vector<Backdrop::Particle> particles;
    Backdrop::generate(720, 800, wide, towers, particles);
    ASSERT_EQ(b->buildings().size(), wide.size());
    EXPECT_EQ(b->buildings().back().x, wide.back().x);
    EXPECT_GT(b->buildings().back().x, 400);
}

TEST_F(BackdropScreen, TheStaticLayerIsBakedAfterTheFirstFrameAndSharedByKey) {
    Backdrop* first = add();
    frames(1);
    EXPECT_TRUE(first->shown());
    EXPECT_TRUE(baker->requests.empty());
    frames(1);
    ASSERT_EQ(baker->requests.size(), 1u);
    EXPECT_EQ(baker->requests[0].rect, Rect2(0, 0, 720, 1280));
    EXPECT_EQ(first->baked(), nullptr);
    baker->finish();
    ASSERT_NE(first->baked(), nullptr);
    EXPECT_TRUE(bakes->contains(first->bake_key()));

    // The same settings and size: the picture at once, no bake.
    Backdrop* second = add();
    frames(2);
    EXPECT_EQ(baker->requests.size(), 1u);
    EXPECT_EQ(second->baked(), first->baked());

    // Any one setting changed gives a picture of its own.
    struct Case {
        const char* what;
        std::function<void(Backdrop&)> setup;
    } cases[] = {
        {"sky_top",
         [](Backdrop& b) {
             b.sky_top = {0.1, 0.1, 0.1};
         }},
        {"sky_bottom",
         [](Backdrop& b) {
             b.sky_bottom = {0.1, 0.1, 0.1};
         }},
        {"moon_color",
         [](Backdrop& b) {
             b.moon_color = {0.1, 0.1, 0.1};
         }},
        {"skyline_y", [](Backdrop& b) { b.skyline_y = 0.75; }},
        {"show_city", [](Backdrop& b) { b.show_city = false; }},
    };
    for (const Case& c : cases) {
        size_t before = baker->requests.size();
        Backdrop* other = add(c.setup);
        frames(2);
        EXPECT_EQ(baker->requests.size(), before + 1) << c.what;
        EXPECT_NE(other->bake_key(), first->bake_key()) << c.what;
        baker->finish();
        EXPECT_NE(other->baked(), first->baked()) << c.what;
    }
    // Five keys were baked; the cache kept the last four, and the first picture lives on where it is shown.
    EXPECT_EQ(bakes->size(), BakeCache::CAPACITY);
    EXPECT_FALSE(bakes->contains(first->bake_key()));
    EXPECT_NE(first->baked(), nullptr);
}

TEST_F(BackdropScreen, AResizeBakesAgainAndAFailedBakeKeepsDrawingDirectly) {
    Backdrop* b = add();
    frames(2);
    baker->finish();
    std::shared_ptr<Texture> tall = b->baked();
    ASSERT_TRUE(tall);

    gui.view_rect = Rect2(0, 0, 1280, 720);
    frames(2);
    ASSERT_EQ(baker->requests.size(), 2u);
    EXPECT_EQ(baker->requests[1].rect, Rect2(0, 0, 1280, 720));
    baker->finish(false);
    // The old picture no longer fits; nothing was kept for the new size.
    EXPECT_EQ(b->view_size(), Vec2(1280, 720));
    EXPECT_FALSE(bakes->contains(b->bake_key()));
    EXPECT_EQ(b->baked(), tall);

    // Back to the first size: its picture is still shared.
    gui.view_rect = Rect2(0, 0, 720, 1280);
    frames(2);
    EXPECT_EQ(baker->requests.size(), 2u);
    EXPECT_EQ(b->baked(), tall);
}

TEST_F(BackdropScreen, ABakeArrivingAfterAThemeChangeIsKeptButNotShown) {
    Backdrop* b = add();
    frames(2);
    ASSERT_EQ(baker->requests.size(), 1u);
    b->apply_theme("bloom");
    ASSERT_EQ(baker->requests.size(), 2u);
    baker->finish();
    EXPECT_EQ(b->baked(), nullptr);
    EXPECT_EQ(bakes->size(), 1u);
    baker->finish();
    ASSERT_NE(b->baked(), nullptr);
    EXPECT_TRUE(bakes->contains(b->bake_key()));

    // A theme baked before comes from the cache at once.
    std::shared_ptr<Texture> bloom = b->baked();
    b->apply_theme("snow");
    baker->finish();
    b->apply_theme("bloom");
    EXPECT_EQ(b->baked(), bloom);
    EXPECT_EQ(baker->open(), 0u);
}

TEST_F(BackdropScreen, TakingTheThemeOffBringsBackTheLookItWasShownWith) {
    Backdrop* b = add([](Backdrop& d) { d.apply_theme("snow"); });
    frames(2);
    ASSERT_EQ(baker->requests.size(), 1u);
    // A theme chosen before it was shown is part of its own look.
    EXPECT_EQ(b->particle, "snow");
    b->apply_theme("bloom");
    EXPECT_EQ(b->particle, "petal");
    b->apply_theme("");
    EXPECT_EQ(b->particle, "snow");
    EXPECT_TRUE(same(b->moon_color, {0.92, 0.95, 1.0}));
    // The picture is asked for again at once, for the colours shown now.
    EXPECT_EQ(baker->requests.size(), 3u);
    b->apply_theme("");
    EXPECT_EQ(baker->requests.size(), 3u);
}

TEST_F(BackdropScreen, NothingIsBakedWhereTheDisplayCannotBake) {
    baker->baking_possible = false;
    Backdrop* b = add();
    frames(4);
    EXPECT_TRUE(baker->requests.empty());
    EXPECT_EQ(b->baked(), nullptr);
}

TEST(Backdrop, TheFirstStrikeComesAfter1Point6SecondsWithBoltsDownToTheGround) {
    Rng::global().seed(3);
    Backdrop b;
    b.show_city = false;
    b.skyline_y = 0.5;
    for (int i = 0; i < 15; ++i)
        b.update(0.1);
    EXPECT_EQ(b.flash(), 0);
    EXPECT_TRUE(b.bolts().empty());
    b.update(0.1 + 1e-9);
    ASSERT_GE(b.bolts().size(), 2u);
    EXPECT_LE(b.bolts().size(), 4u);
    EXPECT_GE(b.flash(), 0.45 - 0.14 - 1e-9);
    EXPECT_GE(b.next_strike(), 2.5);
    EXPECT_LE(b.next_strike(), 6);

    // Bolts end near the ground line even without the city: the view's height times skyline_y, less up to 60.
    const Backdrop::Bolt& main = b.bolts()[0];
    EXPECT_EQ(main.width, 3);
    EXPECT_EQ(main.points.front().y, -10);
    EXPECT_LE(main.points.back().y, 640);
    EXPECT_GE(main.points.back().y, 580);
    for (size_t i = 1; i < b.bolts().size(); ++i) {
        const Backdrop::Bolt& branch = b.bolts()[i];
        EXPECT_EQ(branch.width, 1.6);
        EXPECT_TRUE(branch.points.size() >= 3 && branch.points.size() <= 6);
        EXPECT_NE(std::find(main.points.begin(), main.points.end(), branch.points.front()), main.points.end());
    }
}

TEST(Backdrop, APendingReStrikeWaitsUntilTheFlashFadesBelowTheThreshold) {
    // A seed whose first strike leaves a re-strike pending.
    std::unique_ptr<Backdrop> b;
    for (uint64_t seed = 1; seed < 200 && !b; ++seed) {
        Rng::global().seed(seed);
        auto candidate = std::make_unique<Backdrop>();
        candidate->update(Backdrop::FIRST_STRIKE + 1e-9);
        if (candidate->pending_restrikes() == 1)
            b = std::move(candidate);
    }
    ASSERT_TRUE(b);
    double before = b->flash();
    for (int i = 0; i < 60 && b->pending_restrikes() == 1; ++i) {
        before = b->flash();
        b->update(FRAME);
        if (b->pending_restrikes() == 1) {
            EXPECT_GE(before, Backdrop::RESTRIKE_BELOW);
        }
    }
    ASSERT_EQ(b->pending_restrikes(), 0);
    // It fired in the first frame that began below the threshold, with a fresh flash.
    EXPECT_LT(before, Backdrop::RESTRIKE_BELOW);
    EXPECT_GE(b->flash(), 0.45 - 1.4 * FRAME - 1e-9);
}

TEST(Backdrop, EmbersRiseAndSnowFallsAndBothComeBackIntoTheView) {
    for (const char* style : {"ember", "snow", "petal"}) {
        const bool rising = std::string(style) == "ember";
        Backdrop b;
        b.particle = style;
        for (int i = 0; i < 200; ++i) {
            std::vector<Backdrop::Particle> before = b.particles();
            b.update(0.25);
            const std::vector<Backdrop::Particle>& now = b.particles();
            ASSERT_EQ(now.size(), i == 0 ? static_cast<size_t>(Backdrop::PARTICLES) : before.size());
            for (size_t k = 0; i > 0 && k < now.size(); ++k) {
                const double dy = now[k].pos.y - before[k].pos.y;
                // Either it moved its own way by at most a quarter second of its speed, or it went round.
                const bool wrapped = rising ? now[k].pos.y == 1290 : now[k].pos.y == -10;
                EXPECT_TRUE(wrapped || (rising ? dy < 0 : dy > 0)) << style << " " << k;
                EXPECT_TRUE(wrapped || std::abs(dy) <= 45 * 0.25 + 1e-9) << style << " " << k;
            }
        }
    }
}
