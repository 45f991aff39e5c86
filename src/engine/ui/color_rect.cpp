/*
 * Fills the whole rectangle first, so on_draw paints over the colour.
 */
#include "engine/ui/color_rect.h"

void ColorRect::draw(Canvas& canvas) {
    canvas.draw_rect({{0, 0}, size()}, color);
    Visual::draw(canvas);
}
