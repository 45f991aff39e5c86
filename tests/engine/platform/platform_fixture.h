#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/window.h"
#include "support/gpu.h"

// A hidden 360 × 640 window: the stage at half scale.
inline std::unique_ptr<Window> half_window() {
    WindowOptions o;
    o.width = 360;
    o.height = 640;
    o.hidden = true;
    o.vsync = false;
    return Window::open(o);
}

// Opens the half-scale window as name; where no window with OpenGL can be had the test skips, or fails when
// gl_required().
#define OPEN_WINDOW(name)                                                                                              \
    auto name = half_window();                                                                                         \
    if (!name) {                                                                                                       \
        if (gl_required())                                                                                             \
            FAIL() << "no window with OpenGL here, and KV_REQUIRE_GL is set";                                          \
        GTEST_SKIP() << "no window with OpenGL here";                                                                  \
    }
