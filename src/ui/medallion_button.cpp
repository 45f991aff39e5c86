/*
 * Draws a round bronze button with an icon, an optional name ribbon and an optional badge. The
 * work is split over two layers: draw paints the medallion and ribbon, repainted here only while
 * the press shade changes, and an overlay child paints the moving icon and badge at the animation
 * rate. Both layers derive the same centre from the width and radius. Icons come from a picture if
 * there is one, else from a table of small drawing functions that share a Pen and animate by its
 * time.
 */
#include "ui/medallion_button.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "services/sfx.h"
#include "ui/fantasy_button.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color GOLD{1.0, 0.82, 0.45};
constexpr Color DARK_GOLD{0.6, 0.4, 0.15};
constexpr Color STEEL{0.78, 0.8, 0.86};

// One icon's drawing context: points and sizes are given in units of s / 30, relative to the centre, y down.
struct Pen {
    Canvas& c;
    Vec2 o;
    double u;
    Color colour;
    double t;

    Vec2 at(double x, double y) const { return o + Vec2(x, y) * u; }
    Vec2 at(Vec2 p) const { return o + p * u; }
    // The arguments go in pairs, both x bounds before both y bounds, and not corner by corner;
    // glow takes them in the same order.
    void rect(double x1, double x2, double y1, double y2, const Color& col) const {
        c.draw_polygon({at(x1, y1), at(x2, y1), at(x2, y2), at(x1, y2)}, col, true);
    }
    void poly(std::initializer_list<Vec2> pts, const Color& col) const {
        std::vector<Vec2> out;
        for (Vec2 p : pts)
            out.push_back(at(p));
        c.draw_polygon(out, col, true);
    }
    void disc(double x, double y, double r, const Color& col) const {
        c.draw_circle(at(x, y), r * u, col, true, 1, true);
    }
    void line(Vec2 a, Vec2 b, const Color& col, double w) const { c.draw_line(at(a), at(b), col, w * u, true); }
    void glow(double x1, double x2, double y1, double y2, const Color& col) const {
        c.draw_texture_rect(Art::glow_texture(), {at(x1, y1), Vec2(x2 - x1, y2 - y1) * u}, col);
    }
    // Both ends are included, so 16 points make 15 steps; fewer than two points would leave no
    // step to divide by.
    void arc(Vec2 centre, double r, double from, double to, int points, const Color& col, double w) const {
        std::vector<Vec2> pts;
        for (int i = 0; i < points; i++) {
            double a = from + (to - from) * i / (points - 1);
            pts.push_back(at(centre + Vec2::from_angle(a) * r));
        }
        c.draw_polyline(pts, col, w * u, true);
    }
};

void sanctum(const Pen& p) {
    // Swings between 0.8 and 1.2, which moves the flame's tip between y -18.4 and -21.6 while its
    // foot stays at -12.
    const double f = 1 + 0.2 * std::sin(7 * p.t);
    p.poly({{-26, -8}, {0, -24}, {26, -8}}, GOLD);
    p.poly({{-18, -10}, {0, -20}, {18, -10}}, DARK_GOLD);
    p.rect(-24, 24, -8, -4, GOLD);
    const double xs[] = {-18, -6, 6, 18};
    for (int k = 0; k < 4; k++)
        p.rect(xs[k] - 3, xs[k] + 3, -4, 16, GOLD.darkened(0.08 * k));
    p.rect(-26, 26, 16, 20, GOLD);
    p.rect(-29, 29, 20, 24, DARK_GOLD);
    p.poly({{-3, -12}, {0, -12 - 8 * f}, {3, -12}}, {1.0, 0.55, 0.2});
}

void challenges(const Pen& p) {
    // Each pass builds one sword along d, tilted 0.62 radians to its side, with n across the
    // blade. Both run through the centre, and the skull drawn afterwards covers part of the
    // crossing.
    for (int side : {-1, 1}) {
        const Vec2 d = Vec2::from_angle(-PI / 2 + 0.62 * side);
        const Vec2 n{-d.y, d.x};
        const Vec2 base = d * -20, tip = d * 26;
        p.poly({base + n * 3.2, tip, base - n * 3.2}, STEEL);
        p.line(base + d * 2, tip - d * 4, {1, 1, 1, 0.5}, 1);
        p.line(base + n * 8, base - n * 8, GOLD, 3.5);
        p.line(base, base - d * 9, {0.45, 0.25, 0.12}, 3.5);
        p.disc((base - d * 10).x, (base - d * 10).y, 2.6, GOLD);
    }
    const Color bone{0.92, 0.88, 0.8};
    p.disc(0, 10, 8, bone);
    p.rect(-5, 5, 14, 20, bone);
    // The sine is above -0.6 for about 70 % of each 2.1-second cycle, so the eyes are red for most
    // of it and go black briefly.
    const Color eye = std::sin(3 * p.t) > -0.6 ? Color{0.6, 0.1, 0.15} : Color{0, 0, 0};
    p.disc(-3.2, 9, 2.2, eye);
    p.disc(3.2, 9, 2.2, eye);
}

void collection(const Pen& p) {
    p.poly({{-30, -12}, {30, -12}, {30, 18}, {0, 22}, {-30, 18}}, {0.45, 0.12, 0.1});
    p.poly({{-27, -14}, {-2, -10}, {-2, 18}, {-27, 14}}, {0.95, 0.88, 0.7});
    p.poly({{2, -10}, {27, -14}, {27, 14}, {2, 18}}, {0.9, 0.82, 0.62});
    const Color ink{0.35, 0.25, 0.2, 0.7};
    // The lines drop 1.2 units towards the spine to follow the slant of the pages.
    for (double y : {-6.0, 0.0, 6.0, 12.0}) {
        p.line({-23, y}, {-6, y + 1.2}, ink, 1.2);
        p.line({6, y + 1.2}, {23, y}, ink, 1.2);
    }
    p.poly({{12, -11}, {17, -12}, {17, 6}, {14.5, 3}, {12, 6}}, {0.8, 0.15, 0.2});
    // The alpha stays between 0.05 and 0.35 of full, so the glow never hides the pages.
    p.glow(-20, 20, -24, 6, p.colour.with_alpha(0.5 * (0.4 + 0.3 * std::sin(2.5 * p.t))));
}

void heroes(const Pen& p) {
    // Only the plume's two outer points take the sway; its foot stays fixed to the helmet.
    const double sw = 2 * std::sin(2 * p.t);
    p.poly({{-2, -20}, {8 + sw, -32}, {18 + sw, -26}, {4, -18}}, {0.85, 0.12, 0.15});
    p.disc(0, -4, 17, STEEL);
    p.rect(-17, 17, -4, 18, STEEL);
    p.poly({{-17, 18}, {17, 18}, {12, 24}, {-12, 24}}, STEEL.darkened(0.2));
    const Color dark{0.05, 0.05, 0.08};
    p.rect(-13, 13, -2, 2, dark);
    p.rect(-1.5, 1.5, 2, 16, dark);
    for (double x : {-8.0, 0.0, 8.0})
        p.disc(x, 10, 1.2, dark);
    // With y pointing down, angles from π to 2π pass over the top, so this trims the crown of the
    // helmet.
    p.arc({0, -4}, 17, 1.05 * PI, 1.95 * PI, 16, GOLD, 2.5);
    p.line({0, -21}, {0, -4}, GOLD, 2);
    p.glow(-14, 14, -8, 8, p.colour.with_alpha(0.3 * (0.5 + 0.5 * std::sin(3 * p.t))));
}

void gift(const Pen& p) {
    // Moves the lid, the bow and the ribbon's upper end together, while the box stays still. At
    // the highest point, b = -1.5, the lid's lower edge is at -3.5 and still overlaps the box top
    // at -4, so no gap opens.
    const double b = 1.5 * std::sin(3 * p.t);
    p.glow(-34, 34, -34, 34, p.colour.with_alpha(0.3));
    p.rect(-20, 20, -4, 22, {0.7, 0.08, 0.12});
    p.rect(-23, 23, -12 + b, -2 + b, {0.85, 0.12, 0.16});
    p.rect(-3.5, 3.5, -12 + b, 22, GOLD);
    for (int side : {-1, 1})
        p.poly({{0, -12 + b}, {14.0 * side, -24 + b}, {16.0 * side, -14 + b}}, GOLD);
    p.disc(0, -13 + b, 3, GOLD.lightened(0.2));
}

void shop(const Pen& p) {
    // Both discs of the coin use this offset and must keep doing so to bob as one; the sack stands
    // still.
    const double b = 2 * std::sin(3 * p.t);
    p.glow(-34, 34, -34, 34, p.colour.with_alpha(0.3));
    p.disc(0, 6, 19, {0.45, 0.24, 0.12});
    p.disc(-4, 2, 12, {0.58, 0.33, 0.17});
    p.poly({{-9, -12}, {9, -12}, {15, -22}, {-15, -22}}, {0.5, 0.28, 0.14});
    p.rect(-11, 11, -14, -10, GOLD);
    p.disc(14, -24 + b, 6, GOLD);
    p.disc(14, -24 + b, 3.5, DARK_GOLD);
    p.disc(0, 8, 5, GOLD.lightened(0.1));
}

void scroll(const Pen& p) {
    const double pulse = 0.5 + 0.5 * std::sin(2.5 * p.t);
    p.rect(-18, 18, -20, 20, {0.93, 0.85, 0.66});
    for (double y : {-20.0, 20.0}) {
        p.rect(-23, 23, y - 4, y + 4, {0.75, 0.6, 0.38});
        p.disc(-23, y, 4, {0.6, 0.45, 0.25});
        p.disc(23, y, 4, {0.6, 0.45, 0.25});
    }
    for (double y : {-10.0, -4.0, 2.0, 8.0})
        p.line({-12, y}, {12, y}, {0.45, 0.3, 0.2, 0.7}, 1.2);
    p.disc(8, 12, 6, {0.7, 0.05, 0.1});
    p.disc(8, 12, 3, Color{1.0, 0.3, 0.3}.with_alpha(0.5 + 0.5 * pulse));
}

void gear(const Pen& p) {
    // At 0.3 radians a second a full turn takes about 21 seconds.
    const double rho = 0.3 * p.t;
    std::vector<Vec2> pts;
    // Sixteen directions alternate between radius 26 and 19, and each adds two points 0.24 radians
    // apart, which makes eight flat-ended teeth. The directions are 0.39 apart, so the points stay
    // in angular order and the outline does not cross itself.
    for (int k = 0; k < 16; k++) {
        const double a = rho + TAU * k / 16;
        const double r = k % 2 == 0 ? 26 : 19;
        pts.push_back(p.at(Vec2::from_angle(a - 0.12) * r));
        pts.push_back(p.at(Vec2::from_angle(a + 0.12) * r));
    }
    // The points have already been through at, so they go straight to the canvas; Pen::poly would
    // transform them a second time.
    p.c.draw_polygon(pts, Color{0.75, 0.6, 0.38}, true);
    p.disc(0, 0, 13, {0.5, 0.36, 0.18});
    p.disc(0, 0, 7, {0.08, 0.06, 0.08});
}

// Ties an icon's name to its drawing function. A new drawn icon needs a row in ICONS, or neither
// has_icon nor draw_icon will find it.
struct IconRow {
    std::string_view kind;
    void (*draw)(const Pen&);
};

constexpr IconRow ICONS[] = {{"sanctum", sanctum},
                             {"challenges", challenges},
                             {"collection", collection},
                             {"heroes", heroes},
                             {"gift", gift},
                             {"shop", shop},
                             {"scroll", scroll},
                             {"gear", gear}};

// Sizes are in pixels and do not follow the button's radius; the two larger discs pulse by 15 %
// either way.
void draw_badge(Canvas& canvas, Vec2 c, double time) {
    const double p = 1 + 0.15 * std::sin(5 * time);
    canvas.draw_circle(c, 9 * p, {0.1, 0, 0, 0.7}, true, 1, true);
    canvas.draw_circle(c, 7 * p, {1, 0.22, 0.18}, true, 1, true);
    canvas.draw_circle(c + Vec2(-2, -2), 2.2, {1, 1, 1, 0.7}, true, 1, true);
}

} // namespace

std::unique_ptr<MedallionButton> MedallionButton::make(std::string kind, std::string label, const Color& colour,
                                                       double r) {
    auto m = std::make_unique<MedallionButton>();
    m->icon_kind = std::move(kind);
    m->label_text = std::move(label);
    m->accent = colour;
    m->radius = r;
    // The disc ends at 2r + 4 and the ribbon spans 2r + 6 to 2r + 34, so 40 holds both; without a
    // label, 8 leaves 4 above and below the disc. A radius of 50 asks for 130 × 140 with a label.
    m->custom_minimum_size = {2.6 * r, 2 * r + (m->label_text.empty() ? 8 : 40)};
    m->size_flags_h = SIZE_EXPAND_FILL;
    MedallionButton* raw = m.get();
    // The click sounds as the button goes down, before any release, and is skipped when there is
    // no sound service.
    m->button_down.connect(raw, [] {
        if (Sfx* sfx = Sfx::get())
            sfx->play("click");
    });
    return m;
}

MedallionButton::MedallionButton() {
    name = "MedallionButton";
    focus_mode = FocusMode::None;
    for (const char* box : {"normal", "hover", "pressed", "disabled", "focus"})
        set_style_override(box, StyleBox::empty());
}

// Looks only at the drawn icons, so a kind that exists just as a picture gives false here.
bool MedallionButton::has_icon(std::string_view kind) {
    return std::any_of(std::begin(ICONS), std::end(ICONS), [&](const IconRow& r) { return r.kind == kind; });
}

void MedallionButton::draw_icon(Canvas& canvas, std::string_view kind, Vec2 c, double s, const Color& colour, double t,
                                Visual* target) {
    std::string key = "menu_";
    key.append(kind);
    // A picture takes precedence over the drawing and ignores both colour and time. The filter is
    // changed on target only in this case, and target may be null. A kind with neither picture nor
    // row draws nothing.
    if (std::shared_ptr<Texture> art = ItemPreview::art(key)) {
        if (target)
            target->filter = TextureFilter::LinearMipmap;
        const double side = 2.2 * s;
        canvas.draw_texture_rect(art, {c - Vec2(side, side) * 0.5, {side, side}});
        return;
    }
    for (const IconRow& row : ICONS) {
        if (row.kind == kind) {
            row.draw(Pen{canvas, c, s / 30, colour, t});
            return;
        }
    }
}

Control* MedallionButton::overlay() const {
    return _overlay.get();
}

void MedallionButton::on_enter() {
    // Entering again must not stack a second overlay on the first.
    if (_overlay.get())
        return;
    auto* o = add<Control>("Overlay");
    o->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The overlay covers the whole button, so it has to let the pointer through for presses to
    // arrive.
    o->mouse_filter = MouseFilter::Ignore;
    o->on_draw = [this](Canvas& c) { _draw_overlay(c); };
    _overlay = o;
}

void MedallionButton::update(double dt) {
    _time += dt;
    const ButtonDrawMode mode = draw_mode();
    const double target = mode == ButtonDrawMode::Pressed || mode == ButtonDrawMode::HoverPressed ? 1.0 : 0.0;
    if (_press != target) {
        // Moves 10 per second, so a full press or release takes 0.1 seconds. The min and max land
        // exactly on the target, which is what lets the comparison above turn false and the
        // repainting stop.
        _press = target > _press ? std::min(target, _press + 10 * dt) : std::max(target, _press - 10 * dt);
        redraw();
    }
    if (Control* o = overlay(); o && UITheme::anim_due(*this))
        o->redraw();
}

void MedallionButton::draw(Canvas& canvas) {
    Visual::draw(canvas);
    const double w = size().x;
    const double r = radius;
    const Vec2 c{w / 2, r + 4};
    const double press = _press;

    // The glow is wider than the disc, 1.7 radii to each side, and its alpha climbs from 0.16 to
    // 0.36 as the button is pressed.
    const double g = 3.4 * r;
    canvas.draw_texture_rect(Art::glow_texture(), {c - Vec2(g, g) * 0.5, {g, g}},
                             accent.with_alpha(0.16 + 0.2 * press));
    canvas.draw_circle(c + Vec2(2, 4), r, {0, 0, 0, 0.5}, true, 1, true);
    canvas.draw_circle(c, r, FantasyButton::BRONZE_DARK, true, 1, true);
    const Color stud = FantasyButton::BRONZE.darkened(0.15);
    // The studs reach from r - 4.7 to r - 0.3, so the next disc, of radius r - 5, leaves them
    // whole.
    for (int k = 0; k < 24; k++)
        canvas.draw_circle(c + Vec2::from_angle(TAU * k / 24) * (r - 2.5), 2.2, stud, true, 1, true);
    canvas.draw_circle(c, r - 5, FantasyButton::BRONZE, true, 1, true);
    canvas.draw_circle(c, r - 7.5, {0.08, 0.06, 0.08}, true, 1, true);
    const Color deep = accent.darkened(0.55);
    // Eight shrinking discs stand in for a gradient. The first has radius r - 8 and sits 0.12r
    // above the centre; later ones move towards the centre and the accent. Order matters, since a
    // larger disc drawn later would cover the smaller ones, and the forced alpha keeps a
    // translucent accent from showing the layers beneath.
    for (int k = 0; k < 8; k++) {
        const double t = k / 8.0;
        const Color shade = Color{0.2, 0.17, 0.2}.lerp(deep, 0.6 * t).lightened(0.1 * press);
        canvas.draw_circle(c + Vec2(0, -0.12 * r * (1 - t)), (r - 8) * (1 - 0.85 * t), shade.with_alpha(1), true, 1,
                           true);
    }
    std::vector<Vec2> arc;
    for (int i = 0; i < 20; i++) {
        const double a = 1.1 * PI + 0.8 * PI * i / 19;
        arc.push_back(c + Vec2::from_angle(a) * (r - 8.5));
    }
    canvas.draw_polyline(arc, {1, 0.95, 0.85, 0.25}, 1.5, true);

    if (label_text.empty())
        return;
    std::shared_ptr<Font> font = Art::bold_font();
    if (!font)
        return;
    const int px = 17;
    const double tw = font->string_width(label_text, px);
    // The ribbon allows 15 pixels beside the text on either side but stays within the button. At
    // width 130 a 140-pixel label gets a ribbon of 126, and the text is cut with an ellipsis to
    // fit 106.
    const double bw = std::min(w - 4, tw + 30);
    const double y = c.y + r + 2;
    const double l = c.x - bw / 2, rr = c.x + bw / 2;
    std::vector<Vec2> band{{l, y}, {rr, y}, {rr - 8, y + 14}, {rr, y + 28}, {l, y + 28}, {l + 8, y + 14}};
    canvas.draw_polygon(band, Color{0.22, 0.05, 0.07}, true);
    canvas.draw_polyline(band, FantasyButton::BRONZE, 1.5, true,
                         LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
    TextOptions o;
    o.max_width = std::max(0.0, bw - 20);
    o.ellipsis = true;
    o.max_lines = 1;
    TextLayout layout(font.get(), label_text, px, o);
    // tw is the width of the uncut label, so it is capped to the room left before centring;
    // otherwise a shortened label would start too far left.
    const double shown = std::min(tw, bw - 20);
    const Vec2 top{c.x - shown / 2, y + 20 - layout.ascent()};
    // The dark pass goes first so that the parchment letters end up on top of it.
    canvas.draw_text(layout, top, {0.05, 0.01, 0.02}, 5);
    canvas.draw_text(layout, top, FantasyButton::PARCHMENT);
}

void MedallionButton::_draw_overlay(Canvas& canvas) {
    // Must match the centre used in draw, or the icon slips off the medallion.
    const Vec2 c{size().x / 2, radius + 4};
    draw_icon(canvas, icon_kind, c, 0.58 * radius, accent, _time, overlay());
    // An offset of 0.72 radii both right and up is about 1.02 radii from the centre, which puts
    // the badge on the rim.
    if (badge)
        draw_badge(canvas, c + Vec2(0.72 * radius, -0.72 * radius), _time);
}
