#include "ui/widget_art.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

bool WidgetArt::on_screen(const Control& widget) {
    if (!widget.is_inside_tree() || !widget.is_visible_in_tree())
        return false;
    const Gui* gui = widget.gui();
    const Rect2 view = gui ? gui->view_rect : Display::visible_rect();
    return widget.global_rect().intersects(view.grow(60));
}

bool WidgetArt::anim_due(const Control& widget, int every) {
    const Tree* tree = widget.tree();
    if (!tree)
        return false;
    const uint64_t n = static_cast<uint64_t>(std::max(every, 1));
    return (tree->frame_count() + widget.id()) % n == 0 && on_screen(widget);
}

void WidgetArt::glow(Canvas& canvas, const Rect2& rect, const Color& color) {
    if (color.a <= 0)
        return;
    canvas.draw_texture_rect(Art::glow_texture(), rect, color);
}

double WidgetArt::frac(double x) {
    double f = x - std::floor(x);
    return f >= 1 ? 0 : f;
}

double WidgetArt::wrap(double x, double n) {
    if (n <= 0)
        return 0;
    double r = std::fmod(x, n);
    return r < 0 ? r + n : r;
}
