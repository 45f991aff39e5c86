#pragma once

#include <cstdint>

// An RGBA colour of real channels, normally 0 to 1; factors above 1 brighten (glows, flashes).
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    // 0xRRGGBB with the given alpha.
    static constexpr Color hex(uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // Channels 0 to 255.
    static constexpr Color rgba8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0, g8 / 255.0, b8 / 255.0, a8 / 255.0};
    }

    // r, g and b move the fraction x of the way to 1; alpha kept.
    constexpr Color lightened(double x) const { return {r + (1 - r) * x, g + (1 - g) * x, b + (1 - b) * x, a}; }
    // r, g and b multiplied by 1 − x; alpha kept.
    constexpr Color darkened(double x) const { return {r * (1 - x), g * (1 - x), b * (1 - x), a}; }
    // this + (to − this)·t on all four channels.
    constexpr Color lerp(const Color& to, double t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    // Same colour with its alpha replaced.
    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    // r, g and b multiplied by alpha (for premultiplied blending).
    constexpr Color premultiplied() const { return {r * a, g * a, b * a, a}; }

    // Channel-by-channel factor.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};
