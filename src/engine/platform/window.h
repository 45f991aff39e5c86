#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;
class GlContext;

struct WindowOptions {
    std::string title = "Korvelin";
    // The stage the game lays out on; the window shows it whole at the largest scale that fits.
    Vec2 stage{720, 1280};
    // Window size in screen points; 0 picks the stage scaled to fit the desktop's usable area.
    int width = 0;
    int height = 0;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
};

// The game window: an SDL window with our GL context, in portrait, resizable. The view maps the stage to the
// framebuffer: a uniform scale that shows the whole stage, anchored at the top-left, so a window wider or taller
// than the stage's shape shows more stage units to the right or below (the visible rectangle).
class Window {
public:
    // Null when there is no video system or no OpenGL 3.3 (the program then runs headless).
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    class Key {
        friend class Window;
        Key() = default;
    };
    explicit Window(Key);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window the program shows (the last one opened and still alive), or null.
    static Window* main();

    SDL_Window* sdl() const { return _window; }
    GlContext& gl() { return *_gl; }
    const WindowOptions& options() const { return _options; }
    // Size in screen points (input coordinates) and in framebuffer pixels.
    Vec2 size() const;
    Vec2 drawable_size() const;
    // Position of the window on the desktop, in screen points.
    Vec2 position() const;

    // Framebuffer pixels per stage unit.
    double view_scale() const;
    // Stage units → framebuffer pixels.
    Transform2D view() const;
    // Stage units → window points (the final screen transform).
    Transform2D screen_transform() const;
    // The stage units the window shows: (0, 0) and at least the stage's size.
    Rect2 visible_rect() const;
    // A point in window points to stage units.
    Vec2 window_to_stage(Vec2 point) const;

    // Re-reads the sizes after a resize.
    void refresh();
    // Changes whenever refresh() finds another size.
    uint64_t size_serial() const { return _size_serial; }
    bool set_vsync(bool on);
    bool vsync() const { return _vsync; }
    void present();

private:
    WindowOptions _options;
    SDL_Window* _window = nullptr;
    std::unique_ptr<GlContext> _gl;
    Vec2 _size;
    Vec2 _drawable;
    bool _vsync = false;
    uint64_t _size_serial = 0;
};
