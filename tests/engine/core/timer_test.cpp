/*
 * Checks when timers fire, in which order, and what stops them. Bare Timers objects are stepped by
 * hand to control time exactly, while the cases about owners and pausing go through a Tree, whose
 * frame also advances its timers. Callbacks append to a string or bump a counter, so a wrong order
 * or a second firing shows in the final comparison.
 */
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tree.h"

namespace {

TEST(Timers, FireOnceWhenDueEarliestFirst) {
    Timers timers;
    std::vector<std::string> fired;
    timers.after(0.3, nullptr, [&] { fired.push_back("late"); });
    // Two timers with the same delay must fire in the order they were made, and both before the
    // one made first but due at 0.3.
    timers.after(0.1, nullptr, [&] { fired.push_back("early"); });
    timers.after(0.1, nullptr, [&] { fired.push_back("early2"); });
    timers.step(0.05);
    EXPECT_TRUE(fired.empty());
    timers.step(0.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "early2"}));
    timers.step(0.1);
    EXPECT_EQ(fired.size(), 2u);
    timers.step(0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "early2", "late"}));
    timers.step(10);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(timers.size(), 0u);
}

TEST(Timers, FrameTimesSummingJustShortOfTheDelayStillFire) {
    Timers timers;
    int step_fired = 0;
    timers.after(1.0, nullptr, [&] { step_fired++; });
    for (int i = 0; i < 10; i++) // ten times 0.1 adds up to 0.9999999999999999
        timers.step(0.1);
    EXPECT_EQ(step_fired, 1);
}

TEST(Timers, SeveralDueInOneLongStepFireInDueOrder) {
    Timers timers;
    std::string order;
    timers.after(0.5, nullptr, [&] { order += "c"; });
    timers.after(0.2, nullptr, [&] { order += "a"; });
    timers.after(0.3, nullptr, [&] { order += "b"; });
    timers.step(1);
    EXPECT_EQ(order, "abc");
}

TEST(Timers, TimerOfAGoneOwnerIsSkipped) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    Node* freed = tree.root()->add<Node>();
    Node* dying = tree.root()->add<Node>();
    Node* alive = tree.root()->add<Node>();
    std::string fired;
    tree.after(0.1, freed, [&] { fired += "freed "; });
    tree.after(0.1, alive, [&] { fired += "alive "; });
    tree.after(0.1, dying, [&] { fired += "dying "; });
    freed->free_later();
    tree.frame(0.016);   // freed at the end of this frame
    dying->free_later(); // still in memory when its timer is due, but on its way out
    // Steps the timers directly instead of running a frame, so the callbacks come due while the
    // second node is queued but not yet freed.
    tree.timers().step(0.2);
    EXPECT_EQ(fired, "alive ");
}

TEST(Timers, FireWhileTheTreeIsPaused) {
    Tree tree;
    tree.set_root(std::make_unique<Node>());
    tree.paused = true;
    bool fired = false;
    tree.after(0.05, tree.root(), [&] { fired = true; });
    // Four frames of 1/60 s add up to about 0.067 s, just past the 0.05 s delay.
    for (int i = 0; i < 4; i++)
        tree.frame(1.0 / 60);
    EXPECT_TRUE(fired);
}

TEST(Timers, TimerMadeByACallbackWaitsForTheNextStep) {
    Timers timers;
    int fired = 0;
    // The function captures itself by reference in order to re-arm, so it has to stay in scope for
    // as long as the timers are stepped. If a zero-delay timer made here could run in the same
    // step, that step would never end.
    std::function<void()> again = [&] {
        fired++;
        timers.after(0, nullptr, again);
    };
    timers.after(0, nullptr, again);
    timers.step(0.016);
    EXPECT_EQ(fired, 1);
    timers.step(0.016);
    EXPECT_EQ(fired, 2);
}

TEST(Timers, CancelledTimerNeverFires) {
    Timers timers;
    int fired = 0;
    uint64_t later = 0;
    uint64_t first = timers.after(0.1, nullptr, [&] { fired += 1; });
    // All three timers are due together, so this callback runs before the third and cancels it
    // within the same step. The id is read through a reference because it is assigned only on the
    // next line.
    timers.after(0.1, nullptr, [&] { timers.cancel(later); });
    later = timers.after(0.1, nullptr, [&] { fired += 100; });
    EXPECT_TRUE(timers.cancel(first));
    EXPECT_FALSE(timers.cancel(first));
    timers.step(1);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timers.cancel(12345));
}

TEST(Timers, NegativeOrNaNDelayFiresAtTheNextStep) {
    Timers timers;
    int fired = 0;
    timers.after(-5, nullptr, [&] { fired++; });
    timers.after(std::nan(""), nullptr, [&] { fired++; });
    // Even a step of zero length fires both, so a negative or NaN delay behaves like a delay of 0.
    timers.step(0);
    EXPECT_EQ(fired, 2);
}

} // namespace
