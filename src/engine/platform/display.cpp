#include "engine/platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/platform/os.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"

namespace {

const Vec2 STAGE{720, 1280};

bool g_fake_read = false;
std::optional<SafeInsets> g_fake;

// A finite decimal number (spaces around it allowed, read the same in every locale), else 0.
double number_or_zero(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return 0;
    return v;
}

} // namespace

std::string Display::name() {
    // A hidden GL context (korvelin-shot, golden tests) draws too: only a program without any GL is headless.
    if (!GlDevice::current())
        return "headless";
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "unknown";
}

double Display::window_scale() {
    Window* w = Window::main();
    return w ? w->view_scale() : 1.0;
}

int Display::max_texture_size() {
    GlDevice* d = GlDevice::current();
    return d ? d->max_texture_size() : 0;
}

Rect2 Display::visible_rect() {
    Window* w = Window::main();
    return w ? w->visible_rect() : Rect2(Vec2(), STAGE);
}

Transform2D Display::screen_transform() {
    Window* w = Window::main();
    return w ? w->screen_transform() : Transform2D();
}

Rect2 Display::safe_area_px() {
    Window* w = Window::main();
    return w ? Rect2(Vec2(), w->size()) : Rect2(Vec2(), STAGE);
}

Rect2 Display::safe_rect() {
    Rect2 full = visible_rect();
    if (std::optional<SafeInsets> fake = fake_safe()) {
        // A negative inset never widens the rectangle past what is visible, and insets that leave no room at all
        // give the whole visible rectangle, as an empty safe area does on a phone.
        const double top = std::max(0.0, fake->top), bottom = std::max(0.0, fake->bottom);
        const double left = std::max(0.0, fake->left), right = std::max(0.0, fake->right);
        Rect2 r(full.position + Vec2(left, top), full.size - Vec2(left + right, top + bottom));
        return r.size.x > 0 && r.size.y > 0 ? r : full;
    }
    if (!Os::is_phone())
        return full;
    // A phone: the display's safe area, from window points into stage units, inside the visible rectangle.
    Rect2 px = safe_area_px();
    Transform2D inv = screen_transform().affine_inverse();
    Vec2 a = inv.xform(px.position), b = inv.xform(px.end());
    Vec2 lo(std::max(full.position.x, std::min(a.x, b.x)), std::max(full.position.y, std::min(a.y, b.y)));
    Vec2 hi(std::min(full.end().x, std::max(a.x, b.x)), std::min(full.end().y, std::max(a.y, b.y)));
    if (hi.x <= lo.x || hi.y <= lo.y)
        return full;
    return Rect2(lo, hi - lo);
}

SafeInsets Display::safe_insets() {
    Rect2 full = visible_rect(), safe = safe_rect();
    return {safe.position.y - full.position.y, full.end().y - safe.end().y, safe.position.x - full.position.x,
            full.end().x - safe.end().x};
}

std::optional<SafeInsets> Display::parse_fake_safe(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!part.empty())
            parts.push_back(part);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4)
        return std::nullopt;
    SafeInsets insets{number_or_zero(parts[0]), number_or_zero(parts[1]), number_or_zero(parts[2]),
                      number_or_zero(parts[3])};
    if (insets == SafeInsets{})
        return std::nullopt;
    return insets;
}

std::optional<SafeInsets> Display::fake_safe() {
    if (!g_fake_read) {
        g_fake_read = true;
        const char* env = std::getenv("FAKE_SAFE");
        g_fake = env ? parse_fake_safe(env) : std::nullopt;
    }
    return g_fake;
}

void Display::reset_fake_safe() {
    g_fake_read = false;
    g_fake.reset();
}
