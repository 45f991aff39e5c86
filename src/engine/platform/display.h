#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

// Distances from the visible rectangle to the safe rectangle, in this order: top, bottom, left, right.
struct SafeInsets {
    double top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const SafeInsets&) const = default;
};

// Facts about the screen the game draws on, read from the main window. A program without any GL context is
// "headless"; one with only a hidden context (screenshots, tests) draws offscreen and reports the stage as its
// visible rectangle.
class Display {
public:
    // "headless" without GL; else the video driver's name ("x11", "wayland", "offscreen", "android" …).
    static std::string name();
    static bool is_headless() { return name() == "headless"; }
    // Framebuffer pixels per stage unit (on a high-density screen more than the window points per unit); 1 when
    // headless.
    static double window_scale();
    // The largest texture side the GPU takes; 0 when headless.
    static int max_texture_size();
    // The stage units the window shows (the stage itself when headless).
    static Rect2 visible_rect();
    // Stage units → window points.
    static Transform2D screen_transform();
    // The display's safe area in screen points relative to the window: the whole window on desktops.
    static Rect2 safe_area_px();
    // The part of the visible rectangle clear of cut-outs and rounded corners, in stage units. FAKE_SAFE
    // ("top,bottom,left,right") shrinks it on any platform; negative insets count 0, and insets that leave no
    // room give the whole visible rectangle.
    static Rect2 safe_rect();
    static SafeInsets safe_insets();

    // FAKE_SAFE's value: exactly four comma-separated parts (empty parts dropped), a part that is no finite
    // decimal number counting 0; anything else, or four zeros, gives none.
    static std::optional<SafeInsets> parse_fake_safe(std::string_view text);
    // The environment's FAKE_SAFE, read once per run (reset_fake_safe reads it again, for tests).
    static std::optional<SafeInsets> fake_safe();
    static void reset_fake_safe();
};
