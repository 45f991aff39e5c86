/*
 * Turns a curse's name, colour and clock value into pen calls for a cursed tower's overlay, icon
 * row and frog form. An overlay request looks its kind up in one table, and a painted image, if
 * given, replaces the drawer found there. The drawers share one argument struct and keep no state
 * between calls: motion is computed from the clock, except for one drawer that scatters by the
 * caller's random source. Within a drawing the order of calls is the layering, so shadows and
 * bodies come before highlights and marks.
 */
#include "art/towers/tower_debuff_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/sprites.h"
#include "engine/core/rng.h"

namespace {

const Color WHITE{1, 1, 1, 1};

// What every overlay drawer gets.
struct OverlayArgs {
    SpritePen& pen;
    Color col;
    double t;
    // A reference, so numbers a drawer takes advance the caller's generator.
    Rng& random;
};

// Links evenly spaced from a to b.
void chain_line(SpritePen& pen, Vec2 a, Vec2 b) {
    const Color steel{0.72, 0.75, 0.82, 0.95};
    for (int k = 0; k < 7; ++k) {
        // Dividing by 6 for seven links puts the first exactly on a and the last exactly on b;
        // changing the count means changing both numbers.
        Vec2 at = a.lerp(b, k / 6.0);
        // Tessellated rather than the atlas ring, whose outline thins with its radius.
        pen.arc(at, 5, 0, TAU, 13, 2.5, steel);
        pen.arc(at + Vec2(-0.6, -0.6), 5, -2.6, -1.2, 5, 1, WHITE.with_alpha(0.6));
    }
}

void chain_overlay(const OverlayArgs& a) {
    chain_line(a.pen, {-34, -58}, {34, 6});
    chain_line(a.pen, {34, -58}, {-34, 6});
}

void corrode_overlay(const OverlayArgs& a) {
    a.pen.soft({0, -10}, 40, a.col.with_alpha(0.35));
    for (int j = 0; j < 5; ++j) {
        // Drops fall from y −30 to 10 and wrap. The 13 per column staggers them: at t = 0 the five
        // stand at −30, −17, −4, 9 and −18.
        double y = -30 + std::fmod(30 * a.t + 13 * j, 40);
        a.pen.disk({-22 + 11.0 * j, y}, 3.5, a.col.darkened(0.2).with_alpha(0.9));
        a.pen.disk({-22 + 11.0 * j - 1, y - 1}, 1.2, a.col.lightened(0.5).with_alpha(0.7));
    }
}

void slime_overlay(const OverlayArgs& a) {
    a.pen.soft_ellipse({0, -44}, {46, 26}, a.col.with_alpha(0.55), false);
    const Color blob = a.col.with_alpha(0.85);
    a.pen.disk({-8, -48}, 9, blob);
    a.pen.disk({10, -42}, 7, blob);
    a.pen.disk({2, -30 + 4 * std::sin(3 * a.t)}, 4, blob);
    a.pen.disk({-11, -52}, 2.5, a.col.lightened(0.6).with_alpha(0.8));
}

void dazzle_overlay(const OverlayArgs& a) {
    // Swings between 0.2 and 1, so glow and rays dim together but never go out.
    const double f = 0.6 + 0.4 * std::sin(9 * a.t);
    const Vec2 at(0, -50);
    a.pen.soft(at, 34, Color{1, 1, 0.9, 0.55 * f});
    for (int j = 0; j < 6; ++j) {
        Vec2 d = Vec2::from_angle(j * PI / 3 + 0.8 * a.t);
        a.pen.line(at, at + d * 24, 2, Color{1, 1, 0.85, 0.8 * f});
    }
}

void grab_overlay(const OverlayArgs& a) {
    const Vec2 center(0, -6);
    const Color flesh = a.col.darkened(0.25).with_alpha(0.95);
    for (int j = 0; j < 3; ++j) {
        // Each tentacle starts 0.9 radians after the previous one and sways with its own phase, j.
        const double base = -0.9 * PI + 0.9 * j + 0.2 * std::sin(2 * a.t + j);
        std::array<Vec2, 8> p;
        for (int q = 0; q < 8; ++q) {
            // The radius shrinks from 30 to 12.5 while the angle advances, which curls the
            // tentacle inward; x is stretched by 1.3 to make the curl wider than tall.
            double ang = base + 0.35 * q, r = 30 - 2.5 * q;
            p[static_cast<size_t>(q)] = center + Vec2(1.3 * r * std::cos(ang), r * std::sin(ang));
        }
        for (int q = 0; q < 7; ++q) {
            // Tapers from 6 to 2.4 over the seven segments; more segments would need a smaller
            // step to keep the width positive.
            double w = 6 - 0.6 * q;
            a.pen.line(p[static_cast<size_t>(q)], p[static_cast<size_t>(q + 1)], w, flesh);
            // Round joints, so the tentacle bends without notches.
            a.pen.disk(p[static_cast<size_t>(q + 1)], w / 2, flesh);
        }
        // The loop rounds only the far end of each segment, so the root gets its own disc, half
        // the first width of 6.
        a.pen.disk(p[0], 3, flesh);
    }
}

void heat_overlay(const OverlayArgs& a) {
    a.pen.soft({0, -20}, 40, Color{1, 0.4, 0.1, 0.35});
    for (int j = 0; j < 3; ++j)
        for (int q = 0; q < 5; ++q) {
            // Embers rise from y −40 to −90 and wrap. Five of them 10 apart fill the 50-unit cycle
            // evenly, and 7 per column keeps the columns out of step.
            double y = -40 - std::fmod(40 * a.t + 10 * q + 7 * j, 50);
            double x = -14 + 14 * j + 3 * std::sin(0.2 * y + 5 * a.t);
            a.pen.disk({x, y}, 2.5, Color{1, 0.6, 0.2, 0.7});
        }
}

void swarm_overlay(const OverlayArgs& a) {
    const Vec2 center(0, -40);
    for (int j = 0; j < 12; ++j) {
        // Speeds of 3, 4 or 5 radians per unit of t let the insects overtake each other; the 1.3
        // in the y term below keeps their paths from being plain ellipses.
        double ang = a.t * (3 + j % 3) + 0.9 * j;
        Vec2 at = center + Vec2(26 * std::cos(ang), 16 * std::sin(1.3 * ang));
        a.pen.disk(at + Vec2(-0.5, -2.2), 1.6, WHITE.with_alpha(0.6));
        a.pen.disk(at, 3, Color{1, 0.85, 0.2, 0.95});
        a.pen.disk(at + Vec2(1, 0), 1.5, Color{0.1, 0.08, 0.05, 0.95});
    }
}

void nano_overlay(const OverlayArgs& a) {
    for (int k = 0; k < 10; ++k) {
        // Takes fresh positions on every call, so the specks flicker at the rate of drawing and do
        // not depend on t.
        double x = a.random.randf_range(-26, 26), y = a.random.randf_range(-60, 0);
        a.pen.rect(Rect2(x - 1.5, y - 1.5, 3, 3), a.col.with_alpha(0.9));
    }
    a.pen.ring({0, -26}, 32, a.col.with_alpha(0.5), 1.5);
}

void lock_overlay(const OverlayArgs& a) {
    const Vec2 at(0, -24);
    const double r = 30 + 3 * std::sin(8 * a.t);
    a.pen.ring(at, r, a.col.with_alpha(0.95), 3);
    const Color hair = a.col.with_alpha(0.9);
    a.pen.line(at + Vec2(-r - 6, 0), at + Vec2(r + 6, 0), 2, hair);
    a.pen.line(at + Vec2(0, -r - 6), at + Vec2(0, r + 6), 2, hair);
}

void vines_overlay(const OverlayArgs& a) {
    for (double s : {-1.0, 1.0})
        for (int q = 0; q < 10; ++q) {
            // Climbs from y 8 to −55 while leaning 10.8 units inward. Adding s to the sine's phase
            // keeps the two sides from being mirror images.
            Vec2 at(s * (24 - 1.2 * q) + 5 * std::sin(1.3 * q + s), 8 - 7.0 * q);
            a.pen.disk(at, 4, Color{0.3, 0.55, 0.15, 0.95});
            if (q % 3 == 0)
                a.pen.disk(at + Vec2(5 * s, -2), 3, Color{0.55, 0.85, 0.3, 0.95});
        }
}

void fear_overlay(const OverlayArgs& a) {
    a.pen.soft({0, -30}, 40, a.col.with_alpha(0.35));
    const double x = 2 * std::sin(40 * a.t);
    const Color mark = WHITE.with_alpha(0.95);
    // Under the icon row (y −80), which would hide a taller mark.
    a.pen.disk({x, -44}, 4, mark);
    // The bar ends at y −50 and the dot below begins at −48, leaving a gap of 2; both use the same
    // x, so they shake as one mark.
    a.pen.rect(Rect2(x - 2.5, -66, 5, 16), mark);
}

using OverlayDrawer = void (*)(const OverlayArgs&);
struct OverlayRow {
    std::string_view kind;
    OverlayDrawer draw;
};

// The size must equal the number of rows: a larger one would leave rows with an empty kind and a
// null drawer, which an empty kind would then match.
constexpr std::array<OverlayRow, 11> OVERLAYS = {{
    {"chain", chain_overlay},
    {"corrode", corrode_overlay},
    {"slime", slime_overlay},
    {"dazzle", dazzle_overlay},
    {"grab", grab_overlay},
    {"heat", heat_overlay},
    {"swarm", swarm_overlay},
    {"nano", nano_overlay},
    {"lock", lock_overlay},
    {"vines", vines_overlay},
    {"fear", fear_overlay},
}};

// Exact, case-sensitive match; the result points into the constant table, so it stays valid and is
// not to be freed.
const OverlayRow* overlay_row(std::string_view kind) {
    for (const OverlayRow& row : OVERLAYS)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

void drawn_frog(SpritePen& pen, double hop) {
    const Color green = TowerDebuffArt::FROG_GREEN;
    // Added to every part so the frog moves as a whole; negative because y grows downward.
    const Vec2 up(0, -hop);
    // The soft body, then solid lobes that give it an edge, then the pale belly.
    pen.soft_ellipse(Vec2(0, -16) + up, {56, 40}, green, false);
    pen.disk(Vec2(-20, -6) + up, 6, green.darkened(0.15));
    pen.disk(Vec2(20, -6) + up, 6, green.darkened(0.15));
    pen.disk(Vec2(-9, -17) + up, 15, green);
    pen.disk(Vec2(9, -17) + up, 15, green);
    pen.disk(Vec2(0, -12) + up, 16, green);
    pen.disk(Vec2(0, -9) + up, 10, green.lightened(0.35));
    for (double s : {-1.0, 1.0}) {
        pen.disk(Vec2(14 * s, -36) + up, 9, green.lightened(0.15));
        pen.disk(Vec2(14 * s, -37) + up, 4.5, WHITE);
        // The offset of 1 is not multiplied by s, so both pupils look the same way.
        pen.disk(Vec2(14 * s + 1, -37) + up, 2.2, Color{0, 0, 0, 1});
    }
    pen.line(Vec2(-10, -10) + up, Vec2(10, -10) + up, 2, Color{0.15, 0.3, 0.1, 1});
}

} // namespace

bool TowerDebuffArt::has_overlay(std::string_view kind) {
    return overlay_row(kind) != nullptr;
}

void TowerDebuffArt::draw_overlay(SpritePen& pen, std::string_view kind, const Color& color, double t, Rng& random,
                                  const std::shared_ptr<Texture>& image) {
    const OverlayRow* row = overlay_row(kind);
    // Tested before the image, so an unknown kind draws nothing even when an image is passed.
    if (!row)
        return;
    if (image) {
        const double h = OVERLAY_SIDE / 2;
        pen.image(image, Rect2(OVERLAY_CENTER - Vec2(h, h), {OVERLAY_SIDE, OVERLAY_SIDE}), WHITE.with_alpha(0.95));
        return;
    }
    row->draw({pen, color, t, random});
}

Vec2 TowerDebuffArt::icon_position(int i, int n) {
    // Centres the row on x = 0: three icons stand at −34, 0 and 34, two at −17 and 17. Dividing by
    // 2.0 matters, since integer division would shift even rows by half a gap.
    return {(i - (n - 1) / 2.0) * ICON_GAP, ICON_Y};
}

double TowerDebuffArt::timer_share(double left) {
    // 2.5 seconds left gives 0.5, 8 gives a full 1, and a negative time gives 0.
    return std::clamp(left / TIMER_FULL, 0.0, 1.0);
}

void TowerDebuffArt::draw_icon(SpritePen& pen, Vec2 at, const Color& color, double left,
                               const std::shared_ptr<Texture>& image) {
    pen.disk(at, 15, Color{0.06, 0.04, 0.05, 0.9});
    if (image) {
        const double h = ICON_SIDE / 2;
        pen.image(image, Rect2(at - Vec2(h, h), {ICON_SIDE, ICON_SIDE}));
    } else {
        pen.disk(at, 9, color.with_alpha(0.95));
        pen.disk(at + Vec2(-3, -3), 3, color.lightened(0.5).with_alpha(0.8));
    }
    // Clockwise from the top.
    const double share = timer_share(left);
    // With y down, growing angles run clockwise: a share of 0.5 covers the right half, from top to
    // bottom. At zero no arc is drawn.
    if (share > 0)
        pen.arc(at, 16, -PI / 2, -PI / 2 + share * TAU, 24, 2.5, color.with_alpha(0.95));
}

void TowerDebuffArt::draw_frog(SpritePen& pen, double t, const std::shared_ptr<Texture>& image) {
    // The absolute value makes each half wave a hop from 0 up to 6, with a sharp bounce at the
    // ground.
    const double hop = 6 * std::fabs(std::sin(4 * t));
    // Ignores the hop, so the shadow stays on the ground while the frog leaves it.
    pen.soft_ellipse({0, 14}, {60, 18}, Color{0, 0, 0, 0.35}, false);
    if (image)
        pen.image(image, Rect2(-45, -80 - hop, 90, 90));
    else
        drawn_frog(pen, hop);
    // Comes last to tint the painted and the drawn frog alike; its alpha pulses between 0.1 and
    // 0.4.
    pen.soft({0, -30}, 50, Color{0.6, 1.0, 0.4, 0.25 + 0.15 * std::sin(5 * t)});
}
