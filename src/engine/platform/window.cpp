/*
 * Creates the SDL window and its GL context, then derives all coordinate mappings from two cached
 * sizes, one in window points and one in framebuffer pixels. refresh() is what updates those
 * sizes, so it has to run after a resize before the mappings are used. Drawing uses view(), while
 * input uses screen_transform() and its inverse.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"

namespace {
// Does not own the window; the unique_ptr returned by open() does.
Window* g_main = nullptr;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    GlContext::prepare_driver();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warn(std::string("Không có màn hình: ") + SDL_GetError());
        return nullptr;
    }
    // Touch and mouse stay apart: each reaches us once, as itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // SDL applies GL attributes when it creates the window, so they are requested before that.
    GlContext::request_attributes();

    int w = options.width, h = options.height;
    // One missing dimension replaces both. With 1920 by 1040 usable and a 720 by 1280 stage, fit
    // is 1040 * 0.92 / 1280 = 0.7475, giving 538 by 957. The 1.0 limit keeps the window from
    // exceeding the stage.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        double fit = 1.0;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            fit = std::min({1.0, usable.w * 0.95 / options.stage.x, usable.h * 0.92 / options.stage.y});
        w = std::max(1, static_cast<int>(std::lround(options.stage.x * fit)));
        h = std::max(1, static_cast<int>(std::lround(options.stage.y * fit)));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* sdl =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl) {
        Log::warn(std::string("Không mở được cửa sổ: ") + SDL_GetError());
        return nullptr;
    }
    auto window = std::make_unique<Window>(Key());
    window->_options = options;
    // From here the destructor owns the SDL window, so the early return below also destroys it.
    window->_window = sdl;
    window->_gl = GlContext::create_for(sdl);
    if (!window->_gl) {
        Log::warn("Không có OpenGL 3.3: chạy không màn hình");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(sdl, 180, 320);
    window->set_vsync(options.vsync);
    window->refresh();
    // Set last, so that main() never gives out a window whose setup failed.
    g_main = window.get();
    return window;
}

Window::Window(Key) {}

Window::~Window() {
    // A window opened later may have taken the place already; it must stay registered.
    if (g_main == this)
        g_main = nullptr;
    // Members are destroyed after this body, so the context is released by hand while its window
    // still exists.
    _gl.reset();
    if (_window)
        SDL_DestroyWindow(_window);
}

Window* Window::main() {
    return g_main;
}

Vec2 Window::size() const {
    return _size;
}
Vec2 Window::drawable_size() const {
    return _drawable;
}

Vec2 Window::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    return {static_cast<double>(x), static_cast<double>(y)};
}

void Window::refresh() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // At least 1 each way, so that the ratio in screen_transform() never divides by zero.
    Vec2 size(std::max(1, w), std::max(1, h)), drawable(std::max(1, dw), std::max(1, dh));
    if (size != _size || drawable != _drawable)
        ++_size_serial;
    _size = size;
    _drawable = drawable;
    // Glyphs rasterised at the screen's density keep text sharp.
    Font::set_oversampling(view_scale());
}

// The tighter axis decides: 1080 by 2400 pixels over a 720 by 1280 stage gives min(1.5, 1.875) =
// 1.5, and visible_rect() is then 720 by 1600. The lower limit keeps the scale invertible.
double Window::view_scale() const {
    return std::max(1e-3, std::min(_drawable.x / _options.stage.x, _drawable.y / _options.stage.y));
}

Transform2D Window::view() const {
    double s = view_scale();
    return Transform2D(Vec2(s, 0), Vec2(0, s), Vec2());
}

Transform2D Window::screen_transform() const {
    // Pixels are turned into points by the width ratio: scale 1.5 with 360 points across 1080
    // pixels gives 0.5.
    double s = view_scale() * _size.x / _drawable.x;
    return Transform2D(Vec2(s, 0), Vec2(0, s), Vec2());
}

Rect2 Window::visible_rect() const {
    return Rect2(Vec2(), _drawable / view_scale());
}

Vec2 Window::window_to_stage(Vec2 point) const {
    return screen_transform().affine_inverse().xform(point);
}

// Returns whether the request took effect, while vsync() tells the resulting state: switching it
// off successfully returns true and leaves vsync() false.
bool Window::set_vsync(bool on) {
    _gl->make_current();
    bool ok = _gl->set_vsync(on);
    _vsync = on && ok;
    return ok;
}

void Window::present() {
    _gl->swap();
}
