#pragma once
// Which part of the view is clear of the display's cut-outs and rounded corners, as a rectangle or as four insets.
// Menu pages, toasts, the battle's stage fitting and the other screens lay themselves out by it. The environment
// variable FAKE_SAFE ("top,bottom,left,right") fakes a safe area on any platform; it is read once per run.

#include "engine/core/math.h"
#include "engine/platform/display.h"

class ScreenFit {
public:
    ScreenFit() = delete;

    // The safe rectangle inside view (the visible rectangle, in the view's units). Fake insets are each held
    // between 0 and the view's extent, and insets that would leave no room give the whole view; on a phone the
    // display's safe area is intersected with the view; elsewhere the view itself.
    static Rect2 safe_rect(const Rect2& view);
    static Rect2 safe_rect() { return safe_rect(Display::visible_rect()); }
    // Distances from the view's edges to the safe rectangle (top, bottom, left, right), each between 0 and the
    // view's extent.
    static SafeInsets insets(const Rect2& view);
    static SafeInsets insets() { return insets(Display::visible_rect()); }
    // The view less the insets; insets that leave no room give the whole view.
    static Rect2 shrink(const Rect2& view, const SafeInsets& insets);
};
