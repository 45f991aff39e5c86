/*
 * Paints the themed box beneath Visual::draw, and takes both the margins and the content area from
 * that box so they agree.
 */
#include "engine/ui/panel_container.h"

PanelContainer::PanelContainer() {
    mouse_filter = MouseFilter::Stop;
}

void PanelContainer::draw(Canvas& canvas) {
    get_style("panel").draw(canvas, {{0, 0}, size()});
    Visual::draw(canvas);
}

void PanelContainer::content_margins(double m[4]) const {
    StyleBox s = get_style("panel");
    for (int i = 0; i < 4; i++)
        m[i] = s.content_margin[i];
}

Rect2 PanelContainer::content_area() const {
    return get_style("panel").content_rect({{0, 0}, size()});
}
