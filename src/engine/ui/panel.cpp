/*
 * Paints the themed background first, so that Visual::draw paints over it.
 */
#include "engine/ui/panel.h"

void Panel::draw(Canvas& canvas) {
    get_style("panel").draw(canvas, {{0, 0}, size()});
    Visual::draw(canvas);
}
