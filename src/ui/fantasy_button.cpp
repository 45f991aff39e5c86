/*
 * Draws a complete button look in two layers: a plate with its label, and an optional overlay with
 * icon and badge. Setters store a value and request redraws of the layers it affects. The plate's
 * drawing also works out where the label goes and stores it, and the overlay places its icon from
 * those numbers, so a plate redraw always asks for an overlay redraw too. Each frame advances the
 * hover ramp, which repaints both layers while it moves; once it rests, only an overlay with
 * moving content is redrawn, at a throttled rate.
 */
#include "ui/fantasy_button.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "services/sfx.h"
#include "ui/item_preview.h"
#include "ui/medallion_button.h"
#include "ui/ui_theme.h"

namespace {

struct KindPalette {
    FantasyButton::Kind kind;
    FantasyButton::Palette palette;
};

// TINT has no entry because palette() computes it. NORMAL must stay first, since the lookup falls
// back to entry 0.
constexpr KindPalette PALETTES[] = {
    {FantasyButton::Kind::NORMAL, {{0.2, 0.18, 0.2}, {0.07, 0.06, 0.08}, {0.9, 0.7, 0.4}}},
    {FantasyButton::Kind::PRIMARY, {{0.5, 0.07, 0.08}, {0.17, 0.02, 0.03}, {1.0, 0.35, 0.2}}},
    {FantasyButton::Kind::GOOD, {{0.14, 0.3, 0.16}, {0.04, 0.11, 0.06}, {0.5, 1.0, 0.6}}},
    {FantasyButton::Kind::DANGER, {{0.42, 0.08, 0.24}, {0.13, 0.02, 0.08}, {1.0, 0.35, 0.6}}},
    {FantasyButton::Kind::EMBER, {{0.42, 0.24, 0.07}, {0.13, 0.06, 0.02}, {1.0, 0.68, 0.28}}},
};

constexpr Color DISABLED_TOP{0.12, 0.11, 0.12};
constexpr Color DISABLED_BOTTOM{0.05, 0.05, 0.06};
constexpr Color DISABLED_BORDER{0.35, 0.3, 0.27};
constexpr Color DISABLED_TEXT{0.55, 0.5, 0.45};
constexpr Color TEXT_OUTLINE{0.06, 0.02, 0.02};

// Hue, saturation and value of the standard model, hue 0..1.
void to_hsv(const Color& c, double& h, double& s, double& v) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const double d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    h = 0;
    if (d > 0) {
        // The strongest channel picks the third of the colour wheel, and the other two give the
        // offset within it. Red slightly toward blue comes out negative and is wrapped: (1, 0,
        // 0.5) gives -0.5 / 6, then about 0.917. Greys skip this and keep hue 0.
        if (mx == c.r)
            h = (c.g - c.b) / d;
        else if (mx == c.g)
            h = 2 + (c.b - c.r) / d;
        else
            h = 4 + (c.r - c.g) / d;
        h /= 6;
        if (h < 0)
            h += 1;
    }
}

Color from_hsv(double h, double s, double v) {
    h = (h - std::floor(h)) * 6;
    // The remainder matters when a tiny negative hue rounds up to a full turn: that gives 6, which
    // must fold back to sector 0. For hue 0.917, saturation 1 and value 1 the sector is 5 and f is
    // 0.5, returning (1, 0, 0.5).
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

std::vector<Vec2> diamond(Vec2 c, double half) {
    return {c + Vec2(0, -half), c + Vec2(half, 0), c + Vec2(0, half), c + Vec2(-half, 0)};
}

// Closes the outline back to its first point, so the point lists passed with it do not repeat that
// point.
const LineStyle CLOSED(LineJoint::Sharp, LineCap::None, LineCap::None, true);

} // namespace

std::unique_ptr<FantasyButton> FantasyButton::make(std::string text, double height, Kind kind, bool gothic,
                                                   int font_size) {
    auto b = std::make_unique<FantasyButton>();
    b->text = std::move(text);
    b->_kind = kind;
    // Width 0 together with the expand flag leaves the width to the layout; a long text shrinks
    // instead of widening the button.
    b->custom_minimum_size = {0, height};
    b->size_flags_h = SIZE_EXPAND_FILL;
    b->set_font_override("font", gothic ? Art::title_font() : Art::bold_font());
    b->set_font_size_override("font_size", font_size);
    FantasyButton* raw = b.get();
    b->button_down.connect(raw, [] {
        // Looked up at each press, so a button made before the sound player exists still clicks
        // later, and without one the press is silent.
        if (Sfx* sfx = Sfx::get())
            sfx->play("click");
    });
    return b;
}

FantasyButton::FantasyButton() {
    name = "FantasyButton";
    focus_mode = FocusMode::None;
    // The toolkit draws nothing of its own: every look is drawn here.
    for (const char* box : {"normal", "hover", "pressed", "disabled", "focus"})
        set_style_override(box, StyleBox::empty());
    for (const char* colour : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color",
                               "font_focus_color", "font_disabled_color", "font_outline_color"})
        set_color_override(colour, {0, 0, 0, 0});
}

// ---- fields ---------------------------------------------------------------------------------------------------

void FantasyButton::set_kind(Kind kind) {
    if (kind == _kind)
        return;
    _kind = kind;
    _plate_changed();
}

void FantasyButton::set_tint_color(const Color& tint) {
    if (tint == _tint)
        return;
    _tint = tint;
    _plate_changed();
}

void FantasyButton::set_badge(bool on) {
    _badge = on;
    if (on)
        _ensure_overlay();
    // Switching the badge off keeps the overlay and redraws it to clear the mark. The plate does
    // not depend on the badge and is left alone.
    if (Control* o = overlay())
        o->redraw();
}

void FantasyButton::set_icon_kind(std::string kind) {
    _icon_kind = std::move(kind);
    if (!_icon_kind.empty())
        _ensure_overlay();
    // The label moves aside for the icon: the plate and the overlay both change.
    _plate_changed();
}

void FantasyButton::set_chamfered(bool on) {
    if (on == _chamfered)
        return;
    _chamfered = on;
    _plate_changed();
}

void FantasyButton::_plate_changed() {
    redraw();
    if (Control* o = overlay())
        o->redraw();
}

Control* FantasyButton::overlay() const {
    return _overlay.get();
}

// Built on first need, so a button with neither icon nor badge carries no extra node. Later calls
// keep the existing one.
void FantasyButton::_ensure_overlay() {
    if (_overlay.get())
        return;
    auto* o = add<Control>("Overlay");
    o->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The overlay covers the whole button, so it must let the pointer through or it would take the
    // presses.
    o->mouse_filter = MouseFilter::Ignore;
    o->filter = TextureFilter::LinearMipmap;
    o->on_draw = [this](Canvas& c) { _draw_overlay(c); };
    _overlay = o;
}

// ---- geometry -------------------------------------------------------------------------------------------------

FantasyButton::Palette FantasyButton::palette(Kind kind, const Color& tint) {
    if (kind == Kind::TINT) {
        double h = 0, s = 0, v = 0;
        to_hsv(tint, h, s, v);
        // Keeps the hue, softens the saturation to three quarters and forces full brightness, so
        // even a dark tint glows: (0.2, 0, 0) becomes (1, 0.25, 0.25). Only 22% of that goes into
        // the top colour and 6% into the bottom one, which keeps the plate dark behind the text.
        const Color t = from_hsv(h, s * 0.75, 1);
        return {Color{0.16, 0.12, 0.12}.lerp(t, 0.22), Color{0.05, 0.035, 0.04}.lerp(t, 0.06), t.lightened(0.2)};
    }
    for (const KindPalette& p : PALETTES)
        if (p.kind == kind)
            return p.palette;
    return PALETTES[0].palette;
}

std::vector<Vec2> FantasyButton::octagon(double x0, double y0, double x1, double y1, double c) {
    if (c <= 0.5)
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c},
            {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
}

double FantasyButton::cut() const {
    // A height of 50 gives 15, while 80 would give 24 and is held at 20.
    return _chamfered ? std::min(0.3 * size().y, 20.0) : 0.0;
}

double FantasyButton::text_room() const {
    const double w = size().x;
    if (!_icon_kind.empty())
        return w - 28 - (0.55 * size().y + 10);
    // The 200 px limit and the icon test repeat the condition for the side diamonds in draw();
    // change them together, or the label will run into the diamonds. A 300 px button leaves 188
    // for its text; with an icon and a height of 80 it leaves 218.
    return w > 200 ? w - 112 : w - 28;
}

int FantasyButton::fitted_font_size() const {
    const Font* font = get_font();
    int px = get_font_size();
    if (!font || text.empty())
        return px;
    const double room = text_room();
    // The loop stops at the minimum even if the text is still too wide. A button whose own size is
    // already at or below the minimum is not changed.
    while (px > MIN_FONT_SIZE && font->string_width(text, px) > room)
        px--;
    return px;
}

bool FantasyButton::_down() const {
    const ButtonDrawMode m = draw_mode();
    return m == ButtonDrawMode::Pressed || m == ButtonDrawMode::HoverPressed;
}

FantasyButton::Palette FantasyButton::current_palette() const {
    // Only NORMAL changes its colours when toggled on; other kinds keep theirs and show the state
    // through the hover ramp.
    const bool lit_toggle = toggle_mode && is_toggled() && _kind == Kind::NORMAL;
    return palette(lit_toggle ? Kind::PRIMARY : _kind, _tint);
}

// ---- frame ----------------------------------------------------------------------------------------------------

void FantasyButton::update(double dt) {
    _time += dt;
    const bool toggled_on = toggle_mode && is_toggled();
    const double target = (is_hovered() || is_held() || toggled_on || hover_look) ? 1.0 : 0.0;
    if (_hover != target) {
        // Clamping to the target lets the ramp land on it exactly, which the comparison above
        // needs to come to rest. At 60 frames per second a step is 0.1, so a full change takes
        // about ten frames.
        _hover = target > _hover ? std::min(target, _hover + 6 * dt) : std::max(target, _hover - 6 * dt);
        if (UITheme::on_screen(*this))
            _plate_changed();
    } else if (overlay() && _overlay_moves() && UITheme::anim_due(*this)) {
        // Reached only while the ramp rests, because a moving ramp already redraws the overlay
        // through _plate_changed.
        overlay()->redraw();
    }
}

void FantasyButton::draw(Canvas& canvas) {
    // Named explicitly to go past any drawing Button has of its own.
    Visual::draw(canvas);
    if (Control* o = overlay())
        o->redraw();
    const double w = size().x, h = size().y;
    // Also guards the gradient below, which divides by h.
    if (w <= 0 || h <= 0)
        return;
    const double ch = cut();
    const bool off = disabled;
    const bool down = _down();
    const bool toggled_on = toggle_mode && is_toggled();

    Palette pal = current_palette();
    Color top = pal.top, bottom = pal.bottom;
    // Disabled wins over pressed, and a pressed plate has a fixed lightening that ignores the
    // hover ramp.
    if (off) {
        top = top.lerp(DISABLED_TOP, 0.7);
        bottom = bottom.lerp(DISABLED_BOTTOM, 0.7);
    } else if (down) {
        top = top.lightened(0.12);
    } else {
        top = top.lightened(0.08 * _hover);
    }

    // Shadow, then the face as a vertical gradient.
    canvas.draw_polygon(octagon(3, 5, w + 3, h + 5, ch), Color{0, 0, 0, 0.45}, true);
    std::vector<Vec2> face = octagon(0, 0, w, h, ch);
    std::vector<Color> shades;
    shades.reserve(face.size());
    for (const Vec2& p : face)
        shades.push_back(top.lerp(bottom, std::clamp(p.y / h, 0.0, 1.0)));
    canvas.draw_polygon(face, shades, {}, nullptr, true);
    for (double f : {0.22, 0.44, 0.66})
        canvas.draw_line({ch, f * h}, {w - ch, f * h}, {1, 1, 1, 0.025}, 2, true);

    // A plain NORMAL button has no glow; toggled on, it gets the one from PRIMARY, since pal was
    // chosen that way.
    if ((_kind != Kind::NORMAL || toggled_on) && !off)
        canvas.draw_texture_rect(Art::glow_texture(), {0.1 * w, -0.3 * h, 0.8 * w, 1.6 * h},
                                 pal.glow.with_alpha(0.24 + 0.1 * _hover));

    const Color border = off ? DISABLED_BORDER : BRONZE;
    // The wide dark stroke goes first, so the narrower bronze one on top leaves a dark rim of 1.75
    // px on either side.
    canvas.draw_polyline(face, BRONZE_DARK, 6, true, CLOSED);
    canvas.draw_polyline(face, border, 2.5, true, CLOSED);
    // The inner frame needs a smaller cut to run along the outer one; at 0 octagon() returns a
    // plain rectangle.
    const double inner_cut = std::max(ch - 5, 0.0);
    canvas.draw_polyline(octagon(7, 7, w - 7, h - 7, inner_cut), {0, 0, 0, 0.55}, 2, true, CLOSED);
    canvas.draw_polyline(octagon(8, 8, w - 8, h - 8, inner_cut), border.with_alpha(0.25), 1, true, CLOSED);
    canvas.draw_line({ch + 2, 3}, {w - ch - 2, 3}, Color{1, 0.9, 0.7, 0.25 + 0.2 * _hover}, 1.5, true);

    // Moves the rivets inward past the chamfer: a cut of 20 puts them 22 px from the sides, no cut
    // puts them at 10.
    const double m = std::max(0.9 * ch, 6.0);
    for (Vec2 r : {Vec2(m + 4, 11), Vec2(w - m - 4, 11), Vec2(m + 4, h - 11), Vec2(w - m - 4, h - 11)}) {
        canvas.draw_circle(r + Vec2(0.6, 0.8), 2.6, {0, 0, 0, 0.6}, true, 1, true);
        canvas.draw_circle(r, 2.4, border, true, 1, true);
        canvas.draw_circle(r + Vec2(-0.7, -0.7), 0.9, {1, 0.95, 0.8, 0.8}, true, 1, true);
    }

    if (w > 200 && _icon_kind.empty()) {
        const Color centre = _kind == Kind::NORMAL ? BRONZE_DARK : pal.glow.with_alpha(0.9);
        for (int side : {-1, 1}) {
            const Vec2 c{side < 0 ? 18.0 : w - 18, h / 2};
            canvas.draw_polygon(diamond(c, 6), border, true);
            canvas.draw_polygon(diamond(c, 2.7), centre, true);
            const double in = -side; // toward the middle
            canvas.draw_line(c + Vec2(8 * in, 0), c + Vec2(22 * in, 0), border.with_alpha(0.6), 1.5, true);
        }
    }

    // The label: one line, shrunk to fit, centred together with the icon's room.
    const Font* font = get_font();
    // Stored for the overlay, and the same amount text_room() sets aside.
    _icon_w = _icon_kind.empty() ? 0 : 0.55 * h + 10;
    if (!font || text.empty()) {
        _label_x = (w - _icon_w) / 2 + _icon_w;
        return;
    }
    const int px = fitted_font_size();
    const double tw = font->string_width(text, px);
    // Icon room and text are centred as one group. With w = 300, a text of 100 and h = 80 the room
    // is 54, so the text starts at 127 and the group spans 73 to 227.
    _label_x = (w - tw - _icon_w) / 2 + _icon_w;
    // The baseline that centres ascent plus descent: with h = 80, ascent 24 and descent 6 it is
    // 49, so the text covers 25 to 55. A pressed button moves it down 1 px.
    const double y = (h + font->ascent(px) - font->descent(px)) / 2 + (down ? 1 : 0);
    canvas.draw_string(font, {_label_x, y + 3}, text, px, {0, 0, 0, 0.6});
    canvas.draw_string_outline(font, {_label_x, y}, text, px, 8, TEXT_OUTLINE);
    canvas.draw_string(font, {_label_x, y}, text, px, off ? DISABLED_TEXT : PARCHMENT);
}

bool FantasyButton::_overlay_moves() const {
    if (_badge)
        return true;
    // An icon with a painted picture stands still; only the hand-drawn ones move with the time.
    if (_icon_kind.empty() || text.empty())
        return false;
    // Lets update() leave the overlay alone for pictures that would look the same each time.
    return MedallionButton::has_icon(_icon_kind) && !ItemPreview::art("menu_" + _icon_kind);
}

void FantasyButton::_draw_overlay(Canvas& canvas) {
    const double w = size().x, h = size().y;
    if (!_icon_kind.empty() && !text.empty())
        MedallionButton::draw_icon(canvas, _icon_kind, {_label_x - _icon_w / 2 - 2, h / 2}, 0.3 * h, _tint, _time,
                                   overlay());
    if (_badge) {
        const Vec2 c{w - 16, 12};
        // Swells and shrinks by 15% about every 1.26 s; both discs share the factor, so the dark
        // rim keeps its proportion.
        const double p = 1 + 0.15 * std::sin(5 * _time);
        canvas.draw_circle(c, 9 * p, {0.1, 0, 0, 0.7}, true, 1, true);
        canvas.draw_circle(c, 7 * p, {1, 0.22, 0.18}, true, 1, true);
        canvas.draw_circle(c + Vec2(-2, -2), 2.2, {1, 1, 1, 0.7}, true, 1, true);
    }
}
