#pragma once
// What the benchmarks that run real screens in a real window share: a portrait window offscreen where there is no
// display (no vsync, the dummy sound driver, a temporary data folder), the game's services with its toasts and font
// fallbacks and the Gui over them, and their clocks.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/platform/window.h"
#include "engine/render/font.h"
#include "engine/ui/gui.h"
#include "services/services.h"
#include "ui/toast.h"

namespace drawn_bench {

inline double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The calling thread's CPU time in ms.
inline double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Sets the environment up for program (its name names the data folder), then opens the 720 × 1280 window; null,
// with the reason printed, when no OpenGL 3.3 window opens here.
inline std::unique_ptr<Window> open_window(const char* program, const TempDir& data) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("vblank_mode", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    WindowOptions wo;
    wo.width = 720;
    wo.height = 1280;
    wo.vsync = false;
    std::unique_ptr<Window> window = Window::open(wo);
    if (!window)
        std::fprintf(stderr, "%s: no window with OpenGL 3.3 here\n", program);
    return window;
}

// The game's services on the data folder, drawn as the program draws them.
struct GameServices {
    static ServicesOptions options_for(const TempDir& data) {
        ServicesOptions options;
        options.headless = false;
        options.network = false;
        options.user_dir = data.path();
        return options;
    }

    GameServices(Tree& tree, const TempDir& data) : services(options_for(data)) {
        services.adopt(std::make_unique<Toast>());
        Font::use_content_fallbacks();
        tree.add_layout_hook([this] { gui.view_rect = Display::visible_rect(); });
        gui.attach(tree);
    }
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    Services services;
    Gui gui;
};

} // namespace drawn_bench
