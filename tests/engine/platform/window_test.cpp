/*
 * Follows what Window and Display report for one hidden half-scale window, through a resize and
 * until the window is gone.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/platform/display.h"
#include "platform_fixture.h"

TEST(Window, ShowsTheWholeStageAndMoreWhenWider) {
    OPEN_WINDOW(window);
    EXPECT_EQ(Window::main(), window.get());
    EXPECT_NE(Display::name(), "headless");
    EXPECT_GT(Display::max_texture_size(), 1024);
    EXPECT_DOUBLE_EQ(window->view_scale(), 0.5);
    EXPECT_EQ(window->visible_rect(), Rect2(0, 0, 720, 1280));
    EXPECT_EQ(window->window_to_stage({180, 320}), Vec2(360, 640));
    SDL_SetWindowSize(window->sdl(), 400, 640);
    // SDL is resized directly, so the window must reread its size: 400 / 0.5 = 800 units.
    window->refresh();
    EXPECT_EQ(window->visible_rect(), Rect2(0, 0, 800, 1280)); // wider: more stage to the right
    EXPECT_DOUBLE_EQ(Display::window_scale(), 0.5);
    window.reset();
    EXPECT_EQ(Display::name(), "headless");
}
