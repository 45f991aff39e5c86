/*
 * Shows a small picture chosen by a kind name: artwork from ItemPreview where there is some,
 * otherwise a pictogram drawn in code. The pictograms are plain functions listed in one table,
 * which also supplies the public list of kinds and says which of them move. They draw about the
 * origin in a square of 28 units, and Icon::draw fits that square to the control through the pen.
 * Between draws, update advances the clock and asks for a redraw where a pictogram is animated,
 * while layout_update asks for one when the kind has changed.
 */
#include "ui/icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "data/item_db.h"
#include "data/tech_data.h"
#include "engine/render/canvas.h"
#include "ui/item_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"

namespace {

using Draw = void (*)(const UnitPen&, double);

const Color TECH = UITheme::TECH;

// A coin: edge, face, inner disc, the mark and a highlight.
void gold(const UnitPen& p, double) {
    p.disc({0, 1.5}, 12, {0.55, 0.38, 0.1});
    p.disc({0, 0}, 12, {0.95, 0.75, 0.3});
    p.disc({0, 0}, 8.5, {0.85, 0.6, 0.18});
    p.rect(-1.5, -5, 3, 10, {1, 0.9, 0.55});
    p.disc({-4, -5}, 2.5, {1, 1, 0.85, 0.8});
}

void essence(const UnitPen& p, double t) {
    // Sways the tips of both flames by the same amount while the lower points stay put, so the
    // flame bends and does not slide.
    const double w = 1.5 * std::sin(6 * t);
    p.poly({{w, -13}, {8, 2}, {6, 9}, {0, 12}, {-6, 9}, {-8, 2}}, {0.55, 0.35, 1.0});
    p.poly({{w, -5}, {4, 4}, {0, 10}, {-4, 4}}, {0.85, 0.75, 1.0});
}

// Eight square teeth on a circle of radius ring, turned to their own angle when turn.
void cog_teeth(const UnitPen& p, Vec2 c, double ring, bool turn, const Color& color) {
    for (int k = 0; k < 8; ++k) {
        const double a = TAU * k / 8;
        const Vec2 at = c + Vec2::from_angle(a) * ring;
        const double r = turn ? a : 0;
        std::vector<Vec2> sq;
        // The corners are turned about the tooth's own centre before they are moved to the ring;
        // the other way round the tooth would swing about the icon.
        for (Vec2 q : {Vec2(-2.5, -2.5), Vec2(2.5, -2.5), Vec2(2.5, 2.5), Vec2(-2.5, 2.5)})
            sq.push_back(at + q.rotated(r));
        p.poly(sq, color);
    }
}

void scrap(const UnitPen& p, double) {
    // The teeth reach from 7.5 to 12.5 units, and the disc of radius 9 painted next hides their
    // inner parts.
    cog_teeth(p, {0, 0}, 10, false, {0.75, 0.5, 0.25});
    p.disc({0, 0}, 9, {0.76, 0.48, 0.23});
    p.disc({0, 0}, 4, {0.25, 0.15, 0.08});
}

void hope(const UnitPen& p, double t) {
    const double w = 1.2 * std::sin(8 * t);
    p.poly({{w, -13}, {9, 3}, {0, 12}, {-9, 3}}, {0.9, 0.2, 0.25});
    p.poly({{w, -4}, {4, 5}, {0, 11}, {-4, 5}}, {1.0, 0.75, 0.4});
}

void core(const UnitPen& p, double) {
    p.poly({{0, -13}, {8, 0}, {0, 13}, {-8, 0}}, TECH);
    p.poly({{0, -13}, {8, 0}, {0, 0}}, TECH.lightened(0.4));
}

void skull(const UnitPen& p, double) {
    const Color bone{0.9, 0.87, 0.8}, hole{0.12, 0.05, 0.07};
    p.disc({0, -2}, 11, bone);
    p.rect(-6, 5, 12, 7, bone);
    p.disc({-4.5, -2}, 3.4, hole);
    p.disc({4.5, -2}, 3.4, hole);
    p.poly({{0, 2}, {2, 5.5}, {-2, 5.5}}, hole);
    for (double x : {-3.0, 0.0, 3.0})
        p.line({x, 8}, {x, 12}, {0.3, 0.25, 0.25}, 1.2);
}

void breach(const UnitPen& p, double) {
    p.poly({{0, 2}, {7, 9}, {0, 13}, {-7, 9}}, TECH.darkened(0.2));
    const Color arrow = UITheme::ACCENT.lightened(0.2);
    p.line({0, -13}, {0, -1}, arrow, 3.5);
    p.poly({{-6, -4}, {6, -4}, {0, 3}}, arrow);
}

void clock(const UnitPen& p, double) {
    p.disc({0, 0}, 12, {0.75, 0.72, 0.85});
    p.disc({0, 0}, 9.5, {0.16, 0.13, 0.22});
    p.line({0, 0}, {0, -7}, {0.95, 0.9, 1.0}, 2.2);
    p.line({0, 0}, {5, 2}, UITheme::WARN, 2.2);
    p.disc({0, 0}, 1.6, {1, 1, 1});
}

void wall(const UnitPen& p, double) {
    const Color brick{0.62, 0.5, 0.4};
    // The top and bottom rows share one joint near the middle; the row between them, at -3, has
    // its joints elsewhere, as in a real brick bond. Rows are 6 high with a gap of 1.
    for (double top : {-10.0, 4.0}) {
        p.rect(-11.5, top, 10, 6, brick);
        p.rect(0.5, top, 11, 6, brick);
    }
    p.rect(-11.5, -3, 4, 6, brick);
    p.rect(-5.5, -3, 10, 6, brick);
    p.rect(6.5, -3, 5, 6, brick);
}

void moon(const UnitPen& p, double) {
    p.disc({0, 0}, 11, {0.95, 0.85, 0.7});
    // The crescent is what this disc leaves uncovered. It is painted and not cut out, so its dark
    // colour stays on the icon.
    p.disc({5, -4}, 10, {0.1, 0.08, 0.16});
}

void tower(const UnitPen& p, double) {
    const Color stone{0.5, 0.48, 0.56};
    p.rect(-8, -4, 16, 16, stone);
    for (double x : {-9.0, -2.0, 5.0})
        p.rect(x, -10, 4, 6, stone);
    p.rect(-2.5, 3, 5, 9, {0.15, 0.12, 0.2});
}

void building_mine(const UnitPen& p, double) {
    p.rect(-12, 2, 24, 9, {0.4, 0.3, 0.22});
    p.disc({-6, 0}, 5, {0.95, 0.75, 0.3});
    p.disc({3, -2}, 4, {0.95, 0.8, 0.4});
    p.line({-10, -12}, {8, 4}, {0.6, 0.5, 0.4}, 2.5);
    p.line({-13, -8}, {-6, -14}, {0.8, 0.8, 0.85}, 3);
}

void building_soulwell(const UnitPen& p, double t) {
    p.rect(-12, -2, 24, 12, {0.35, 0.32, 0.4});
    // The liquid's glow breathes between alpha 0.2 and 1.
    p.rect(-10, -2, 20, 3, {0.6, 0.4, 1.0, 0.6 + 0.4 * std::sin(3 * t)});
    const Color wood{0.5, 0.4, 0.3};
    p.line({-11, -2}, {-11, -13}, wood, 2.5);
    p.line({11, -2}, {11, -13}, wood, 2.5);
    p.line({-13, -13}, {13, -13}, wood, 3);
}

void building_scrapyard(const UnitPen& p, double) {
    p.poly({{-13, 11}, {-4, -6}, {4, 0}, {9, -9}, {14, 11}}, {0.5, 0.36, 0.25});
    p.disc({3, 4}, 4, {0.76, 0.48, 0.23});
    p.line({-8, 6}, {2, -2}, {0.7, 0.7, 0.75}, 2);
}

void building_forge(const UnitPen& p, double t) {
    // f stays between 0.4 and 1, which puts the flame's tip between -5.6 and -14, above its base
    // at -3 at all times.
    const double f = 0.7 + 0.3 * std::sin(9 * t);
    p.rect(-11, -2, 22, 6, {0.35, 0.35, 0.4});
    p.rect(-4, 4, 8, 8, {0.3, 0.3, 0.35});
    p.poly({{-5, -3}, {0, -14 * f}, {5, -3}}, {1.0, 0.55, 0.2});
}

void building_vault(const UnitPen& p, double) {
    p.poly({{-13, 11}, {-13, -2}, {0, -12}, {13, -2}, {13, 11}}, {0.35, 0.45, 0.4});
    p.disc({0, 3}, 6, {0.2, 0.25, 0.22});
    p.polyline(Art::polygon({0, 3}, 6, 12), {0.6, 0.8, 0.7}, 1.5, true);
}

void plot_empty(const UnitPen& p, double) {
    p.poly(Art::polygon({0, 7}, 13, 16, 0, 0.42), {0.2, 0.14, 0.1});
    p.poly(Art::polygon({0, 6}, 11, 16, 0, 0.38), {0.38, 0.27, 0.18});
    for (Vec2 at : {Vec2(-6, 6), Vec2(-1, 7), Vec2(4, 6)})
        p.disc(at, 1.2, {0.5, 0.38, 0.26});
    const Color stake{0.55, 0.4, 0.25};
    p.line({-9, 6}, {-9, -4}, stake, 2);
    p.line({9, 6}, {9, -4}, stake, 2);
    p.line({-9, -2}, {9, -2}, {0.85, 0.8, 0.65, 0.8}, 1);
    p.line({9, -4}, {9, -13}, stake, 1.5);
    p.poly({{9, -13}, {15, -10.5}, {9, -8}}, {0.85, 0.25, 0.3});
    p.disc({-8, -9}, 4.5, {0.2, 0.5, 0.35});
    p.line({-10.5, -9}, {-5.5, -9}, {1, 1, 1}, 1.4);
    p.line({-8, -11.5}, {-8, -6.5}, {1, 1, 1}, 1.4);
}

void sword(const UnitPen& p, Vec2 hilt, Vec2 tip, const Color& blade) {
    // Hilt and tip must be different points, since the direction between them sets the guard and
    // the grip.
    const Vec2 d = (tip - hilt).normalized(), n{-d.y, d.x};
    p.line(hilt, tip, blade.darkened(0.4), 4);
    p.line(hilt, tip, blade, 2);
    p.line(hilt - n * 4, hilt + n * 4, {0.95, 0.75, 0.3}, 2.5);
    p.line(hilt, hilt - d * 5, {0.45, 0.3, 0.2}, 3);
}

void tech_damage(const UnitPen& p, double) {
    sword(p, {7, 7}, {-10, -11}, {0.75, 0.6, 1.0});
    sword(p, {-7, 7}, {10, -11}, {0.45, 0.9, 1.0});
    p.disc({0, -3}, 2.5, {1, 1, 1, 0.9});
}

void tech_attack_rate(const UnitPen& p, double) {
    cog_teeth(p, {3, 0}, 9.5, true, {0.7, 0.55, 0.35});
    p.disc({3, 0}, 9, {0.76, 0.52, 0.28});
    p.disc({3, 0}, 4, {0.25, 0.16, 0.1});
    const Color speed{0.55, 0.9, 1.0, 0.85};
    p.line({-14, -6}, {-6, -6}, speed, 1.8);
    p.line({-14, 0}, {-7, 0}, speed, 1.8);
    p.line({-14, 6}, {-8, 6}, speed, 1.8);
}

// The count takes in both outer and inner points, so 16 gives eight spikes. It should be even:
// with an odd count two outer points would meet where the outline closes.
std::vector<Vec2> star(int points, double outer, double inner, double rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i)
        pts.push_back(Vec2::from_angle(rotation + TAU * i / points) * (i % 2 == 0 ? outer : inner));
    return pts;
}

void tech_splash(const UnitPen& p, double) {
    p.poly(star(16, 13, 6.5, 0), {0.95, 0.4, 0.55});
    p.poly(star(12, 8, 4, 0.2), {1.0, 0.8, 0.4});
    p.disc({0, 0}, 2.8, {1, 1, 0.9});
}

void plus_badge(const UnitPen& p, Vec2 at, const Color& fill, double width) {
    p.disc(at, 4.5, fill);
    p.line(at - Vec2(2.5, 0), at + Vec2(2.5, 0), {1, 1, 1}, width);
    p.line(at - Vec2(0, 2.5), at + Vec2(0, 2.5), {1, 1, 1}, width);
}

void tech_core_hp(const UnitPen& p, double) {
    // This goes to the canvas directly, so centre, radius and line width are converted by hand.
    // The sweep of 1.7 * PI leaves a gap of 54 degrees at the bottom.
    p.canvas().draw_arc(p.p(0, 0), 13 * p.unit(), 0.65 * PI, 2.35 * PI, 25, {0.45, 0.85, 1.0, 0.8}, 2 * p.unit(), true);
    p.poly({{0, -10}, {6, 0}, {0, 10}, {-6, 0}}, TECH);
    p.poly({{0, -10}, {6, 0}, {0, 0}}, TECH.lightened(0.45));
    plus_badge(p, {9, 9}, UITheme::GOOD.darkened(0.2), 1.5);
}

// The brick block of the wall research: two rows of three bricks clipped to the block.
void brick_block(const UnitPen& p) {
    p.rect(-13, -6, 26, 16, {0.3, 0.24, 0.22});
    const double x0 = -12, x1 = 12, y0 = -5, y1 = 9;
    int n = 0;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col, ++n) {
            // The lower row starts 4 units further left, so its joints do not line up with those
            // above.
            const double x = -12 + 8.5 * col - 4 * row, y = -5 + 7.5 * row;
            // Cuts the brick to the block's inner edges. The first brick of the lower row spans
            // -16 to -8.5 and is cut to -12, leaving 3.5 units.
            const double l = std::max(x, x0), r = std::min(x + 7.5, x1);
            const double t = std::max(y, y0), b = std::min(y + 6.5, y1);
            if (r > l && b > t)
                p.rect(l, t, r - l, b - t, n % 2 == 0 ? Color{0.55, 0.45, 0.4} : Color{0.55, 0.45, 0.4}.darkened(0.1));
        }
    }
}

void tech_wall_hp(const UnitPen& p, double) {
    brick_block(p);
    p.rect(-7, -3, 14, 10, {0.6, 0.63, 0.7});
    p.rect(-7, -3, 14, 3, {0.78, 0.8, 0.86});
    p.disc({-5, 5}, 1.2, {0.3, 0.3, 0.35});
    p.disc({5, 5}, 1.2, {0.3, 0.3, 0.35});
}

void tech_unlock_walls(const UnitPen& p, double) {
    brick_block(p);
    for (double x : {-10.0, -3.4, 3.2, 9.8})
        p.poly({{x - 2.5, -6}, {x + 2.5, -6}, {x, -13}}, {0.75, 0.75, 0.8});
}

void tech_gold_bonus(const UnitPen& p, double) {
    // From the bottom coin up, so that each coin overlaps the one beneath it.
    for (double y : {8.0, 3.0, -2.0}) {
        p.poly(Art::polygon({-3, y + 1.5}, 8, 16, 0, 0.45), {0.55, 0.38, 0.1});
        p.poly(Art::polygon({-3, y}, 8, 16, 0, 0.45), {0.95, 0.75, 0.3});
    }
    p.line({9, 9}, {9, -9}, UITheme::GOOD, 3);
    p.poly({{4, -6}, {9, -13}, {14, -6}}, UITheme::GOOD);
}

// One row of the table. animated must be true where draw uses its time argument: update reads this
// flag, and without it the picture would stand still between other redraws.
struct Pictogram {
    std::string_view kind;
    Draw draw;
    bool animated;
};

// The count is written here and again in Icon::DRAWN_KINDS, so a new row means changing both. A
// count above the number of rows would leave an entry with an empty kind and a null draw.
constexpr std::array<Pictogram, 24> PICTOGRAMS = {{
    {"gold", gold, false},
    {"essence", essence, true},
    {"scrap", scrap, false},
    {"hope", hope, true},
    {"core", core, false},
    {"skull", skull, false},
    {"breach", breach, false},
    {"clock", clock, false},
    {"wall", wall, false},
    {"moon", moon, false},
    {"tower", tower, false},
    {"building_mine", building_mine, false},
    {"building_soulwell", building_soulwell, true},
    {"building_scrapyard", building_scrapyard, false},
    {"building_forge", building_forge, true},
    {"building_vault", building_vault, false},
    {"plot_empty", plot_empty, false},
    {"tech_damage", tech_damage, false},
    {"tech_attack_rate", tech_attack_rate, false},
    {"tech_splash", tech_splash, false},
    {"tech_core_hp", tech_core_hp, false},
    {"tech_wall_hp", tech_wall_hp, false},
    {"tech_unlock_walls", tech_unlock_walls, false},
    {"tech_gold_bonus", tech_gold_bonus, false},
}};

// Returns a pointer into the static table, or null for a kind without a pictogram, which the
// callers test for.
const Pictogram* pictogram_of(std::string_view kind) {
    for (const Pictogram& p : PICTOGRAMS)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

} // namespace

// Copied from the table at start-up, so the public list keeps the table's names and order without
// a second list to maintain.
const std::array<std::string_view, 24> Icon::DRAWN_KINDS = [] {
    std::array<std::string_view, 24> kinds{};
    for (size_t i = 0; i < PICTOGRAMS.size(); ++i)
        kinds[i] = PICTOGRAMS[i].kind;
    return kinds;
}();

std::unique_ptr<Icon> Icon::make(std::string icon_kind, double size) {
    auto icon = std::make_unique<Icon>();
    icon->kind = std::move(icon_kind);
    icon->custom_minimum_size = {size, size};
    // The icon takes no part in mouse handling, so it can lie on a button or a row without
    // catching its clicks.
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

// Goes from the most specific picture to the most general: the unlocked tower's own icon, artwork
// under the tech's id, the plain keep for a tower not found, then a pictogram by effect. An
// effect_key of "wall_hp" gives "tech_wall_hp"; a key with no such pictogram ends as the grey
// disc.
std::unique_ptr<Control> Icon::for_tech(const TechData& tech, double size) {
    if (tech.effect_key == "unlock_tower") {
        if (const TowerData* tower = ItemDB::tower(tech.effect_target))
            return TowerIcon::make(tower, size, 1);
    }
    if (ItemPreview::art(tech.id))
        return make(tech.id, size);
    // A tower the catalogue lacks has no preview: the plain keep stands for it.
    if (tech.effect_key == "unlock_tower")
        return make("tower", size);
    return make("tech_" + tech.effect_key, size);
}

bool Icon::is_animated(std::string_view kind) {
    const Pictogram* p = pictogram_of(kind);
    return p && p->animated;
}

bool Icon::has_pictogram(std::string_view kind) {
    return pictogram_of(kind) != nullptr;
}

void Icon::update(double dt) {
    // The clock runs even when no redraw follows, so an animation carries on from the current time
    // and not from its last drawn state.
    _time += dt;
    // The cheap table lookup comes first, and anim_due is asked last, just for icons that really
    // show a moving pictogram. Artwork covers the pictogram, so it needs no animation.
    if (is_animated(kind) && !ItemPreview::art(kind) && UITheme::anim_due(*this))
        redraw();
}

void Icon::layout_update() {
    // Catches a kind assigned after the last draw, without the caller having to ask for a redraw.
    if (kind != _drawn_kind)
        redraw();
}

void Icon::draw(Canvas& canvas) {
    // Noted before the early returns below; otherwise an icon with artwork or without area would
    // look changed to layout_update each time.
    _drawn_kind = kind;
    const Vec2 sz = size();
    if (std::shared_ptr<Texture> art = ItemPreview::art(kind)) {
        ItemPreview::draw_art(canvas, art, sz, 1.15);
        return;
    }
    const double side = std::min(sz.x, sz.y);
    if (!(side > 0))
        return;
    // The shorter side spans 28 units about the centre, so the picture keeps its shape in an
    // oblong control. At 56 the unit is 2 and the coin's radius of 12 becomes 24.
    _pictogram(UnitPen(canvas, sz / 2, side / 28), kind, _time);
}

void Icon::_pictogram(const UnitPen& pen, std::string_view kind, double t) {
    // An unknown kind gets a neutral grey disc, so a wrong name shows up as a blank token and not
    // as an empty space.
    if (const Pictogram* p = pictogram_of(kind))
        p->draw(pen, t);
    else
        pen.disc({0, 0}, 10, {0.5, 0.5, 0.55});
}
