#pragma once

#include <memory>
#include <string>

struct SDL_Window;
class GlDevice;

// An OpenGL 3.3 core context with our device on it. The platform layer makes one for the game window; tests,
// korvelin-shot and other offscreen work make a hidden one (SDL's offscreen video driver where there is no
// display server). While it lives, GlDevice::current() is its device.
class GlContext {
public:
    // A hidden window's context; null when the video system or GL cannot be had (the program then is headless).
    static std::unique_ptr<GlContext> create_hidden();
    // A context on an SDL window made with SDL_WINDOW_OPENGL; null on failure. The window stays the caller's.
    static std::unique_ptr<GlContext> create_for(SDL_Window* window);
    class Key {
        friend class GlContext;
        Key() = default;
    };
    explicit GlContext(Key);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GlDevice& device() { return *_device; }
    SDL_Window* window() const { return _window; }
    void make_current();
    // Leaves no context current: the program is headless until a context is made current again.
    static void release_current();
    // Presents the window's framebuffer (a hidden window ignores it).
    void swap();
    // Asks for vsync; false when the driver refuses.
    bool set_vsync(bool on);

    // Sets the GL attributes for 3.3 core before a window is made.
    static void request_attributes();
    // Call before the video system starts: picks the GL driver where a build needs a particular one.
    static void prepare_driver();

private:
    SDL_Window* _window = nullptr;
    bool _own_window = false;
    void* _context = nullptr;
    std::unique_ptr<GlDevice> _device;
};
