#pragma once
// Fits the 720 × 1280 battle stage into the screen's safe area: scaled down (never up) to fit, centred across, and
// on a screen taller than the stage's shape moved down by half the spare height (at most 70 units), so the spare
// height is shared between a strip above the stage and the rest below it. Class-level only: every call computes
// afresh from the rectangles it is given; nothing is kept.

#include "engine/core/math.h"

class MapLayout {
public:
    static constexpr Vec2 VIEW_SIZE{720.0, 1280.0};
    // Stage y of the top bar's lower edge.
    static constexpr double HUD_HEIGHT = 104.0;
    // Stage y of the bottom bar's top edge when the screen has no spare height.
    static constexpr double BOTTOM_BAR_TOP = 1160.0;
    // The most the stage is moved down on a tall screen, stage units.
    static constexpr double TOP_SHIFT_MAX = 70.0;
    // Spare height below the bottom bar that stays free before the bar moves down.
    static constexpr double CORNER_PAD = 34.0;

    // Every operation takes the viewport's visible rectangle and the safe rectangle inside it, both in the
    // viewport's coordinates. Without a display both are the stage rectangle itself.
    static Rect2 headless_rect() { return Rect2(Vec2(0, 0), VIEW_SIZE); }

    // Uniform scale and translation mapping stage units into the viewport.
    static Transform2D stage_transform(const Rect2& visible, const Rect2& safe);
    // Spare height of the safe area beyond the stage, stage units.
    static double total_extra(const Rect2& safe);
    // How far the stage is moved down, stage units.
    static double top_shift(const Rect2& safe);
    // Spare height left below the stage, stage units.
    static double extra_height(const Rect2& safe);
    // The whole visible rectangle in stage coordinates.
    static Rect2 screen_rect(const Rect2& visible, const Rect2& safe);
    // Stage y of the top edge of the display's bottom bar, which the battle keeps from its set-up:
    // BOTTOM_BAR_TOP + extra − min(CORNER_PAD, extra).
    static double bottom_top_for(const Rect2& safe);

private:
    static double _scale(const Rect2& safe);
};
