#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/core/tree.h"
#include "engine/platform/app_events.h"
#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/window.h"
#include "engine/render/canvas.h"
#include "engine/render/gl_device.h"
#include "engine/render/visual.h"

namespace {

// A hidden 360 × 640 window: the stage at half scale.
std::unique_ptr<Window> half_window() {
    WindowOptions o;
    o.width = 360;
    o.height = 640;
    o.hidden = true;
    o.vsync = false;
    return Window::open(o);
}

} // namespace

#define OPEN_WINDOW(name)                                                                                              \
    auto name = half_window();                                                                                         \
    if (!name)                                                                                                         \
        GTEST_SKIP() << "no window with OpenGL here";

TEST(Window, ShowsTheWholeStageAndMoreWhenWider) {
    OPEN_WINDOW(window);
    EXPECT_EQ(Window::main(), window.get());
    EXPECT_NE(Display::name(), "headless");
    EXPECT_GT(Display::max_texture_size(), 1024);
    EXPECT_DOUBLE_EQ(window->view_scale(), 0.5);
    EXPECT_EQ(window->visible_rect(), Rect2(0, 0, 720, 1280));
    EXPECT_EQ(window->window_to_stage({180, 320}), Vec2(360, 640));
    SDL_SetWindowSize(window->sdl(), 400, 640);
    window->refresh();
    EXPECT_EQ(window->visible_rect(), Rect2(0, 0, 800, 1280)); // wider: more stage to the right
    EXPECT_DOUBLE_EQ(Display::window_scale(), 0.5);
    window.reset();
    EXPECT_EQ(Display::name(), "headless");
}
