/*
 * Checks how a tween spreads time over its steps, and what ends it early. Detached tweens are
 * stepped by hand with binary-friendly times, so values can often be compared exactly; the others
 * are advanced by tree frames. Setters write into locals, which are read after each step. The
 * return value of step says whether the tween still has work left, and the tests use it together
 * with is_running.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/tree.h"

namespace {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        tree.set_root(std::make_unique<Node>());
        // The owner is a child of the root, so a test can free it and keep the scene.
        owner = tree.root()->add<Node>();
    }
    std::shared_ptr<Tween> make() { return Tween::create_detached(owner); }

    Tree tree;
    Node* owner = nullptr;
};

TEST_F(TweenTest, PropertyStepsRunOneAfterAnotherCarryingLeftoverTime) {
    double x = -1;
    auto tw = make();
    tw->tween_property([&](double v) { x = v; }, 0.0, 10.0, 1.0);
    tw->tween_property([&](double v) { x = v; }, 10.0, 0.0, 0.5);
    tw->step(0.25);
    EXPECT_DOUBLE_EQ(x, 2.5);
    // From 0.25 s, 0.75 s completes the first step and the remaining 0.25 s goes into the second.
    // That is half of its 0.5 s, so x is halfway from 10 to 0.
    tw->step(1.0); // 0.25 s into the second step
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_TRUE(tw->is_running());
    EXPECT_FALSE(tw->step(0.25));
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_FALSE(tw->is_running());
}

TEST_F(TweenTest, StepsUseTheirEasing) {
    double x = 0;
    auto tw = make();
    tw->set_trans(Trans::Quad).set_ease(Ease::In);
    tw->tween_property([&](double v) { x = v; }, 0.0, 100.0, 1.0);
    tw->tween_property([&](double v) { x = v; }, 0.0, 100.0, 1.0).with_trans(Trans::Bounce).with_ease(Ease::Out);
    tw->step(0.5);
    // Quadratic ease-in at half time gives 0.5 * 0.5 = 0.25, hence 25. The second step overrides
    // the tween's defaults and is also read at its half time, where bounce-out gives 0.765625.
    EXPECT_DOUBLE_EQ(x, 25.0);
    tw->step(1.0);
    EXPECT_DOUBLE_EQ(x, 76.5625);
}

TEST_F(TweenTest, ParallelStepsStartTogetherAndTheGroupWaitsForTheLongest) {
    std::vector<std::string> log;
    double a = 0, b = 0;
    auto tw = make();
    tw->tween_property([&](double v) { a = v; }, 0.0, 1.0, 1.0);
    // The delay counts towards the group: this step runs from 0.25 to 0.75 s. At 0.5 s it is half
    // done, at 0.8 s it is complete, yet the callback waits for the first step to end at 1.0 s.
    tw->parallel().tween_property([&](double v) { b = v; }, 0.0, 1.0, 0.5).with_delay(0.25);
    tw->tween_callback([&] { log.push_back("after"); });
    tw->step(0.5);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_DOUBLE_EQ(b, 0.5);
    tw->step(0.3);
    EXPECT_DOUBLE_EQ(b, 1.0);
    EXPECT_TRUE(log.empty());
    tw->step(0.2);
    EXPECT_DOUBLE_EQ(a, 1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(TweenTest, DelayedStepLeavesThePropertyAloneUntilItStarts) {
    double x = 42;
    auto tw = make();
    tw->tween_property([&](double v) { x = v; }, 1.0, 0.0, 0.5).with_delay(0.15);
    tw->step(0.1);
    EXPECT_DOUBLE_EQ(x, 42);
    tw->step(0.1);
    // At 0.2 s the step is 0.05 s into its 0.5 s, a tenth of the way from 1 to 0. The tolerance
    // absorbs rounding in the summed times.
    EXPECT_NEAR(x, 0.9, 1e-12);
}

TEST_F(TweenTest, IntervalsAndCallbacksKeepTheSequence) {
    std::string log;
    auto tw = make();
    tw->tween_callback([&] { log += "a"; });
    tw->tween_interval(0.5);
    tw->tween_callback([&] { log += "b"; });
    tw->tween_interval(0.5);
    tw->tween_callback([&] { log += "c"; });
    // Callbacks take no time, so the whole 0.1 s goes into the first interval. The totals after
    // each step are 0.1, 0.6, 0.99 and 1.0, with b due at 0.5 and c at 1.0.
    tw->step(0.1);
    EXPECT_EQ(log, "a");
    tw->step(0.5);
    EXPECT_EQ(log, "ab");
    tw->step(0.39);
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(tw->step(0.01));
    EXPECT_EQ(log, "abc");
}

TEST_F(TweenTest, LoopsRepeatTheSequenceAndFinishOnce) {
    std::vector<double> seen;
    int finished = 0;
    auto tw = make();
    tw->set_loops(2);
    tw->tween_method([&](double t) { seen.push_back(t); }, 0.0, 1.0, 1.0);
    tw->finished.connect([&] { finished++; });
    tw->step(0.5);
    tw->step(0.5);
    tw->step(0.5);
    // After 1.5 s one pass is complete and the second is half done. Stepping again after the end
    // must not emit finished a second time.
    EXPECT_EQ(tw->loops_done(), 1);
    EXPECT_TRUE(tw->is_running());
    EXPECT_FALSE(tw->step(0.5));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(seen.back(), 1.0);
    tw->step(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, ZeroLoopsRunForEver) {
    int calls = 0;
    auto tw = make();
    tw->set_loops(0);
    tw->tween_callback([&] { calls++; });
    tw->tween_interval(0.1);
    for (int i = 0; i < 100; i++)
        EXPECT_TRUE(tw->step(0.1));
    EXPECT_GE(calls, 100);
}

TEST_F(TweenTest, EndlessLoopOfInstantStepsRunsOncePerStep) {
    int calls = 0;
    auto tw = make();
    // This pass consumes no time, so leftover time can never run out. Without a limit of one pass
    // per step, the first step would loop for ever.
    tw->set_loops(0).tween_callback([&] { calls++; });
    tw->step(0.016);
    tw->step(0.016);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(tw->is_running());
}

TEST_F(TweenTest, MethodStepGetsTFromZeroToOne) {
    std::vector<double> ts;
    auto tw = make();
    tw->tween_method([&](double t) { ts.push_back(t); }, 0.0, 1.0, 1.0);
    for (int i = 0; i < 5; i++)
        tw->step(0.25);
    // The fifth step comes after the end and calls nothing. The starting value 0 is not reported
    // either: the first call already has t at 0.25.
    EXPECT_EQ(ts, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
}

TEST_F(TweenTest, VectorAndColourPropertiesMoveOnEveryChannel) {
    Vec2 pos;
    Color col;
    auto tw = make();
    tw->tween_property([&](Vec2 v) { pos = v; }, Vec2{0, 0}, Vec2{10, -20}, 1.0);
    tw->parallel().tween_property([&](Color c) { col = c; }, Color{0, 0, 0, 1}, Color{1, 0.5, 2, 0}, 1.0);
    tw->step(0.5);
    EXPECT_EQ(pos, (Vec2{5, -10}));
    EXPECT_DOUBLE_EQ(col.r, 0.5);
    EXPECT_DOUBLE_EQ(col.g, 0.25);
    EXPECT_DOUBLE_EQ(col.b, 1.0);
    EXPECT_DOUBLE_EQ(col.a, 0.5);
}

TEST_F(TweenTest, FromCurrentReadsTheValueWhenTheStepStarts) {
    Vec2 scale{1, 1};
    auto tw = make();
    tw->tween_interval(0.5);
    // The first function reads the start value and the second writes the result. Reading is put
    // off until the interval ends, when scale is {0, 0}, so half way to {2, 3} is {1, 1.5}.
    // Reading it at creation would have given {1.5, 2}.
    tw->tween_property([&] { return scale; }, [&](Vec2 v) { scale = v; }, Vec2{2, 3}, 1.0);
    tw->step(0.25);
    scale = {0, 0}; // changed by someone else before the step begins
    tw->step(0.25);
    tw->step(0.5);
    EXPECT_EQ(scale, (Vec2{1, 1.5}));
}

TEST_F(TweenTest, StopsWhenItsOwnerIsFreed) {
    auto tw = Tween::create(owner);
    double x = 0;
    int done = 0;
    tw->tween_property([&](double v) { x = v; }, 0.0, 1.0, 1.0);
    tw->finished.connect([&] { done++; });
    EXPECT_EQ(tree.tween_count(), 1u);
    tree.frame(0.25);
    EXPECT_DOUBLE_EQ(x, 0.25);
    owner->free_later();
    tree.frame(0.25); // queued for free: the tween no longer touches it
    EXPECT_DOUBLE_EQ(x, 0.25);
    tree.frame(1);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_FALSE(tw->is_running());
    // A tween that loses its owner stops without emitting finished, so code waiting on that signal
    // is not called.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, KillStopsItWhereItIs) {
    double x = 0;
    auto tw = make();
    tw->tween_property([&](double v) { x = v; }, 0.0, 1.0, 1.0);
    tw->tween_callback([&] { x = 99; });
    tw->step(0.5);
    tw->kill();
    EXPECT_FALSE(tw->step(1));
    EXPECT_DOUBLE_EQ(x, 0.5);
}

TEST_F(TweenTest, CallbackMayKillItsOwnTweenOrFreeTheOwner) {
    std::string log;
    auto tw = make();
    tw->tween_callback([&] {
        log += "a";
        tw->kill();
    });
    // This callback shares the group with the one that kills the tween, and must still be skipped:
    // the kill takes effect between callbacks, not only at the next step.
    tw->parallel().tween_callback([&] { log += "b"; });
    tw->step(0.1);
    EXPECT_EQ(log, "a");

    auto tw2 = make();
    // Queueing the owner is enough: the next callback is skipped in the same step, before the node
    // is actually freed.
    tw2->tween_callback([&] { owner->free_later(); });
    tw2->tween_callback([&] { log += "c"; });
    EXPECT_FALSE(tw2->step(0.1));
    EXPECT_EQ(log, "a");
}

TEST_F(TweenTest, RunsWhileTheTreeIsPaused) {
    double x = 0;
    // The returned pointer is not kept, so the tree has to keep the tween alive. One frame of 0.25
    // s covers half of its 0.5 s.
    Tween::create(owner)->tween_property([&](double v) { x = v; }, 0.0, 1.0, 0.5);
    tree.paused = true;
    tree.frame(0.25);
    EXPECT_DOUBLE_EQ(x, 0.5);
}

TEST_F(TweenTest, UnboundTweenRunsWithoutAnOwner) {
    double x = 0;
    auto tw = Tween::create_detached(nullptr);
    tw->tween_property([&](double v) { x = v; }, 0.0, 4.0, 1.0);
    // At double speed, 0.25 s counts as 0.5 s of the one-second step, half way to 4.
    tw->set_speed_scale(2);
    tw->step(0.25);
    EXPECT_DOUBLE_EQ(x, 2.0);
}

} // namespace
