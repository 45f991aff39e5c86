/*
 * Cuts a view rectangle down to the part clear of the display's edges. safe_rect tries the faked
 * insets first, then returns the view untouched off phones, and otherwise intersects it with the
 * display's area. insets measures the gaps left by that same result, so both forms agree.
 */
#include "ui/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/os.h"

namespace {

// NaN, infinite and negative values count as 0.
double clamp_inset(double v, double extent) {
    if (!std::isfinite(v) || v < 0)
        return 0;
    return std::min(v, std::max(extent, 0.0));
}

} // namespace

Rect2 ScreenFit::shrink(const Rect2& view, const SafeInsets& in) {
    const double top = clamp_inset(in.top, view.size.y), bottom = clamp_inset(in.bottom, view.size.y);
    const double left = clamp_inset(in.left, view.size.x), right = clamp_inset(in.right, view.size.x);
    const Rect2 r(view.position + Vec2(left, top), view.size - Vec2(left + right, top + bottom));
    // Opposite insets are clamped one by one, so their sum can still exceed the view: 70 + 60 on a
    // height of 100 leaves -30.
    return r.size.x > 0 && r.size.y > 0 ? r : view;
}

Rect2 ScreenFit::safe_rect(const Rect2& view) {
    if (std::optional<SafeInsets> fake = Display::fake_safe())
        return shrink(view, *fake);
    if (!Os::is_phone())
        return view;
    // The display's safe area in stage units, cut to the view.
    const Rect2 safe = Display::safe_rect();
    const Vec2 lo(std::max(view.position.x, safe.position.x), std::max(view.position.y, safe.position.y));
    const Vec2 hi(std::min(view.end().x, safe.end().x), std::min(view.end().y, safe.end().y));
    if (hi.x <= lo.x || hi.y <= lo.y)
        return view;
    return {lo, hi - lo};
}

SafeInsets ScreenFit::insets(const Rect2& view) {
    const Rect2 safe = safe_rect(view);
    return {safe.position.y - view.position.y, view.end().y - safe.end().y, safe.position.x - view.position.x,
            view.end().x - safe.end().x};
}
