#include "engine/render/gl_context.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"

namespace {

// The video subsystem as it is; without a display server, the offscreen driver (EGL on Mesa) instead.
bool init_video() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && *forced)
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    return ok;
}

// The GL driver stays loaded for the program's life: contexts come and go (tests, bakes), and unloading Mesa
// between them costs time and hides its allocations from leak checkers.
void pin_gl_library() {
    static bool pinned = false;
    if (!pinned)
        pinned = SDL_GL_LoadLibrary(nullptr) == 0;
}

} // namespace

void GlContext::prepare_driver() {
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds only: GCC 12's leak checker crashes on the thread-local block of libLLVM (glibc 2.36) that
    // Mesa's llvmpipe JIT creates. Mesa's softpipe draws the same pictures without LLVM. A driver the user chose
    // stays.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
}

void GlContext::request_attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

std::unique_ptr<GlContext> GlContext::create_hidden() {
    prepare_driver();
    if (!init_video())
        return nullptr;
    pin_gl_library();
    request_attributes();
    SDL_Window* window = SDL_CreateWindow("korvelin-offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    std::unique_ptr<GlContext> context = create_for(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    context->_own_window = true;
    return context;
}

std::unique_ptr<GlContext> GlContext::create_for(SDL_Window* window) {
    if (!window)
        return nullptr;
    pin_gl_library();
    request_attributes();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        Log::warn(std::string("GL context: ") + SDL_GetError());
        return nullptr;
    }
    auto context = std::make_unique<GlContext>(Key());
    context->_window = window;
    context->_context = gl;
    SDL_GL_MakeCurrent(window, gl);
    context->_device = std::make_unique<GlDevice>();
    if (!context->_device->ok())
        return nullptr;
    return context;
}

GlContext::GlContext(Key) {}

GlContext::~GlContext() {
    if (_context)
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    _device.reset();
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_own_window && _window)
        SDL_DestroyWindow(_window);
}

void GlContext::make_current() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    GlDevice::set_current(_device.get());
}

void GlContext::release_current() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    GlDevice::set_current(nullptr);
}

void GlContext::swap() {
    SDL_GL_SwapWindow(_window);
}

bool GlContext::set_vsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}
