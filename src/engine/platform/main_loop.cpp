#include "engine/platform/main_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/platform/window.h"
#include "engine/render/gl_context.h"

namespace {
MainLoop* g_current = nullptr;
int g_frame_cap = 60;
constexpr double MAX_DT = 0.25;
} // namespace

MainLoop::MainLoop(Tree& tree, Window* window) : _tree(tree), _window(window), _events(window) {
    _renderer.attach(tree);
    _renderer.clear_color = {0, 0, 0, 1};
    g_current = this;
}

MainLoop::~MainLoop() {
    _renderer.detach();
    if (g_current == this)
        g_current = nullptr;
}

MainLoop* MainLoop::current() {
    return g_current;
}

void MainLoop::set_frame_cap(int fps) {
    g_frame_cap = std::clamp(fps, 0, 1000);
}

int MainLoop::frame_cap() {
    return g_frame_cap;
}

uint64_t MainLoop::run() {
    uint64_t frames = 0;
    while (step())
        ++frames;
    return frames;
}

bool MainLoop::step(double dt) {
    if (_quit)
        return false;
    uint64_t now = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame has no previous one: it counts as one frame at the cap (at 60 without a cap).
    if (dt < 0)
        dt = _frame_start ? std::min(MAX_DT, (now - _frame_start) / freq) : 1.0 / (g_frame_cap > 0 ? g_frame_cap : 60);
    _frame_start = now;

    _events.poll(_tree);
    if (_events.quit_requested())
        _quit = true;
    if (_window) {
        _window->gl().make_current();
        if (_window->size_serial() != _size_serial) {
            // A new scale: glyphs and one-pixel fringes are drawn again for it.
            _size_serial = _window->size_serial();
            CanvasRenderer::redraw_all(_tree.root());
            for (Node* n : _tree.persistent_nodes())
                CanvasRenderer::redraw_all(n);
        }
        _renderer.set_screen(_window->view(), static_cast<int>(_window->drawable_size().x),
                             static_cast<int>(_window->drawable_size().y));
    }
    _tree.frame(dt);
    if (_window)
        _window->present();
    _pace();
    return !_quit;
}

void MainLoop::_pace() {
    if (g_frame_cap <= 0)
        return;
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double budget = 1.0 / g_frame_cap;
    double spent = (SDL_GetPerformanceCounter() - _frame_start) / freq;
    // With vsync at the display's rate a 60 cap costs no wait; at 30 the loop sleeps the rest of the frame.
    double wait = budget - spent;
    if (wait > 0.002)
        SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
    while ((SDL_GetPerformanceCounter() - _frame_start) / freq < budget)
        SDL_Delay(0);
}
