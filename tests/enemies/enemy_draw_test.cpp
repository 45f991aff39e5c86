// The enemy's drawing callback as recorded commands: when the health bar shows and how it fills, the hit flash's
// factor on the body, which marks show, the flyer's shadow, the boss aura's layers, the first boss's chain and
// spikes, mirroring, the silhouette in atlas mode, and that drawing never touches a random generator.

#include <cmath>
#include <filesystem>
#include <limits>

#include "enemies/boss_state.h"
#include "enemy_fixture.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"

namespace {

// bar() finds the health bar by this exact colour, compared with ==, so it must equal the drawn
// background in every channel.
const Color BAR_BACK{0, 0, 0, 0.85};

// The health bar's rectangles: its background and fill, in that order (empty when none is drawn).
std::vector<const CanvasCommand*> bar(const Canvas& c) {
    // The pointers refer into the canvas's own command list, so the canvas has to outlive the
    // result.
    std::vector<const CanvasCommand*> rects;
    bool in_bar = false;
    for (const CanvasCommand& cmd : c.commands()) {
        if (cmd.op != DrawOp::Rect)
            continue;
        // The flag stays set once the background is seen, so each later Rect counts as part of the
        // bar whatever its colour. This works only while an enemy draws no other Rect after its
        // bar.
        if (cmd.color == BAR_BACK)
            in_bar = true;
        if (in_bar)
            rects.push_back(&cmd);
    }
    return rects;
}

// Being hurt shows the bar, and so does being a boss outside a preview. A boss's fall overrides
// both, while a dying ghoul at 0 health keeps its bar.
TEST_F(EnemyDrawTest, TheHealthBarShowsWhenHurtAndForBossesInBattle) {
    struct Case {
        const char* id;
        bool preview;
        double health;
        int dying;
        bool shown;
    };
    // dying: 0 alive, 1 its death or fall has started.
    const Case cases[] = {
        {"enemy_ghoul", false, 1.0, 0, false}, {"enemy_ghoul", false, 0.5, 0, true},
        {"enemy_ghoul", true, 0.5, 0, true},   {"enemy_boss", false, 1.0, 0, true},
        {"enemy_boss", true, 1.0, 0, false},   {"enemy_boss", true, 0.4, 0, true},
        {"enemy_boss", false, 0.0, 1, false},  {"enemy_ghoul", false, 0.0, 1, true},
    };
    for (const Case& c : cases) {
        Enemy* e = make(c.id, c.preview);
        // Health is written straight to the field, so only the row's dying flag decides whether a
        // last animation runs.
        e->hp = c.health * e->max_hp;
        if (c.dying)
            e->is_boss() ? e->play_boss_death(2.5) : e->play_death();
        Canvas canvas = drawn(*e);
        EXPECT_EQ(!bar(canvas).empty(), c.shown) << c.id << " preview " << c.preview << " health " << c.health;
    }
}

TEST_F(EnemyDrawTest, TheBarFillsByHealthInThreeColoursAndEmptyWhenThereIsNothingToMeasure) {
    struct Case {
        const char* id;
        double hp, max_hp;
        double ratio;
        Color fill;
    };
    const Color red{0.95, 0.25, 0.3, 1}, amber{0.95, 0.75, 0.3, 1}, green{0.45, 0.9, 0.5, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Clamping the quotient alone would not do: −4 of −3 divides to 1.33 and 5 of 0 to infinity,
    // and both would look like a full bar. A maximum of zero or less must give ratio 0, and so
    // must NaN health.
    const Case cases[] = {
        {"enemy_ghoul", 20, 100, 0.2, red},
        {"enemy_ghoul", 50, 100, 0.5, amber},
        {"enemy_ghoul", 90, 100, 0.9, green},
        {"enemy_ghoul", -5, 100, 0, red},
        // No health to measure: an empty bar, never a division by zero.
        {"enemy_ghoul", -1, 0, 0, red},
        {"enemy_ghoul", -4, -3, 0, red},
        {"enemy_boss", 5, 0, 0, red},
        {"enemy_boss", nan, 100, 0, red},
    };
    for (const Case& c : cases) {
        Enemy* e = make(c.id);
        e->max_hp = c.max_hp;
        e->hp = c.hp;
        Canvas canvas = drawn(*e);
        std::vector<const CanvasCommand*> rects = bar(canvas);
        ASSERT_FALSE(rects.empty()) << c.hp << "/" << c.max_hp;
        const double r = e->body_radius();
        // The width is 2.4 body radii but at least 34, a floor that applies below a radius of
        // about 14.2. With r = 20 it is 48, or 76.8 for a boss.
        const double w = std::max(34.0, 2.4 * r) * (e->is_boss() ? 1.6 : 1.0);
        // No part images: the bar stands r + 14 above the body anchor.
        EXPECT_NEAR(rects[0]->rect.position.y, -r - 14 - 1 + std::sin(6 * 0.3) * 1.2, 1e-9);
        // The background reaches one unit past the fill on each side, hence w + 2. The same margin
        // is the −1 in the height above, whose sine term is the bar's bob at make()'s default
        // clock of 0.3.
        EXPECT_NEAR(rects[0]->rect.size.x, w + 2, 1e-9);
        // At ratio 0 the fill and its highlight are left out, not drawn with zero width, so the
        // background stands alone.
        if (c.ratio == 0) {
            EXPECT_EQ(rects.size(), 1u) << c.hp << "/" << c.max_hp << ": an empty bar";
            continue;
        }
        // Background, fill, then a lighter strip in the fill's colour.
        ASSERT_EQ(rects.size(), 3u);
        EXPECT_NEAR(rects[1]->rect.size.x, w * c.ratio, 1e-9);
        EXPECT_TRUE(near(rects[1]->color, c.fill));
        EXPECT_TRUE(near(rects[2]->color, c.fill.lightened(0.4)));
    }
}

TEST_F(EnemyDrawTest, AHitWashesTheBodyOutThreefoldForAnEightiethOfASecond) {
    Enemy* e = make("enemy_ghoul");
    e->set_parts(parts({{EnemyPart::Torso, {40, 60}}}));
    EXPECT_DOUBLE_EQ(e->flash_factor(), 1.0);
    e->take_damage(1, true);
    EXPECT_DOUBLE_EQ(e->flash_factor(), 3.0);
    Canvas hit = drawn(*e);
    std::vector<const CanvasCommand*> images = ops(hit, DrawOp::TextureRect);
    ASSERT_FALSE(images.empty());
    bool washed = false;
    // The ghoul's ground shadow is a TextureRect too, so the list is searched for one image with
    // its channels tripled and its alpha still 1.
    for (const CanvasCommand* i : images)
        washed = washed || i->color == Color{3, 3, 3, 1};
    EXPECT_TRUE(washed);
    // The flash runs out on the status clock, not by being drawn: 0.08 s takes the factor from 3
    // back to 1.
    e->tick_status(0.08);
    EXPECT_DOUBLE_EQ(e->flash_factor(), 1.0);
}

TEST_F(EnemyDrawTest, BurningStopsTheRegenerationMarkAndBossesShowNoSlow) {
    const Color ring{0.6, 0.9, 1, 0.9};
    // Alpha is ignored, so the mark counts however faded it is. One mark is made of two rects,
    // hence the 2 below.
    auto regen_marks = [](const Canvas& c) {
        int n = 0;
        for (const CanvasCommand* cmd : ops(c, DrawOp::Rect))
            n += cmd->color.r == 0.4 && cmd->color.g == 1 && cmd->color.b == 0.5;
        return n;
    };
    // enemy_zombie_boss regenerates.
    Enemy* boss = make("enemy_zombie_boss");
    boss->hp = 0.5 * boss->max_hp;
    EXPECT_EQ(regen_marks(drawn(*boss)), 2);
    boss->burn_time = 1;
    EXPECT_EQ(regen_marks(drawn(*boss)), 0);
    boss->apply_slow(0.5, 2);
    EXPECT_EQ(count_color(drawn(*boss), DrawOp::Arc, ring), 0);
    // The same slow on a ghoul gives one ring, which shows that the searched colour is right and
    // that the boss's zero means no ring was drawn.
    Enemy* ghoul = make("enemy_ghoul");
    ghoul->apply_slow(0.5, 2);
    EXPECT_EQ(count_color(drawn(*ghoul), DrawOp::Arc, ring), 1);
}

TEST_F(EnemyDrawTest, AFlyersShadowStaysOnTheGroundWhileItsBodyHovers) {
    Enemy* drone = make("enemy_drone", false, 0.0);
    Canvas c = drawn(*drone);
    const CanvasCommand* shadow = ops(c, DrawOp::TextureRect).at(0);
    // Rects are in the enemy's own space: this is 22 below its path point, although the enemy
    // stands at (200, 300).
    EXPECT_EQ(shadow->rect.center(), Vec2(0, 22));
    // The body hovers 14 up, bobbing ±3: at clock 0 it stands at −14.
    const CanvasCommand* disc = ops(c, DrawOp::Circle).at(0);
    EXPECT_NEAR(disc->transform.origin.y, -14, 1e-9);
    Enemy* ghoul = make("enemy_ghoul", false, 0.0);
    // A walker's shadow lies 0.6 radii down, 12 for a radius of 20. The temporary canvas lives to
    // the end of this statement, as long as the pointer from ops() is needed.
    EXPECT_NEAR(ops(drawn(*ghoul), DrawOp::TextureRect).at(0)->rect.center().y, 0.6 * ghoul->body_radius(), 1e-9);
}

TEST_F(EnemyDrawTest, TheBossAuraShowsEachLayerOnlyWhileItLasts) {
    // The drawn fallbacks: the enrage glow at half alpha (a glow outside the atlas), the shield's rings, the veil.
    const Color rage{1, 0.25, 0.1, 0.225};
    const Color shield{0.65, 0.85, 1, 0.9};
    const Color veil{0.8, 0.6, 1, 0.8};
    Enemy* e = make("enemy_boss");
    e->boss = std::make_unique<BossState>();
    // Draws afresh on each call, so the counts follow the fields as they stand then. The order is
    // rage glow, shield, veil.
    auto layers = [&] {
        Canvas c = drawn(*e);
        return std::array<int, 3>{count_color(c, DrawOp::TextureRect, rage), count_color(c, DrawOp::Arc, shield),
                                  count_color(c, DrawOp::Arc, veil)};
    };
    EXPECT_EQ(layers(), (std::array<int, 3>{0, 0, 0}));
    e->enraged = true;
    EXPECT_EQ(layers(), (std::array<int, 3>{1, 0, 0}));
    e->enraged = false;
    // The shield and the ward each switch on their own arc, and neither needs the boss to be
    // enraged.
    e->boss->shield = 40;
    e->boss->ward_t = 1;
    EXPECT_EQ(layers(), (std::array<int, 3>{0, 1, 1}));
    // None of it in a menu or during the fall.
    Enemy* icon = make("enemy_boss", true);
    icon->boss = std::make_unique<BossState>();
    icon->enraged = true;
    EXPECT_EQ(count_color(drawn(*icon), DrawOp::TextureRect, rage), 0);
    // The shield and ward_t are still set from above, so the zeros come from the fall alone.
    e->play_boss_death(2.5);
    EXPECT_EQ(layers(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(EnemyDrawTest, TheFirstBossWearsItsChainAndSpikesOnlyWithoutAFigure) {
    const Color link{0.6, 0.58, 0.6, 1};
    Enemy* e = make("enemy_boss");
    Canvas bare = drawn(*e);
    EXPECT_EQ(count_color(bare, DrawOp::Arc, link), 10);
    // The expected colour is derived from the kind's data, so it follows a change of the
    // placeholder colour.
    const Color spikes = e->data->placeholder_color.darkened(0.45);
    EXPECT_EQ(count_color(bare, DrawOp::Polygon, spikes), 1);
    // The pupil that breathes over its procedural body.
    EXPECT_EQ(count_color(bare, DrawOp::Polygon, {0.2, 0, 0, 1}), 1);
    // A single torso image is enough to count as a figure: the ten links, the spikes and the pupil
    // all disappear.
    e->set_parts(parts({{EnemyPart::Torso, {50, 80}}}));
    Canvas figure = drawn(*e);
    EXPECT_EQ(count_color(figure, DrawOp::Arc, link), 0);
    EXPECT_EQ(count_color(figure, DrawOp::Polygon, spikes), 0);
    EXPECT_EQ(count_color(figure, DrawOp::Polygon, {0.2, 0, 0, 1}), 0);
}

TEST_F(EnemyDrawTest, TheDronesEyeBlinksForTheFirstSeventhOfEveryPointEightSeconds) {
    // The clock wraps at 0.8: 0.85 becomes 0.05 and is bright, 1.85 becomes 0.25 and is dim. A
    // seventh of 0.8 is about 0.114, so 0.1 still falls in the bright part.
    for (auto [anim, alpha] : {std::pair{0.1, 1.0}, {0.5, 0.35}, {0.85, 1.0}, {1.85, 0.35}}) {
        Enemy* e = make("enemy_drone", false, anim);
        EXPECT_EQ(count_color(drawn(*e), DrawOp::Polygon, {1, 0.2, 0.2, alpha}), 1) << anim;
    }
}

TEST_F(EnemyDrawTest, FacingLeftMirrorsTheBodyButNotTheBar) {
    Enemy* e = make("enemy_ghoul");
    e->hp = 0.5 * e->max_hp;
    Canvas right = drawn(*e);
    // Facing follows the movement seen by tick_status(): a step of −10 in x turns the enemy left,
    // even with a tick of zero length.
    e->position.x -= 10;
    e->tick_status(0.0);
    ASSERT_EQ(e->facing(), -1.0);
    // Both drawings need the same clock, because the bar bobs with it and its rects are compared
    // exactly below.
    e->set_anim(0.3);
    Canvas left = drawn(*e);
    const Transform2D& a = ops(right, DrawOp::Circle).at(0)->transform;
    const Transform2D& b = ops(left, DrawOp::Circle).at(0)->transform;
    EXPECT_GT(a.x.x, 0);
    EXPECT_LT(b.x.x, 0);
    EXPECT_EQ(bar(right).at(0)->rect, bar(left).at(0)->rect);
    // The identity transform shows that the bar is drawn outside the body's mirroring; inside it,
    // the fill would start from the other end.
    EXPECT_EQ(bar(left).at(0)->transform, Transform2D());
}

TEST_F(EnemyDrawTest, ABodyFromPartImagesSetsTheScaleOfItsPieces) {
    Enemy* e = make("enemy_neon_runner");
    e->update_canvas();
    EXPECT_EQ(e->art_scale(), 0.0) << "drawn from its atlas frame";
    e->set_parts(parts({{EnemyPart::Torso, {50, 100}}}));
    // The scale is worked out while drawing, so the new parts count only after redraw() and
    // update_canvas() have run the callback again.
    e->redraw();
    e->update_canvas();
    // The kind's extent is spread over 0.9 of the torso's 100 pixels, so an extent of 45 would
    // give k = 0.5. The node's own vertical scale then multiplies it.
    const double k = EnemyRigs::gen_extent("enemy_neon_runner", e->body_radius()) / (100 * 0.9);
    EXPECT_NEAR(e->art_scale(), k * std::fabs(e->scale.y), 1e-12);
}

TEST_F(EnemyDrawTest, ABossInBattleGetsAWhiteRimOfEightOverBrightCopiesFromTheAtlas) {
    bake();
    Enemy* boss = make("enemy_boss");
    ASSERT_TRUE(_sprites->uses_atlas(*boss));
    const std::string key = EnemyArt::frame_key("enemy_boss", 0);
    // Picks out the copies of the boss's own frame by atlas texture and source rectangle, which
    // leaves out other images such as the shadow or glows.
    auto frames = [&](const Canvas& c) {
        std::vector<Color> colors;
        const Texture* atlas = _sprites->atlas().get();
        const AtlasRegion* region = _sprites->region(key);
        for (const CanvasCommand* cmd : ops(c, DrawOp::TextureRect))
            if (cmd->texture == atlas && region && cmd->source == region->source)
                colors.push_back(cmd->color);
        return colors;
    };
    std::vector<Color> rim = frames(drawn(*boss));
    // Eight rim copies come first and the body last, so the body covers their middle and only
    // their edges show around it.
    ASSERT_EQ(rim.size(), 9u);
    // The rim's alpha swings between 0.5 and 1; at clock 0.3 it is 0.75 + 0.25 · sin(1.2), about
    // 0.98.
    const double a = 0.75 + 0.25 * std::sin(4 * 0.3);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(near(rim[i], Sprites::pm({40, 40, 40, a}))) << i;
    EXPECT_TRUE(near(rim[8], {1, 1, 1, 1}));
    // A fresh hit washes the body itself out threefold.
    boss->take_damage(1, true);
    EXPECT_TRUE(near(frames(drawn(*boss)).back(), {3, 3, 3, 1}));
    // A falling boss has no rim; a menu's boss never draws from the atlas.
    boss->play_boss_death(2.5);
    // The one frame left is the body itself.
    EXPECT_EQ(frames(drawn(*boss)).size(), 1u);
    Enemy* icon = make("enemy_boss", true);
    EXPECT_FALSE(_sprites->uses_atlas(*icon));
    EXPECT_TRUE(frames(drawn(*icon)).empty());
}

TEST_F(EnemyDrawTest, EnemiesThatAreDrawnJoinTheAtlasAndOthersDoNot) {
    bake();
    Enemy* fighting = make("enemy_ghoul");
    Enemy* icon = make("enemy_ghoul", true);
    // Built by hand because make() adds the enemy to the tree at once, and headless has to be set
    // before that.
    auto unseen = std::make_unique<Enemy>();
    unseen->setup(ItemDB::enemy("enemy_ghoul"), 1.0);
    unseen->headless = true;
    // Taken before the move below, after which the tree owns the enemy and unseen is empty.
    Enemy* headless = unseen.get();
    _tree.root()->add_child(std::move(unseen));
    EXPECT_TRUE(_sprites->uses_atlas(*fighting));
    EXPECT_FALSE(icon->is_in_group(std::string(Sprites::ATLAS_USERS)));
    EXPECT_FALSE(headless->is_in_group(std::string(Sprites::ATLAS_USERS)));
}

TEST_F(EnemyDrawTest, DrawingDrawsNoRandomNumbers) {
    Enemy* e = make("enemy_boss");
    // These are copies that keep each generator's state after make() and before any drawing. If
    // drawing took even one number, the next values compared at the end would come from different
    // places in the sequence.
    Rng rules = Rng::global();
    Rng looks = Rng::presentation();
    e->boss = std::make_unique<BossState>();
    // Switches on several marks and the aura, so that their drawing is covered as well as the
    // plain body's.
    e->enraged = true;
    e->wanted = true;
    e->burn_time = 1;
    e->curse_mult = 2;
    for (int i = 0; i < 3; ++i)
        drawn(*e);
    EXPECT_EQ(Rng::global().next_u32(), rules.next_u32());
    EXPECT_EQ(Rng::presentation().next_u32(), looks.next_u32());
}

} // namespace

namespace {

TEST_F(EnemyDrawTest, AMenuIconFitsTheFigureItShows) {
    struct Case {
        const char* id;
        std::shared_ptr<EnemyParts> images;
        double size;
        double fraction;
        double y;
    };
    const double r_ghoul = ItemDB::enemy("enemy_ghoul")->body_radius;
    const double r_crow = ItemDB::enemy("enemy_zombie_crow")->body_radius;
    const double r_runner = ItemDB::enemy("enemy_neon_runner")->body_radius;
    // The size is a multiple of the body radius, 4.6 for the crow and 4.4 for the others. For a
    // ghoul of radius 20 it is 88, so a 120 icon gets scale 1.36 without images and 1.17 with
    // them, where 0.86 leaves a margin.
    const Case cases[] = {
        {"enemy_ghoul", nullptr, 4.4 * r_ghoul, 1.0, 0.56},
        {"enemy_ghoul", parts({{EnemyPart::Torso, {40, 60}}}), 4.4 * r_ghoul, 0.86, 0.56},
        {"enemy_zombie_crow", parts({{EnemyPart::Body, {40, 30}}}), 4.6 * r_crow, 0.86, 0.5},
        {"enemy_neon_runner", parts({{EnemyPart::Torso, {40, 60}}}), 4.4 * r_runner, 0.84, 0.56},
    };
    for (const Case& c : cases) {
        Enemy* e = make(c.id, true);
        // A row without images gets an empty set, which stands for the procedural body.
        e->set_parts(c.images ? c.images : std::make_shared<EnemyParts>());
        Enemy::IconPlacement p = e->icon_placement(120);
        EXPECT_NEAR(p.scale, 120 * c.fraction / c.size, 1e-12) << c.id;
        EXPECT_EQ(p.at, Vec2(60, c.y * 120)) << c.id;
    }
}

} // namespace

namespace {

// A path step, a dot, a capital letter or an empty name gives null, the same answer as for a
// picture that does not exist, so a caller needs only one fallback.
TEST_F(EnemyDrawTest, StatusAndAuraImageNamesNeverBecomePathsUnlessPlain) {
    for (std::string_view bad : {"../secret", "status_burn/..", "Status", "", "a.b"})
        EXPECT_EQ(Enemy::pm_tex(bad), nullptr) << bad;
    EXPECT_EQ(Enemy::status_tex("../burn"), nullptr);
    // The packed content has none of these pictures: every mark takes its drawn form.
    EXPECT_EQ(Enemy::status_tex("burn"), nullptr);
}

TEST_F(EnemyDrawTest, AnEnemysMarkPicturesFollowTheContent) {
    Enemy* e = make("enemy_ghoul");
    // Asked before the files exist, so that there is a remembered miss for the content change to
    // clear.
    EXPECT_EQ(e->mark_tex(Enemy::Mark::Burn), nullptr);
    TempDir dir;
    std::filesystem::create_directories(dir.file("assets/battle"));
    Image img(6, 9);
    img.fill({1, 0.5, 0, 1});
    ASSERT_EQ(img.save_png(dir.file("assets/battle/status_burn.png")), "");
    ASSERT_EQ(img.save_png(dir.file("assets/battle/fx_boss_veil.png")), "");
    use_content(dir.path());
    const std::shared_ptr<Texture>& burn = e->mark_tex(Enemy::Mark::Burn);
    ASSERT_NE(burn, nullptr) << "a miss is forgotten when the content changes";
    EXPECT_EQ(burn->height(), 9);
    EXPECT_NE(e->mark_tex(Enemy::Mark::Veil), nullptr);
    // No file was written for this mark, so it keeps its drawn form while the other two have
    // pictures.
    EXPECT_EQ(e->mark_tex(Enemy::Mark::Slow), nullptr);
    // Going back must drop the found picture too, not only misses. It also takes the content root
    // off the temporary directory before dir goes out of scope.
    use_content(KV_CONTENT_DIR);
    EXPECT_EQ(e->mark_tex(Enemy::Mark::Burn), nullptr);
}

} // namespace
