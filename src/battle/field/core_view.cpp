#include "battle/field/core_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/fx_brush.h"
#include "battle/battle.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "ui/item_preview.h"

namespace {

const Color WHITE{1, 1, 1, 1};
// The theme's tech teal and accent red.
const Color TECH{0.25, 0.72, 0.79, 1};
const Color ACCENT{0.85, 0.2, 0.27, 1};

struct LookRow {
    std::string_view style;
    Color base;
    Color damage;
};

constexpr LookRow LOOKS[] = {
    {"blood", {0.95, 0.2, 0.32, 1}, {0.35, 0.05, 0.08, 1}},
    {"jade", {0.3, 0.92, 0.6, 1}, {0.85, 0.2, 0.27, 1}},
    {"obsidian", {0.34, 0.26, 0.42, 1}, {0.85, 0.2, 0.27, 1}},
};

const LookRow* look(std::string_view style) {
    for (const LookRow& row : LOOKS) {
        if (row.style == style) {
            return &row;
        }
    }
    return nullptr;
}

struct Plinth {
    Vec2 centre;
    double radius;
    double squash;
    Color color;
};

// From the bottom up: a shadow, then two stone tiers.
const Plinth PLINTHS[] = {
    {{0, 14}, 70, 0.45, {0, 0, 0, 0.5}},
    {{0, 8}, 66, 0.42, {0.16, 0.13, 0.18, 1}},
    {{0, 2}, 56, 0.4, {0.26, 0.22, 0.28, 1}},
};

const Color SPIKE{0.2, 0.16, 0.22, 1};
const Color VEIN{1, 0.5, 0.15, 1};
// The painted picture's side, and how far above the bob line its top stands (0.62 of its height).
constexpr double PICTURE_SIDE = 128;
constexpr double PICTURE_RISE = 0.62 * PICTURE_SIDE;

// Three dots on an ellipse of half-axes (ax, ay) around c, turning slowly backwards.
void orbit(FxBrush& b, Vec2 c, double ax, double ay, double time, double r, const Color& color) {
    for (int j = 0; j < 3; ++j) {
        double a = -0.8 * time + TAU * j / 3;
        b.disc(c + Vec2(std::cos(a) * ax, std::sin(a) * ay), r, color);
    }
}

} // namespace

CoreView::CoreView() : Visual("CoreView"), find_picture(&ItemPreview::art), _shake(id()) {
    z_index = 8;
    // Shakes and pulses on while the battle is paused.
    pause_mode = PauseMode::Always;
}

Color CoreView::base_color(std::string_view style) {
    const LookRow* row = look(style);
    return row ? row->base : TECH;
}

Color CoreView::damage_color(std::string_view style) {
    const LookRow* row = look(style);
    return row ? row->damage : ACCENT;
}

double CoreView::ratio() const {
    const Battle* b = battle.get();
    if (!b || b->core_max_hp <= 0) {
        return 1.0;
    }
    return std::clamp(static_cast<double>(b->core_hp) / b->core_max_hp, 0.0, 1.0);
}

Color CoreView::core_color() const {
    return base_color(style).lerp(damage_color(style), 1 - ratio());
}

double CoreView::pulse() const {
    return 0.5 + 0.5 * std::sin(_time * pulse_rate());
}

void CoreView::on_enter() {
    if (!_placed) {
        _placed = true;
        _base = position;
    }
    if (!_glow) {
        std::unique_ptr<Visual> glow = Art::make_glow(base_color(style), GLOW_RADIUS);
        glow->position = {0, -24};
        _glow = static_cast<Visual*>(add_child(std::move(glow)));
    }
}

void CoreView::step(double dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) {
        dt = 0;
    }
    _time += dt;
    if (const Battle* b = battle.get()) {
        // No shake on the first reading, none on a heal.
        if (_last_hp >= 0 && b->core_hp < _last_hp) {
            _hurt = HURT_TIME;
        }
        _last_hp = b->core_hp;
    }
    _hurt = std::max(0.0, _hurt - dt);
    if (!_placed) {
        _placed = true;
        _base = position;
    }
    if (_hurt > 0) {
        double x = _shake.randf_range(-1.0, 1.0);
        double y = _shake.randf_range(-1.0, 1.0);
        position = _base + Vec2(x, y) * (12 * _hurt);
    } else {
        position = _base;
    }
    if (_glow) {
        Color c = core_color().lerp(WHITE, _hurt);
        _glow->tint = c.with_alpha(0.55 + 0.25 * pulse() + _hurt);
    }
    redraw();
}

void CoreView::draw(Canvas& canvas) {
    const double bob = -36 + 4 * std::sin(1.8 * _time);
    for (const Plinth& p : PLINTHS) {
        canvas.draw_polygon(Art::polygon(p.centre, p.radius, 8, PI / 8, p.squash), p.color, true);
    }
    const LookRow* row = look(style);
    if (!_picture_looked_up || _picture_style != style) {
        _picture_looked_up = true;
        _picture_style = style;
        _picture = row && find_picture ? find_picture("core_" + style) : nullptr;
    }
    if (_picture && _picture->width() > 0) {
        _draw_picture(canvas, _picture, bob);
    } else {
        _draw_crystal(canvas, bob);
    }
    canvas.reset_transform();
}

void CoreView::_draw_picture(Canvas& canvas, const std::shared_ptr<Texture>& picture, double bob) {
    // It reddens as the core empties and flashes over-bright when hit.
    Color tint = WHITE.lerp({1, 0.55, 0.55, 1}, 1 - ratio()).lerp({2, 2, 2, 1}, std::min(1.5 * _hurt, 1.0));
    canvas.draw_texture_rect(picture, Rect2(-PICTURE_SIDE / 2, bob - PICTURE_RISE, PICTURE_SIDE, PICTURE_SIDE), tint);
    FxBrush b(canvas);
    orbit(b, {0, bob}, 58, 16, _time, 3, core_color().lightened(0.4));
}

void CoreView::_draw_crystal(Canvas& canvas, double bob) {
    FxBrush b(canvas);
    const Color col = core_color();
    // Two dark spikes standing on the plinth, each with a line of the core's light up its middle.
    for (double x : {-54.0, 54.0}) {
        b.polygon({{x - 10, 4}, {x + 10, 4}, {x, -46}}, SPIKE);
        b.line({x, 2}, {x, -38}, 2, col.with_alpha(0.5));
    }
    // A ring that turns: its back half behind the crystal, its front half before it.
    const Vec2 c{0, bob};
    const double turn = 1.2 * _time;
    b.arc(c, 46, turn, turn + PI, 32, 3, col.with_alpha(0.35));

    const Color hc = col.lerp(WHITE, 1.5 * _hurt);
    const Vec2 top = c + Vec2(0, -42), bottom = c + Vec2(0, 30), left = c + Vec2(-20, -4), right = c + Vec2(20, -4);
    const Vec2 m = c + Vec2(4, -6);
    b.polygon({top, left, m}, hc.lightened(0.35));
    b.polygon({top, m, right}, hc);
    b.polygon({left, bottom, m}, hc.darkened(0.25));
    b.polygon({m, bottom, right}, hc.darkened(0.45));
    b.polyline({top, right, bottom, left, top}, 1.5, hc.lightened(0.6));

    if (style == "obsidian") {
        // Glowing lava veins: one down the middle through the facets' meeting point, two thinner from the sides.
        double a = 0.7 + 0.3 * std::sin(3 * _time);
        b.polyline({c + Vec2(0, -37), m, c + Vec2(1, 25)}, 2, VEIN.with_alpha(a));
        b.polyline({c + Vec2(-16, -4), c + Vec2(-6, -3), m}, 1.5, VEIN.with_alpha(0.7 * a));
        b.polyline({c + Vec2(16, -4), c + Vec2(10, -8), m}, 1.5, VEIN.with_alpha(0.7 * a));
    } else if (style == "jade") {
        // A glint across the upper-left facet.
        b.line(c + Vec2(-13, -9), c + Vec2(-3, -31), 1.5, WHITE.with_alpha(0.5));
    }

    b.arc(c, 46, turn + PI, turn + TAU, 32, 3, col.with_alpha(0.7));
    orbit(b, c, 46, 14, _time, 3.5, col.lightened(0.4));
}
