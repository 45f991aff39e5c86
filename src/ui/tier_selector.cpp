/*
 * Implements a row of tier buttons and the painted button itself. TierSelector creates one Seal
 * per tier when it enters the tree and routes their presses to _pick, which moves the selection,
 * updates the seals' active flags and then emits tier_changed. A Seal paints itself entirely in
 * draw: glow, shadow, shield, emblem and name ribbon, in that order from back to front. The emblem
 * functions above the classes take a centre and, where they move, the seal's time.
 */
#include "ui/tier_selector.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "data/tiers.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/ui/h_box_container.h"
#include "services/sfx.h"
#include "ui/fantasy_button.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color IDLE_BODY{0.12, 0.09, 0.1};
constexpr Color IDLE_RIBBON{0.1, 0.07, 0.08};
constexpr Color BLADE{0.85, 0.85, 0.9};
constexpr Color BONE{0.92, 0.88, 0.8};
constexpr Color NOSE{0.1, 0.05, 0.05};
constexpr Color EYE_WHITE{0.95, 0.85, 1.0};
constexpr Color IRIS{0.6, 0.2, 0.9};
constexpr Color PUPIL{0.08, 0.0, 0.12};
constexpr Color FIRE_GLOW{1.0, 0.35, 0.05, 0.55};
constexpr Color EMBER_DISC{0.95, 0.3, 0.08};
constexpr Color EMBER_CORE{0.07, 0.02, 0.02};

const LineStyle CLOSED(LineJoint::Sharp, LineCap::None, LineCap::None, true);

void draw_glow(Canvas& c, Vec2 centre, double side, const Color& colour) {
    c.draw_texture_rect(Art::glow_texture(), {centre - Vec2(side / 2, side / 2), {side, side}}, colour);
}

void swords(Canvas& c, Vec2 centre) {
    for (int s : {-1, 1}) {
        // Each sword leans 0.7 radians from upright, one to each side. They cross at the centre,
        // with the guard 12 behind it and the tip 14 ahead.
        const Vec2 d = Vec2::from_angle(-PI / 2 + 0.7 * s);
        c.draw_line(centre - d * 12, centre + d * 14, BLADE, 2.5, true);
        const Vec2 guard = centre - d * 12, across{-d.y, d.x};
        c.draw_line(guard - across * 5, guard + across * 5, FantasyButton::BRONZE, 2.5, true);
    }
}

void skull(Canvas& c, Vec2 centre, const Color& colour) {
    const double r = 10;
    c.draw_circle(centre, r, BONE, true, 1, true);
    c.draw_rect({centre + Vec2(-0.55 * r, 0.5 * r), {1.1 * r, 0.6 * r}}, BONE);
    // The tier's colour appears only in the eye sockets, darkened; the bone keeps its own colour.
    for (int s : {-1, 1})
        c.draw_circle(centre + Vec2(s * 0.4 * r, -0.05 * r), 0.27 * r, colour.darkened(0.3), true, 1, true);
    c.draw_polygon({centre + Vec2(0, 0.2 * r), centre + Vec2(-0.15 * r, 0.45 * r), centre + Vec2(0.15 * r, 0.45 * r)},
                   NOSE, true);
}

void vortex(Canvas& c, Vec2 centre, const Color& colour, double t) {
    const double rot = 1.2 * t;
    // Four arcs with radii 16, 12.8, 9.6 and 6.4, each starting 0.9 radians after the one outside
    // it, which makes them read as a spiral. Inner arcs are lighter and more opaque.
    for (int k = 0; k < 4; k++) {
        const double from = rot + 0.9 * k;
        c.draw_arc(centre, 16 - 3.2 * k, from, from + 3.8, 20,
                   colour.lightened(0.35 + 0.1 * k).with_alpha(0.6 + 0.1 * k), 2.6, true);
    }
    // Varies between 0.5 and 1. It scales the eye's height, the iris and the pupil's length
    // together, so the iris, at most 4.2 high against the lid's 6, stays within the eye as it
    // narrows.
    const double open = 0.75 + 0.25 * std::sin(2 * t);
    std::vector<Vec2> eye;
    for (int i = 0; i < 16; i++) {
        const double a = TAU * i / 16;
        eye.push_back(centre + Vec2(11 * std::cos(a), 6 * open * std::sin(a)));
    }
    c.draw_polygon(eye, EYE_WHITE, true);
    c.draw_circle(centre, 4.2 * open, IRIS, true, 1, true);
    c.draw_polygon(
        {centre + Vec2(0, -5.5 * open), centre + Vec2(1.8, 0), centre + Vec2(0, 5.5 * open), centre + Vec2(-1.8, 0)},
        PUPIL, true);
    draw_glow(c, centre, 24, colour.with_alpha(0.5));
}

void burning_ring(Canvas& c, Vec2 centre, double t) {
    const double f = 6 * t;
    for (int k = 0; k < 12; k++) {
        const double a = TAU * k / 12 + 0.4 * t;
        const Vec2 d = Vec2::from_angle(a), across{-d.y, d.x};
        // Flames start at 9.5, just inside the disc of radius 10 drawn after them, so their flat
        // roots are hidden.
        const Vec2 base = centre + d * 9.5;
        // The tip moves between 13 and 19 from the centre. The term 1.7 × k gives each flame
        // another phase, so the ring flickers instead of pulsing as one.
        const Vec2 tip = centre + d * (10 + 6 + 3 * std::sin(f + 1.7 * k));
        c.draw_polygon({base + across * 3, tip, base - across * 3}, Color{1.0, 0.45 + 0.25 * std::sin(f + k), 0.1},
                       true);
    }
    draw_glow(c, centre, 36, FIRE_GLOW);
    c.draw_circle(centre, 10, EMBER_DISC, true, 1, true);
    // Smaller than the disc beneath by 1.7, which leaves a glowing rim around the dark core.
    c.draw_circle(centre, 8.3, EMBER_CORE, true, 1, true);
    // Opacity swings between 0.2 and 1, so the cracks dim but do not vanish.
    const Color crack{1.0, 0.55, 0.15, 0.6 + 0.4 * std::sin(3 * t)};
    c.draw_polyline({centre + Vec2(-5, -5), centre + Vec2(-1, -1), centre + Vec2(-3, 2), centre + Vec2(2, 6)}, crack,
                    1.4, true);
    c.draw_polyline({centre + Vec2(-1, -1), centre + Vec2(4, -3), centre + Vec2(6, -6)}, crack, 1.2, true);
}

} // namespace

// ---- seal -----------------------------------------------------------------------------------------------------

Seal::Seal() {
    name = "Seal";
    // Empty boxes for these button states leave the look to draw(); otherwise the button's own
    // background could show around the shield.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        set_style_override(look, StyleBox::empty());
    custom_minimum_size = {0, MIN_HEIGHT};
    size_flags_h = SIZE_EXPAND_FILL;
    focus_mode = FocusMode::None;
    filter = TextureFilter::LinearMipmap;
}

// Five corners clockwise from the top left, with the point at the bottom centre. Five units stay
// free on each side until the width reaches the SHIELD_W limit. An active shield differs only in
// its top edge, and draw computes the same top for the parts placed around it.
std::vector<Vec2> Seal::shield(double width, bool is_active) {
    const double cx = width / 2;
    const double w = std::min(width - 10, SHIELD_W), h = SHIELD_H;
    const double top = is_active ? ACTIVE_TOP : TOP;
    return {{cx - w / 2, top},
            {cx + w / 2, top},
            {cx + w / 2, top + 0.55 * h},
            {cx, top + h},
            {cx - w / 2, top + 0.55 * h}};
}

int Seal::name_size(const std::string& text, double width) {
    const std::shared_ptr<Font> font = Art::bold_font();
    int size = NAME_SIZE;
    // Shrinks one step at a time until the name fits with 6 units to spare. At NAME_MIN_SIZE it
    // stops even if the text is still too wide, and without a font it returns NAME_SIZE
    // unmeasured.
    while (font && size > NAME_MIN_SIZE && font->string_width(text, size) > width - 6)
        size--;
    return size;
}

void Seal::update(double dt) {
    _time += dt;
    // On the kit's throttle, and not while scrolled away or hidden.
    if (animated() && UITheme::anim_due(*this))
        redraw();
}

void Seal::draw(Canvas& canvas) {
    const double W = size().x;
    if (W <= 0)
        return;
    const double cx = W / 2;
    // The tier is held to the known range before its colour is looked up.
    const Color col = Tiers::color(std::clamp(tier, 0, Tiers::COUNT - 1));
    const double top = active ? ACTIVE_TOP : TOP;
    const double h = SHIELD_H;
    const std::vector<Vec2> pts = shield(W, active);

    if (active) {
        // Turns the sine into 0..1, so the glow's opacity breathes between 0.35 and 0.55.
        const double p = 0.5 + 0.5 * std::sin(3 * _time);
        canvas.draw_texture_rect(Art::glow_texture(), {{cx - 60, top - 30}, {120, 120}},
                                 col.with_alpha(0.35 + 0.2 * p));
    }
    std::vector<Vec2> shadow;
    for (Vec2 p : pts)
        shadow.push_back(p + Vec2(2, 3));
    canvas.draw_polygon(shadow, Color{0, 0, 0, 0.5}, true);

    const Color base = active ? col.darkened(0.55) : IDLE_BODY;
    std::vector<Color> shades;
    // One colour per corner, in the order of pts, which the canvas blends between them: lightest
    // at the top edge, where the factor is 0, and darkest at the tip, where it is 1.
    for (Vec2 p : pts)
        shades.push_back(base.lightened(0.12).lerp(base.darkened(0.4), (p.y - top) / h));
    canvas.draw_polygon(pts, shades, {}, nullptr, true);
    if (active)
        canvas.draw_polyline(pts, col, 2.5, true, CLOSED);
    else
        canvas.draw_polyline(pts, FantasyButton::BRONZE.with_alpha(0.55), 1.5, true, CLOSED);

    _draw_emblem(canvas, {cx, top + 0.42 * h}, active ? col : col.darkened(0.25));

    const std::string text = Tiers::name_of(tier);
    const int px = name_size(text, W);
    const std::shared_ptr<Font> font = Art::bold_font();
    const double text_w = font ? font->string_width(text, px) : 0;
    const double y = top + h + 4;
    // The ribbon follows the name with 18 units of padding but stays 2 units narrower than the
    // seal, so neighbouring ribbons do not touch.
    const double bw = std::min(W - 2, text_w + 18);
    // The third and sixth points are drawn in by 6 units halfway down, cutting the swallowtail
    // notches at both ends.
    const std::vector<Vec2> ribbon = {{cx - bw / 2, y},
                                      {cx + bw / 2, y},
                                      {cx + bw / 2 - 6, y + 11},
                                      {cx + bw / 2, y + RIBBON_H},
                                      {cx - bw / 2, y + RIBBON_H},
                                      {cx - bw / 2 + 6, y + 11}};
    canvas.draw_polygon(ribbon, active ? col.darkened(0.6) : IDLE_RIBBON, true);
    canvas.draw_polyline(ribbon, active ? col : FantasyButton::BRONZE.with_alpha(0.45), 1.2, true, CLOSED);
    // Centred on cx even when it is wider than the ribbon.
    canvas.draw_string(font.get(), {cx - text_w / 2, y + 16}, text, px, active ? UITheme::WHITE : UITheme::TEXT_DIM);
}

void Seal::_draw_emblem(Canvas& canvas, Vec2 c, const Color& colour) const {
    // Negative tiers share the swords, and anything from 3 up gets the burning ring.
    switch (std::max(tier, 0)) {
    case 0:
        swords(canvas, c);
        return;
    case 1:
        skull(canvas, c, colour);
        return;
    case 2:
        vortex(canvas, c, colour, _time);
        return;
    default:
        burning_ring(canvas, c, _time);
        return;
    }
}

// ---- selector -------------------------------------------------------------------------------------------------

TierSelector::TierSelector() {
    name = "TierSelector";
    set_separation(4);
}

std::unique_ptr<TierSelector> TierSelector::make(int tier) {
    auto s = std::make_unique<TierSelector>();
    // Must be set before the selector enters the tree, because on_enter reads it to mark the
    // active seal.
    s->selected = tier;
    return s;
}

void TierSelector::on_enter() {
    // Entering the tree again keeps the existing row; building another would double the seals and
    // their connections.
    if (_row)
        return;
    _row = add<HBoxContainer>();
    _row->set_separation(8);
    for (int t = 0; t < Tiers::COUNT; t++) {
        auto* seal = _row->add<Seal>();
        seal->tier = t;
        seal->active = t == selected;
        // t is captured by value, since the loop variable is gone by the time a seal is pressed.
        seal->pressed.connect(this, [this, t] { _pick(t); });
        _seals.push_back(seal);
    }
}

// Pressing the tier already selected does nothing: no click sound and no signal. Otherwise the
// selection and the seals' flags change together here, and setting selected alone after the row is
// built would leave the old seal lit.
void TierSelector::_pick(int tier) {
    if (tier == selected)
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("click");
    selected = tier;
    for (Seal* s : _seals) {
        s->active = s->tier == tier;
        s->redraw();
    }
    // Emitted last, so that a listener reading the selector already finds the new tier and
    // matching seals.
    tier_changed.emit(tier);
}
