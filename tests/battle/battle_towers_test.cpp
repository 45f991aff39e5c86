// Tower fire: target choice by mode and ring, chain lightning's fall-off and ties, the pool's limit, and hits
// that splash by layer or find their target gone.

#include "battle_fixture.h"

namespace {

class FireTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }
    // An enemy of that kind standing at a point, with that many hit points, its route's end that far away.
    Enemy* at(Vec2 p, double hp = 100.0, double remaining = 500.0, const std::string& kind = "enemy_brute") {
        Enemy* e = enemy(kind, 10.0);
        place(e, p);
        e->hp = e->max_hp = hp;
        e->progress = e->path_length - remaining;
        return e;
    }
    size_t active_shots() const {
        size_t n = 0;
        for (Projectile* p : _battle->pool()) {
            n += p->active ? 1 : 0;
        }
        return n;
    }
};

TEST_F(FireTest, TargetsAreChosenByModeWithTiesToTheEarlierEnemy) {
    Tower* t = build(6, "tower_archer");
    Vec2 p = t->position;
    Enemy* a = at(p + Vec2(0, -100), 100, 300);
    Enemy* strong = at(p + Vec2(0, -120), 300, 400);
    Enemy* same = at(p + Vec2(0, -140), 300, 200);
    Enemy* weak = at(p + Vec2(0, -160), 20, 600);
    EXPECT_EQ(b().find_target(*t), same); // first: least way left
    t->target_mode = "strong";
    EXPECT_EQ(b().find_target(*t), strong); // equal hit points: the one spawned first
    t->hack_t = 1.0;
    EXPECT_EQ(b().find_target(*t), weak); // hacked: the weakest whatever the mode
    t->target_mode = "first";
    EXPECT_EQ(b().find_target(*t), weak);
    (void)a;
}

TEST_F(FireTest, AnEnemyInsideTheMinimumRangeIsIgnoredEvenWhenAlone) {
    Tower* t = build(6, "tower_sniper"); // minimum range 80
    Enemy* e = at(t->position + Vec2(0, -60));
    EXPECT_EQ(b().find_target(*t), nullptr);
    place(e, t->position + Vec2(0, -90));
    EXPECT_EQ(b().find_target(*t), e);
    e->untargetable = true;
    EXPECT_EQ(b().find_target(*t), nullptr);
}

TEST_F(FireTest, TheTowersTurnChoosesTheSameTargetsAsAPlainScan) {
    // During the step the towers scan a packed snapshot of the field; outside it they look at the enemies as
    // they are. Both must choose alike.
    struct Case {
        const char* mode;
        bool with_flyer;
    };
    const Case cases[] = {{"first", false}, {"first", true}, {"strong", false}, {"strong", true}};
    for (const Case& c : cases) {
        gs().towers.clear();
        start(1);
        Tower* t = build(7, "tower_archer"); // (160, 120), range 210, hits air
        t->target_mode = c.mode;
        std::vector<Enemy*> field;
        for (double progress : {100.0, 200.0, 300.0}) {
            field.push_back(enemy("enemy_brute", progress));
        }
        field[0]->hp = 390.0;
        if (c.with_flyer) {
            enemy("enemy_bat", 250.0);
        }
        b().step(1.0 / 60.0);
        ASSERT_NE(t->held_target(), nullptr) << c.mode;
        EXPECT_EQ(t->held_target(), b().find_target(*t)) << c.mode << " " << c.with_flyer;
        if (!c.with_flyer) {
            EXPECT_EQ(t->held_target(), std::string(c.mode) == "first" ? field[2] : field[1]) << c.mode;
        }
    }
}

TEST_F(FireTest, OnACrowdedFieldTheTowersTurnStillChoosesAsAPlainScan) {
    // Many enemies over many cells of the scan, some of them level on way left or hit points: the snapshot's
    // binning and its passing over of cells must choose what a look at every enemy chooses; so must a field too
    // thin to be binned, whose enemies are kept or passed over by their cells.
    struct Case {
        const char* mode;
        uint64_t seed;
        int count = 120;
    };
    const Case cases[] = {{"first", 1},  {"first", 2},     {"first", 3},      {"strong", 4},
                          {"strong", 5}, {"first", 6, 30}, {"strong", 7, 30}, {"first", 8, 12}};
    for (const Case& c : cases) {
        gs().towers.clear();
        start(1);
        Tower* t = build(3, "tower_archer"); // (200, 600): reaches road 0 from y 416 to 784
        t->target_mode = c.mode;
        Rng rng;
        rng.seed(c.seed);
        for (int i = 0; i < c.count; ++i) {
            int route = static_cast<int>(rng.randi_range(0, 1));
            // Offsets on a coarse grid, so that some enemies stand level with others.
            double progress = 10.0 * static_cast<double>(rng.randi_range(1, 99));
            Enemy* e = enemy(i % 5 == 0 ? "enemy_bat" : "enemy_brute", progress, route);
            e->hp = 50.0 * static_cast<double>(rng.randi_range(1, 6));
        }
        b().step(1.0 / 60.0);
        ASSERT_NE(t->held_target(), nullptr) << c.mode << " " << c.seed;
        EXPECT_EQ(t->held_target(), b().find_target(*t)) << c.mode << " " << c.seed;
    }
}

TEST_F(FireTest, AChainFallsOffToEightyAndSixtyFourPercentAndTiesGoToTheLaterEnemy) {
    Tower* t = build(6, "tower_lightning"); // 50 damage, 2 jumps, fall-off 0.8, reach 150, ignores armour
    Vec2 p = t->position + Vec2(0, -150);
    Enemy* first = at(p, 1000);
    Enemy* second = at(p + Vec2(100, 0), 1000);
    Enemy* third_early = at(p + Vec2(100, 100), 1000);
    Enemy* third_late = at(p + Vec2(100, -100), 1000);
    b().tower_fire(*t, *first);
    EXPECT_DOUBLE_EQ(first->hp, 1000 - 50.0);
    EXPECT_DOUBLE_EQ(second->hp, 1000 - 40.0);
    EXPECT_DOUBLE_EQ(third_late->hp, 1000 - 32.0);
    EXPECT_DOUBLE_EQ(third_early->hp, 1000);
}

TEST_F(FireTest, WithEveryShotInFlightTheNextOneIsLost) {
    Tower* t = build(6, "tower_archer");
    Enemy* e = at(t->position + Vec2(0, -150));
    for (int i = 0; i < Battle::PROJECTILE_POOL_SIZE; ++i) {
        b().tower_fire(*t, *e);
    }
    EXPECT_EQ(active_shots(), 160u);
    Vec2 last = b().pool().back()->position;
    b().tower_fire(*t, *e);
    EXPECT_EQ(active_shots(), 160u);
    EXPECT_EQ(b().pool().back()->position, last);
}

TEST_F(FireTest, AGroundOnlySplashSparesFlyersAndASingleShotFindsNobodyWhenItsTargetDied) {
    // Enemies held still on road 0 (x = 100), where the steps leave them.
    auto still = [this](const std::string& kind, double progress) {
        Enemy* e = enemy(kind, progress);
        e->boss_speed = 0.0;
        e->hp = e->max_hp = 1000;
        return e;
    };
    Tower* cannon = build(7, "tower_cannon"); // (160, 120): splash 55, ground only
    Enemy* walker = still("enemy_wraith", 150.0);
    Enemy* flyer = still("enemy_bat", 150.0);
    b().tower_fire(*cannon, *walker);
    cannon->stun_t = 10.0;
    for (int i = 0; i < 60; ++i) {
        b().step(1.0 / 60.0);
    }
    EXPECT_DOUBLE_EQ(walker->hp, 1000 - 30.0);
    EXPECT_DOUBLE_EQ(flyer->hp, 1000);

    Tower* archer = build(3, "tower_archer"); // (200, 600)
    archer->stun_t = 10.0;
    Enemy* gone = still("enemy_wraith", 600.0);
    Enemy* bystander = still("enemy_wraith", 600.0);
    b().tower_fire(*archer, *gone);
    gone->alive = false;
    for (int i = 0; i < 30; ++i) {
        b().step(1.0 / 60.0);
    }
    EXPECT_DOUBLE_EQ(bystander->hp, 1000);
    EXPECT_DOUBLE_EQ(gone->hp, 1000);
}

} // namespace
