/*
 * Steps MainLoop over small trees, with and without a window, and checks frame counts, drawing,
 * quitting and the length of the first frame. The frame cap is static and shared by all loops, so
 * each test sets it to 0 and puts 60 back at the end.
 */
#include "engine/platform/main_loop.h"

#include <SDL.h>

#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/visual.h"
#include "platform_fixture.h"

TEST(MainLoop, RunsTheTreeHeadless) {
    Tree tree;
    int updates = 0;
    struct Counter : Node {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void update(double) override { ++*n; }
    };
    tree.set_root(std::make_unique<Counter>(&updates));
    MainLoop::set_frame_cap(0);
    MainLoop loop(tree, nullptr);
    EXPECT_EQ(MainLoop::current(), &loop);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(loop.step(1.0 / 60));
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(tree.frame_count(), 5u);
    loop.quit();
    // Once quit has been called, step returns false without running a frame, so the update count
    // stays at 5.
    EXPECT_FALSE(loop.step(1.0 / 60));
    EXPECT_EQ(updates, 5);
    MainLoop::set_frame_cap(60);
}

TEST(MainLoop, DrawsIntoTheWindowAndEndsWhenItCloses) {
    OPEN_WINDOW(window);
    Tree tree;
    auto root = std::make_unique<Visual>();
    root->on_draw = [](Canvas& c) { c.draw_rect(Rect2(0, 0, 720, 1280), {1, 0, 0, 1}); };
    tree.set_root(std::move(root));
    MainLoop::set_frame_cap(0);
    MainLoop loop(tree, window.get());
    EXPECT_TRUE(loop.step(1.0 / 60));
    EXPECT_EQ(loop.renderer().stats().items, 1);
    EXPECT_GE(loop.renderer().stats().draw_calls, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event goes through SDL's own queue, so run finds it while handling its first frame.
    SDL_PushEvent(&quit);
    EXPECT_EQ(loop.run(), 0u); // the close request ends the loop in that frame
    EXPECT_TRUE(loop.quitting());
    MainLoop::set_frame_cap(60);
}

TEST(MainLoop, TheFirstFrameWithoutACapCountsOneSixtiethOfASecond) {
    Tree tree;
    double first = -1;
    struct Clock : Node {
        double* dt;
        explicit Clock(double* d) : dt(d) {}
        void update(double t) override {
            // The negative start value marks that no step was seen yet, so later frames cannot
            // overwrite the first.
            if (*dt < 0)
                *dt = t;
        }
    };
    tree.set_root(std::make_unique<Clock>(&first));
    MainLoop::set_frame_cap(0);
    MainLoop loop(tree, nullptr);
    loop.step();
    EXPECT_DOUBLE_EQ(first, 1.0 / 60);
    MainLoop::set_frame_cap(60);
}
