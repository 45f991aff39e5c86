#include "art/towers/tower_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace {

struct Palette {
    std::string_view theme;
    Color gold, gold_dark, steel, steel_dark;
};

// Gold and steel by theme; the first row stands for every name not listed.
constexpr std::array<Palette, 10> PALETTES = {{
    {"classic", {1.0, 0.8, 0.32}, {0.6, 0.4, 0.12}, {0.58, 0.6, 0.66}, {0.24, 0.24, 0.28}},
    {"modern", {0.4, 0.95, 1.0}, {0.08, 0.42, 0.58}, {0.82, 0.86, 0.93}, {0.13, 0.15, 0.2}},
    {"halloween", {1.0, 0.56, 0.14}, {0.48, 0.18, 0.05}, {0.8, 0.76, 0.68}, {0.18, 0.11, 0.2}},
    {"sakura", {1.0, 0.7, 0.84}, {0.62, 0.16, 0.24}, {0.95, 0.9, 0.84}, {0.36, 0.12, 0.12}},
    {"blood", {0.95, 0.22, 0.25}, {0.42, 0.04, 0.08}, {0.32, 0.26, 0.3}, {0.1, 0.06, 0.08}},
    {"void", {0.78, 0.5, 1.0}, {0.26, 0.08, 0.42}, {0.38, 0.32, 0.5}, {0.08, 0.05, 0.13}},
    {"holy", {1.0, 0.93, 0.62}, {0.72, 0.52, 0.18}, {0.98, 0.97, 0.93}, {0.55, 0.53, 0.6}},
    {"obsidian", {1.0, 0.52, 0.16}, {0.38, 0.1, 0.03}, {0.24, 0.22, 0.27}, {0.05, 0.04, 0.06}},
    {"jade", {0.45, 0.95, 0.72}, {0.08, 0.38, 0.26}, {0.88, 0.92, 0.84}, {0.24, 0.32, 0.28}},
    {"frost", {0.7, 0.92, 1.0}, {0.25, 0.45, 0.65}, {0.86, 0.92, 0.98}, {0.32, 0.4, 0.52}},
}};

constexpr double PALETTE_TINT = 0.45;

// A rectangle along the aim: length w from x, h across, centred on the aim line.
void bar(Canvas& c, double x, double w, double h, const Color& color) {
    c.draw_rect(Rect2(x, -h / 2, w, h), color);
}

void disc(Canvas& c, Vec2 at, double r, const Color& color) {
    c.draw_circle(at, r, color, true, 1, true);
}

void ring(Canvas& c, Vec2 at, double r, int points, double width, const Color& color) {
    c.draw_arc(at, r, 0, TAU, points + 1, color, width, true);
}

void outline(Canvas& c, const std::vector<Vec2>& points, double width, const Color& color) {
    LineStyle closed;
    closed.closed = true;
    closed.joint = LineJoint::Round;
    c.draw_polyline(points, color, width, true, closed);
}

// The trim of a shape at levels 2 and 3: a steel or a gold ring around it.
void level_ring(Canvas& c, const TowerTheme& t, Vec2 at, double r, int points, double width, int level) {
    if (level >= 2)
        ring(c, at, r, points, width, t.trim(level));
}

void seat_body(Canvas& c, const TowerTheme& t, const Color& col, Vec2 at, double r, double dark, int level) {
    disc(c, at, r, col.darkened(dark));
    level_ring(c, t, at, r, 20, 2, level);
}

void lightning_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    c.draw_rect(Rect2(-6, -38, 12, 36), {0.3, 0.27, 0.35});
    int n = level >= 2 ? 4 : 3;
    for (int k = 0; k < n; ++k) {
        Vec2 at(0, -8 - k * (30.0 / n + 0.5));
        double r = 15 - k * 6.0 / n;
        Color fill = level >= 3 ? t.gold_dark.lerp(t.gold, double(k) / n) : col.darkened(0.3 - 0.08 * k);
        c.draw_polygon(Art::polygon(at, r, 10, 0, 0.35), fill, true);
        ring(c, at, r, 16, 1.5, level >= 3 ? t.gold.lightened(0.3) : col.lightened(0.2));
    }
    if (level >= 2)
        c.draw_rect(Rect2(-7, -40, 14, 4), t.trim(level));
}

void curse_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    Color dark = level >= 3 ? Color{0.16, 0.06, 0.1} : Color{0.2, 0.1, 0.13};
    c.draw_polygon({{-14, 6}, {-9, -40}, {0, -50}, {0, 6}}, dark, true);
    c.draw_polygon({{0, 6}, {0, -50}, {9, -40}, {14, 6}}, dark.lightened(0.12), true);
    if (level >= 2) {
        for (double y : {-6.0, -15.0, -24.0}) {
            c.draw_line({-3, y + 3}, {1, y - 3}, col.lightened(0.35).with_alpha(0.9), 1.5, true);
            c.draw_line({3, y + 3}, {3, y - 3}, col.lightened(0.35).with_alpha(0.9), 1.5, true);
        }
        c.draw_polyline({{-9, -40}, {0, -50}, {9, -40}}, col.with_alpha(0.8), 1.5, true);
    }
    if (level >= 3) {
        c.draw_line({0, -50}, {0, -60}, t.gold, 2, true);
        disc(c, {0, -52}, 2.5, col.lightened(0.5));
    }
}

void flame_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    int tanks = level >= 2 ? 2 : 1;
    for (int k = 0; k < tanks; ++k) {
        double x = -18 - 9 * k - 6, top = -24 + 4 * k;
        Color tank = t.modern ? Color{0.26, 0.3, 0.36} : Color{0.45, 0.2, 0.12};
        Color cap = t.modern ? col.lightened(0.3) : Color{0.65, 0.3, 0.18};
        c.draw_rect(Rect2(x, top, 12, 2 - top), tank);
        c.draw_rect(Rect2(x, top, 12, 6), cap);
        if (level >= 2)
            c.draw_rect(Rect2(x, -12 + 2 * k - 1.5, 12, 3), t.trim(level));
    }
    seat_body(c, t, col, {0, -14}, 12, 0.55, level);
}

} // namespace

TowerTheme TowerTheme::named(std::string_view name) {
    TowerTheme t;
    t.name = std::string(name);
    t.modern = name == "modern";
    t.halloween = name == "halloween";
    t.sakura = name == "sakura";
    const Palette* p = &PALETTES[0];
    for (const Palette& row : PALETTES)
        if (row.theme == name)
            p = &row;
    t.gold = p->gold;
    t.gold_dark = p->gold_dark;
    t.steel = p->steel;
    t.steel_dark = p->steel_dark;
    bool palette_skin = std::find(TowerArt::PALETTE_SKINS.begin(), TowerArt::PALETTE_SKINS.end(), name) !=
                        TowerArt::PALETTE_SKINS.end();
    t.tint_amount = palette_skin ? PALETTE_TINT : 0;
    if (palette_skin) {
        t.base_dark = t.steel_dark.darkened(0.35);
        t.base_top = t.steel_dark.lerp(t.steel, 0.28).lerp(t.gold_dark, 0.25);
        t.base_inner = t.steel_dark.lerp(t.steel, 0.42).lerp(t.gold_dark, 0.2);
    }
    return t;
}

Color TowerTheme::tint(const Color& color) const {
    return tint_amount == 0 ? color : color.lerp(gold, tint_amount);
}

int TowerArt::turret_frames(std::string_view id) {
    for (const TurretFrames& f : TURRET_FRAMES)
        if (f.id == id)
            return f.count;
    return 0;
}

bool TowerArt::has_cap(std::string_view id) {
    return std::find(HAS_CAP.begin(), HAS_CAP.end(), id) != HAS_CAP.end();
}

void TowerArt::draw_base(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    const int sides = t.modern ? 6 : 8;
    const double turn = t.modern ? 0 : PI / 8;
    const double grow = t.modern ? 1 : 0;
    c.draw_polygon(Art::polygon({0, 10}, 34, sides, turn, 0.75), Color{0, 0, 0, t.sakura ? 0.45 : 0.5}, true);
    c.draw_polygon(Art::polygon({0, 6}, 32 + grow, sides, turn, 0.72), t.base_dark, true);
    std::vector<Vec2> top = Art::polygon({0, 0}, 31 + grow, sides, turn, 0.68);
    c.draw_polygon(top, t.base_top, true);
    std::vector<Vec2> inner = Art::polygon({0, -2}, 24, sides, turn, 0.66);
    c.draw_polygon(inner, t.base_inner, true);
    if (level <= 1) {
        outline(c, top, t.tint_amount > 0 ? 2.5 : 2, t.tint_amount > 0 ? t.gold.with_alpha(0.8) : col.with_alpha(0.55));
        return;
    }
    if (level >= 3)
        outline(c, top, 4, t.gold_dark);
    outline(c, top, level >= 3 ? 2 : 3, t.trim(level));
    outline(c, inner, 2, col.with_alpha(level >= 3 ? 0.85 : 0.7));
    for (const Vec2& corner : top)
        disc(c, corner, 2.2, t.trim(level).lightened(0.35));
}

void TowerArt::draw_body(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level) {
    const Color col = t.tint(color);
    draw_base(c, t, col, level);
    if (id == "tower_archer") {
        seat_body(c, t, col, {0, -14}, 13, 0.45, level);
    } else if (id == "tower_cannon") {
        seat_body(c, t, col, {0, -12}, 19, 0.5, level);
    } else if (id == "tower_gatling") {
        seat_body(c, t, col, {0, -14}, 14, 0.5, level);
        if (level >= 2) {
            c.draw_rect(Rect2(-24, -12, 10, 16), t.steel_dark);
            c.draw_rect(Rect2(-23, -12, 8, 5), t.steel);
        }
    } else if (id == "tower_frost") {
        c.draw_polygon(Art::polygon({0, -4}, 12, 6, 0, 0.5), col.darkened(0.55), true);
        level_ring(c, t, {0, -4}, 13, 20, 2, level);
    } else if (id == "tower_lightning") {
        lightning_body(c, t, col, level);
    } else if (id == "tower_curse") {
        curse_body(c, t, col, level);
    } else if (id == "tower_sniper") {
        std::vector<Vec2> hex = Art::polygon({0, -16}, 13, 6);
        c.draw_polygon(hex, col.darkened(0.5), true);
        if (level >= 2)
            outline(c, hex, 2, t.trim(level));
    } else if (id == "tower_flame") {
        flame_body(c, t, col, level);
    } else if (id == "tower_mortar") {
        std::vector<Vec2> oct = Art::polygon({0, -6}, 20, 8, PI / 8, 0.6);
        c.draw_polygon(oct, col.darkened(0.5), true);
        if (level >= 2)
            outline(c, oct, 2, t.trim(level));
    }
}

void TowerArt::draw_turret(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level,
                           int frame) {
    const Color col = t.tint(color);
    const Color hull = t.modern ? Color{0.24, 0.27, 0.33} : col.darkened(0.3);
    if (id == "tower_archer") {
        bool loaded = frame == 0;
        bar(c, -12, 36, 10, t.modern ? hull : col.darkened(0.25));
        double pull = loaded ? 6 : 0;
        std::vector<Vec2> bow;
        for (int i = 0; i <= 12; ++i) {
            double a = -PI / 2 + PI * i / 12;
            bow.push_back({16 - 18 * std::cos(a), 18 * std::sin(a)});
        }
        c.draw_polyline(bow, level >= 3 ? t.gold : col.darkened(0.1), level >= 2 ? 5 : 4, true);
        Color string{0.9, 0.9, 0.85, 0.8};
        c.draw_polyline({bow.front(), {4 - pull, 0}, bow.back()}, string, 1.5, true);
        if (loaded)
            c.draw_line({0, 0}, {30, 0}, {0.85, 0.85, 0.9}, 2.5, true);
        if (level >= 2)
            for (double x : {-2.0, 10.0})
                c.draw_rect(Rect2(x - 1.5, -5, 3, 10), t.trim_dark(level));
    } else if (id == "tower_cannon") {
        bar(c, 4, 26, 16, hull);
        c.draw_rect(Rect2(4, -8, 26, 5), t.modern ? Color{0.55, 0.6, 0.68} : col.lightened(0.15));
        bar(c, 26, 6, 20, level >= 3 ? t.gold : col.darkened(0.1));
        if (level >= 2)
            for (double x : {11.0, 19.0})
                bar(c, x, 3, 18, t.trim_dark(level));
    } else if (id == "tower_gatling") {
        bar(c, -10, 16, 18, t.modern ? hull : col.darkened(0.25));
        double s0 = frame * TAU / 9;
        for (int k = 0; k < 3; ++k) {
            double phi = s0 + k * TAU / 3;
            double near = 0.5 + 0.5 * std::cos(phi);
            double y = 5 * std::sin(phi);
            c.draw_line({6, y}, {34, y}, col.darkened(0.6 - 0.4 * near), 4, true);
        }
        bar(c, 26, 4, 16, level >= 3 ? t.gold : col.darkened(0.3));
    } else if (id == "tower_sniper") {
        bar(c, -12, 22, 10, hull);
        c.draw_line({8, 0}, {46, 0}, level >= 3 ? t.gold.lightened(0.15) : Color{0.75, 0.8, 0.85}, 3.5, true);
        bar(c, 40, 6, 6, col.darkened(0.2));
        double scope = level >= 2 ? 22 : 16;
        c.draw_rect(Rect2(-2, -11, scope, 5), {0.2, 0.22, 0.25});
        disc(c, {-2 + scope, -8.5}, 2.5, col.lightened(0.4));
    } else if (id == "tower_flame") {
        bar(c, -6, 18, 14, t.modern ? hull : col.darkened(0.35));
        double mouth = level >= 3 ? 10 : 8;
        c.draw_polygon({{12, -5}, {30, -mouth}, {30, mouth}, {12, 5}}, level >= 3 ? t.gold_dark : col.darkened(0.15),
                       true);
        if (level >= 2)
            bar(c, 14, 3, 12, t.trim(level));
    }
}

void TowerArt::draw_cap(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level) {
    const Color col = t.tint(color);
    if (id == "tower_archer") {
        disc(c, {0, -14}, 6, level >= 3 ? t.gold : col.lightened(0.3));
        if (level >= 2)
            disc(c, {0, -14}, 2.5, col.darkened(0.4));
    } else if (id == "tower_cannon") {
        Vec2 dome(0, -12);
        disc(c, dome, 15, col);
        disc(c, dome + Vec2(-4, -5), 6, col.lightened(0.35));
        if (level >= 2)
            ring(c, dome, 15, 22, 2, level >= 3 ? t.gold : t.steel.lightened(0.2));
        if (level >= 3)
            for (double deg : {-90.0, 30.0, 150.0})
                disc(c, dome + Vec2::from_angle(deg * PI / 180) * 11, 2, t.gold);
    } else if (id == "tower_gatling") {
        disc(c, {0, -14}, 7, level >= 3 ? t.gold : col.lightened(0.2));
        disc(c, {0, -14}, 3, {0.3, 0.3, 0.3});
    }
}

void TowerArt::draw_crystal(Canvas& c, const TowerTheme& t, const Color& color, int level) {
    const Color col = t.tint(color);
    const double s = 1 + 0.12 * (level - 1);
    const Vec2 top(0, -22 * s), bottom(0, 18 * s), left(-12 * s, -2 * s), right(12 * s, -2 * s), mid(0, 0);
    c.draw_polygon({top, left, mid}, col.lightened(0.45), true);
    c.draw_polygon({top, mid, right}, col, true);
    c.draw_polygon({left, bottom, mid}, col.darkened(0.2), true);
    c.draw_polygon({mid, bottom, right}, col.darkened(0.4), true);
    if (level >= 2) {
        outline(c, {top, right, bottom, left}, 1.5, col.lightened(0.6));
        c.draw_line(top, mid, {1, 1, 1, 0.6}, 1, true);
    }
    if (level >= 3) {
        disc(c, mid, 4, {1, 1, 1, 0.9});
        c.draw_polygon({top + Vec2(-4, 0), top + Vec2(0, -7), top + Vec2(4, 0)}, t.gold, true);
    }
}

void TowerArt::draw_shard(Canvas& c, const TowerTheme& t, const Color& color) {
    c.draw_polygon({{0, -6}, {3, 0}, {0, 6}, {-3, 0}}, t.tint(color).lightened(0.4), true);
}

void TowerArt::draw_mortar_tube(Canvas& c, const TowerTheme& t, const Color& color, int level) {
    const Color col = t.tint(color);
    const Vec2 muzzle(4, -30);
    const double width = level >= 3 ? 20 : 18;
    c.draw_line({0, 0}, muzzle, t.modern ? Color{0.24, 0.27, 0.33} : col.darkened(0.35), width);
    c.draw_line({-4, 0}, muzzle + Vec2(-4, 0), t.modern ? Color{0.5, 0.55, 0.63} : col.lightened(0.15), 5);
    int bands = level >= 2 ? 3 : 2;
    Color band = level >= 3 ? t.gold : (level == 2 ? t.steel : col.darkened(0.6));
    for (int k = 0; k < bands; ++k) {
        double y = -6 - k * 22.0 / bands;
        double x = -0.13 * y;
        c.draw_line({x - 10, y}, {x + 10, y}, band, level >= 2 ? 2.5 : 2);
    }
    disc(c, muzzle, level >= 3 ? 10 : 9, level >= 3 ? t.gold_dark : col.darkened(0.5));
    disc(c, muzzle, 5.5, {0.08, 0.06, 0.05});
    if (level >= 3)
        ring(c, muzzle, 10, 18, 1.5, t.gold);
}

void TowerArt::draw_eye(Canvas& c) {
    c.draw_polygon({{-10, 0}, {0, -8}, {10, 0}, {0, 8}}, {1.0, 0.85, 0.85}, true);
}

void TowerArt::draw_aura_ring(Canvas& c, const Color& color, double radius) {
    ring(c, {0, 0}, radius, 96, 3, color.with_alpha(0.55));
    for (int k = 0; k < 8; ++k) {
        Vec2 at = Vec2::from_angle(k * PI / 4) * (radius - 10);
        c.draw_rect(Rect2(at.x - 3, at.y - 3, 6, 6), color.lightened(0.3).with_alpha(0.5));
    }
}
