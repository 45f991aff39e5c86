/*
 * Sets up a pointer-transparent control with a minimum size and draws the ornament mirrored about
 * the middle of whatever size layout gives it.
 */
#include "ui/ornate_divider.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "ui/fantasy_button.h"

std::unique_ptr<OrnateDivider> OrnateDivider::make(double width) {
    auto d = std::make_unique<OrnateDivider>();
    d->name = "OrnateDivider";
    d->half = width / 2;
    d->custom_minimum_size = {width, 16};
    d->mouse_filter = MouseFilter::Ignore;
    d->size_flags_h = SIZE_SHRINK_CENTER;
    d->size_flags_v = SIZE_SHRINK_CENTER;
    return d;
}

void OrnateDivider::draw(Canvas& canvas) {
    const Vec2 c = size() * 0.5;
    // A cell narrower than asked shortens the lines: made at 400 but laid out at 300, half is 200
    // and c.x 150, so h is 150.
    const double h = std::min(half, c.x);
    const Color col = FantasyButton::BRONZE.with_alpha(0.85);
    // Lines stop 14 from the centre and the diamond reaches 7, leaving a gap of 7.
    canvas.draw_line(c - Vec2(h, 0), c - Vec2(14, 0), col, 1.5, true);
    canvas.draw_line(c + Vec2(14, 0), c + Vec2(h, 0), col, 1.5, true);
    for (int side : {-1, 1}) {
        const Vec2 e = c + Vec2(side * h, 0);
        canvas.draw_polygon({e + Vec2(0, -3), e + Vec2(side * 6.0, 0), e + Vec2(0, 3)}, col, true);
        canvas.draw_circle(c + Vec2(side * 0.55 * h, 0), 2.2, col, true, 1, true);
    }
    canvas.draw_polygon({c + Vec2(0, -7), c + Vec2(7, 0), c + Vec2(0, 7), c + Vec2(-7, 0)}, col, true);
    canvas.draw_polygon({c + Vec2(0, -3), c + Vec2(3, 0), c + Vec2(0, 3), c + Vec2(-3, 0)}, Color{0.9, 0.2, 0.15},
                        true);
}
