// The scene transition: the fade, the background build and the switch, the settling with its limits, and what a
// change that cannot happen leaves behind.

#include "services/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "art/sprites.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "services/services.h"

namespace {

// A baker that never finishes: the atlas is being baked for as long as the test likes.
class EndlessBaker : public AtlasBaker {
public:
    bool can_bake() const override { return true; }
    double render_scale() const override { return 1; }
    int max_texture_size() const override { return 4096; }
    void bake(std::unique_ptr<Node>, const Rect2&, double, Baker::Done done) override { pending = std::move(done); }
    Baker::Done pending;
};

// A scene whose frames cost the main thread what it is told, on the fake clock: the i-th update costs costs[i]
// milliseconds (the last one for every later frame).
class CostlyNode : public Node {
public:
    explicit CostlyNode(std::shared_ptr<std::vector<int64_t>> costs) : Node("costly"), _costs(std::move(costs)) {}
    void update(double) override {
        Clock::advance_msec(_costs->at(std::min(_frames++, _costs->size() - 1)));
    }

private:
    std::shared_ptr<std::vector<int64_t>> _costs;
    size_t _frames = 0;
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override { Log::capture(true); }
    void start(std::shared_ptr<AtlasBaker> baker = nullptr) {
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        o.fake_unix = 1'790'000'000;
        o.atlas_baker = std::move(baker);
        tree.make_current();
        services = std::make_unique<Services>(o);
        gui.attach(tree);
        tree.set_root(std::make_unique<Node>("start"));
        for (const char* key : {"scenes/menu/main_menu", "scenes/city/city"})
            SceneRegistry::register_scene(key, [key] { return std::make_unique<Node>(key); });
    }
    void TearDown() override {
        gui.detach();
        SceneRegistry::clear();
        Log::capture(false);
    }
    void frame(double dt = 1.0 / 60.0) {
        // These frames take no real time, but the loading thread does: give it some while a build is awaited, or
        // a busy machine would see the ten seconds of frames pass before the thread even starts.
        if (Transition::get()->phase() == Transition::Phase::LOAD)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Clock::advance_msec(std::llround(dt * 1000));
        tree.frame(dt);
    }
    // Frames until the transition rests (at most limit), and the seconds they took.
    double run_to_rest(double dt = 1.0 / 60.0, int limit = 2000) {
        double t = 0;
        for (int i = 0; i < limit && Transition::get()->busy(); i++) {
            frame(dt);
            t += dt;
        }
        return t;
    }
    // Seconds of settling, from the switch until the cover starts to lift.
    double settle_time(double dt) {
        Transition& t = *Transition::get();
        for (int i = 0; i < 600 && t.phase() != Transition::Phase::SETTLE; i++)
            frame(1.0 / 60.0);
        double s = 0;
        for (int i = 0; i < 600 && t.phase() == Transition::Phase::SETTLE; i++) {
            frame(dt);
            s += dt;
        }
        return s;
    }
    std::string scene() const { return tree.root() ? tree.root()->name : ""; }

    TempDir _user;
    Tree tree;
    std::unique_ptr<Services> services;
    Gui gui;
};

TEST_F(TransitionTest, FadesOutSwitchesSettlesAndFadesBackIn) {
    start();
    Transition& t = *Transition::get();
    EXPECT_FALSE(t.busy());
    t.go("scenes/city/city");
    ASSERT_TRUE(t.busy());
    ASSERT_NE(t.cover(), nullptr);
    EXPECT_EQ(t.cover()->mouse_filter, MouseFilter::Stop);
    // Half-way through the fade the old scene is still there, under a half-dark cover.
    for (int i = 0; i < 9; i++)
        frame();
    EXPECT_NEAR(t.cover_alpha(), 9.0 / 60 / Transition::DURATION, 1e-6);
    EXPECT_EQ(scene(), "start");
    run_to_rest();
    EXPECT_EQ(scene(), "scenes/city/city");
    EXPECT_EQ(tree.scene_key(), "scenes/city/city");
    EXPECT_EQ(t.cover_alpha(), 0);
    EXPECT_EQ(t.cover()->mouse_filter, MouseFilter::Ignore);
    const std::vector<std::string> log = Log::take();
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log[0]);
}

// A screen's opening waits for the cover to start lifting; at rest it runs at once; a screen gone first never runs it.
TEST_F(TransitionTest, AnOpeningOfTheNewScreenStartsWhenTheCoverLifts) {
    start();
    Transition& t = *Transition::get();
    int at_rest = 0;
    t.when_revealed(*tree.root(), [&] { at_rest++; });
    EXPECT_EQ(at_rest, 1);

    t.go("scenes/city/city");
    for (int i = 0; i < 600 && !t.hides_screen(); i++)
        frame();
    ASSERT_TRUE(t.hides_screen());
    for (int i = 0; i < 600 && scene() != "scenes/city/city"; i++)
        frame();
    Transition::Phase seen = Transition::Phase::IDLE;
    t.when_revealed(*tree.root(), [&] { seen = t.phase(); });
    auto gone = std::make_unique<Node>("gone");
    bool ran_for_gone = false;
    t.when_revealed(*gone, [&] { ran_for_gone = true; });
    gone.reset();
    EXPECT_EQ(seen, Transition::Phase::IDLE);
    run_to_rest();
    EXPECT_EQ(seen, Transition::Phase::FADE_IN);
    EXPECT_FALSE(ran_for_gone);
}

TEST_F(TransitionTest, TwoChangesInOneFrameGoToTheFirstOnly) {
    start();
    Transition& t = *Transition::get();
    t.go("scenes/city/city", {{"from", "first"}});
    t.go("scenes/menu/main_menu", {{"from", "second"}});
    run_to_rest();
    EXPECT_EQ(scene(), "scenes/city/city");
    EXPECT_EQ(t.handover().value("from", ""), "first");
    // Once at rest, the next change goes through.
    t.go("scenes/menu/main_menu");
    run_to_rest();
    EXPECT_EQ(scene(), "scenes/menu/main_menu");
}

// Frames are judged by what they cost the main thread, not by how long they last: a software renderer's frames
// are long, and the screen is ready all the same. The frame the scene entered in never counts; the first calm one
// after it reveals the scene.
TEST_F(TransitionTest, TheFirstFrameThatCostsLittleAfterTheSceneEnteredRevealsIt) {
    struct Case {
        const char* what;
        double dt;
        // The CPU milliseconds each frame of the new scene costs, its first drawn frame first; the last repeats.
        std::vector<int64_t> costs;
        double settle;
    };
    const Case cases[] = {
        {"cheap frames at 60 fps", 1.0 / 60.0, {0}, 2.0 / 60.0},
        {"long frames that cost little", 0.075, {2}, 0.15},
        {"a costly first frame, then calm", 1.0 / 60.0, {200, 3}, 3.0 / 60.0},
        {"two costly frames", 0.05, {60, 40, 0}, 0.2},
        // Never calm: the time limit (more than 1500 ms) comes before the 90 frames.
        {"every frame costs 30 ms", 0.030, {30}, 1.53},
    };
    start();
    for (const Case& c : cases) {
        auto costs = std::make_shared<std::vector<int64_t>>(c.costs);
        SceneRegistry::register_scene("scenes/menu/costly", [costs] { return std::make_unique<CostlyNode>(costs); });
        Transition::get()->go("scenes/menu/costly");
        EXPECT_NEAR(settle_time(c.dt), c.settle, 1e-6) << c.what;
        run_to_rest();
    }
}

TEST_F(TransitionTest, ABakeOfThreeSecondsLiftsTheCoverAfterOneAndAHalf) {
    auto baker = std::make_shared<EndlessBaker>();
    start(baker);
    frame();
    ASSERT_TRUE(Sprites::get()->is_baking());
    Transition::get()->go("scenes/city/city");
    // 60 fps: 90 frames are 1.5 s, the limit that comes first.
    EXPECT_NEAR(settle_time(1.0 / 60.0), 1.5, 1e-6);
    const double lift = run_to_rest();
    EXPECT_NEAR(lift, Transition::DURATION, 1.0 / 60.0);
    EXPECT_TRUE(Sprites::get()->is_baking());
    EXPECT_EQ(scene(), "scenes/city/city");
    // Short frames during a bake: the 90 frames come first.
    Transition::get()->go("scenes/menu/main_menu");
    EXPECT_NEAR(settle_time(0.010), 0.9, 1e-6);
}

TEST_F(TransitionTest, AnUnknownSceneKeepsTheScreenAndFreesTheCover) {
    start();
    Transition& t = *Transition::get();
    t.go("scenes/menu/nowhere");
    run_to_rest();
    EXPECT_FALSE(t.busy());
    EXPECT_EQ(scene(), "start");
    EXPECT_EQ(t.cover()->mouse_filter, MouseFilter::Ignore);
    EXPECT_EQ(Log::take().size(), 1u);
}

TEST_F(TransitionTest, ABackgroundBuildThatGivesNothingIsBuiltAgainInTheForeground) {
    start();
    const std::thread::id main = std::this_thread::get_id();
    SceneRegistry::register_scene("scenes/menu/shop", [main]() -> std::unique_ptr<Node> {
        if (std::this_thread::get_id() != main)
            return nullptr;
        return std::make_unique<Node>("shop built here");
    });
    Transition::get()->go("scenes/menu/shop");
    run_to_rest();
    EXPECT_EQ(scene(), "shop built here");
}

TEST_F(TransitionTest, ABuildThatNeverEndsIsGivenUpAndTheScreenStays) {
    start();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    SceneRegistry::register_scene("scenes/menu/heroes", [release, ended]() -> std::unique_ptr<Node> {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended->store(true);
        return std::make_unique<Node>("too late");
    });
    Transition& t = *Transition::get();
    t.go("scenes/menu/heroes");
    const double waited = run_to_rest(0.1, 400);
    EXPECT_FALSE(t.busy());
    EXPECT_GT(waited, Transition::LOAD_LIMIT);
    EXPECT_LT(waited, Transition::LOAD_LIMIT + 1);
    EXPECT_EQ(scene(), "start");
    EXPECT_EQ(Log::take().size(), 1u);
    // The build ends at last; nothing of it enters the tree.
    release->store(true);
    while (!ended->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 5; i++)
        frame();
    EXPECT_EQ(scene(), "start");
}

TEST_F(TransitionTest, AChangeStartedWhilePausedCompletes) {
    start();
    tree.paused = true;
    Transition::get()->go("scenes/menu/main_menu");
    run_to_rest();
    EXPECT_EQ(scene(), "scenes/menu/main_menu");
}

} // namespace
