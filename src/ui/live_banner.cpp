/*
 * Paints the banner card and keeps its countdown line current. The drawing helpers at the top hold
 * no state: they place everything from the size and time passed in, so the same time gives the
 * same picture. on_enter looks for a painted image and builds the three labels, _layout places
 * them, and update advances the clock that the scenes run on. draw then takes one of two paths:
 * the painted image with a shade, or a gradient, the scene that _scene picks by style, and a
 * border. The labels exist only after on_enter, so the code that touches them first tests their
 * handles.
 */
#include "ui/live_banner.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/enemies/enemy_art_halloween.h"
#include "art/towers/tower_art.h"
#include "engine/core/format.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "ui/fantasy_button.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui/medallion_button.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"
#include "ui/widget_art.h"

namespace {

constexpr Color TITLE_OUTLINE{0.05, 0.0, 0.02};
constexpr Color SOON{1.0, 0.55, 0.45};
constexpr int TITLE_SIZE = 44;
// The smallest size _layout shrinks a title to; a title still too long at 26 is cut with an
// ellipsis instead.
constexpr int TITLE_MIN = 26;

double frac(double x) {
    return WidgetArt::frac(x);
}

// The glow brush over a rectangle given by its top-left corner and size.
void glow_at(Canvas& c, Vec2 top_left, Vec2 size, const Color& col) {
    WidgetArt::glow(c, Rect2(top_left, size), col);
}

// The glow brush centred on p.
void glow_on(Canvas& c, Vec2 p, Vec2 size, const Color& col) {
    WidgetArt::glow(c, Rect2(p - size * 0.5, size), col);
}

// The halo is a square of side 4.4 r, so it reaches 2.2 r from the centre. Both darker spots lie
// wholly inside the disc: the larger reaches about 0.58 r from the centre.
void moon(Canvas& c, Vec2 p, double r, const Color& col) {
    glow_on(c, p, {4.4 * r, 4.4 * r}, col.with_alpha(0.35));
    c.draw_circle(p, r, col, true, 1, true);
    c.draw_circle(p + Vec2(-0.3 * r, -0.2 * r), 0.22 * r, col.darkened(0.15), true, 1, true);
    c.draw_circle(p + Vec2(0.25 * r, 0.3 * r), 0.15 * r, col.darkened(0.12), true, 1, true);
}

// Drips hanging from the top edge, each ending in a drop.
void drip(Canvas& c, double x, double width, double length, const Color& col, double drop, const Color& drop_col) {
    c.draw_rect(Rect2(x - width / 2, 0, width, length), col);
    c.draw_circle({x, length}, drop, drop_col, true, 1, true);
}

// Teeth 18 px wide along the bottom edge. Their heights depend on the index alone, so they hold
// still between frames: 18 px for k = 0, about 26.7 for k = 1 and 21.3 for k = 2. The last tooth
// may run past w, where the banner clips it.
void spikes(Canvas& c, double w, double h, const Color& col) {
    int k = 0;
    for (double x = 0; x < w; x += 18, k++) {
        const double tall = 18 + 14 * frac(0.618 * k);
        c.draw_polygon({{x, h}, {x + 9, h - tall}, {x + 18, h}}, col, true);
    }
}

// Sixteen sparks rise from the bottom edge to the top, shrinking from 2 px to nothing and fading
// as f goes from 0 to 1, which takes about 2.9 seconds. They keep to the right 60% of the width,
// away from where the title starts.
void embers(Canvas& c, double w, double h, double t, const Color& col) {
    for (int k = 0; k < 16; k++) {
        const double f = frac(0.35 * t + 0.11 * k);
        const double r = 2 * (1 - f);
        if (r <= 0)
            continue;
        c.draw_circle({w * (0.4 + 0.6 * frac(0.43 * k)), h - f * h}, r, col.with_alpha(1 - f), true, 1, true);
    }
}

void bats(Canvas& c, double w, double t) {
    constexpr Color BAT{0.06, 0.02, 0.08};
    for (int i = 0; i < 4; i++) {
        // The path is 60 px longer than the card and starts 30 px left of it. A wing reaches at
        // most 16.2 px from the body, so the jump from one end to the other happens out of sight.
        const double x = WidgetArt::wrap((30 + 9 * i) * t + 170 * i, w + 60) - 30;
        const double y = 24 + 14 * i + 6 * std::sin(3 * t + i);
        const double s = 6 + 3 * (i % 2);
        // The wing tips move between level with the body (flap = -1) and 1.2 s above it (flap =
        // 1).
        const double flap = std::sin(14 * t + 2 * i);
        for (double sign : {-1.0, 1.0})
            c.draw_polygon({{x, y},
                            {x + sign * 1.8 * s, y - s * (0.6 + 0.6 * flap)},
                            {x + sign * 1.1 * s, y + 0.2 * s},
                            {x + sign * 0.6 * s, y}},
                           BAT, true);
    }
}

void skull(Canvas& c, Vec2 p, double r, double t) {
    constexpr Color BONE{0.92, 0.88, 0.8};
    c.draw_circle(p, r, BONE, true, 1, true);
    c.draw_rect(Rect2(p.x - 0.55 * r, p.y + 0.5 * r, 1.1 * r, 0.6 * r), BONE);
    // The pupils pulse between alpha 0.2 and 1.
    const Color pupil{1.0, 0.6, 0.2, 0.6 + 0.4 * std::sin(4 * t)};
    for (double sx : {-1.0, 1.0}) {
        const Vec2 eye = p + Vec2(sx * 0.4 * r, -0.05 * r);
        c.draw_circle(eye, 0.27 * r, {0.5, 0.05, 0.05}, true, 1, true);
        c.draw_circle(eye, 0.1 * r, pupil, true, 1, true);
    }
    c.draw_polygon({p + Vec2(0, 0.2 * r), p + Vec2(-0.15 * r, 0.45 * r), p + Vec2(0.15 * r, 0.45 * r)},
                   {0.1, 0.05, 0.05}, true);
}

// A drop with its point up: one vertex 1.4 r above p, then ten vertices on the circle from -18 to
// 198 degrees in steps of 24. As y grows downward, that arc runs round the lower side.
void gem(Canvas& c, Vec2 p, double r, const Color& col) {
    glow_on(c, p, {4.4 * r, 4.4 * r}, col.with_alpha(0.35));
    std::vector<Vec2> pts{p + Vec2(0, -1.4 * r)};
    for (int i = 0; i < 10; i++) {
        const double a = -0.1 * PI + 1.2 * PI * i / 9.0;
        pts.push_back(p + Vec2(std::cos(a), std::sin(a)) * r);
    }
    c.draw_polygon(pts, col, true);
    c.draw_circle(p + Vec2(-0.3 * r, -0.1 * r), 0.25 * r, {1, 0.85, 0.9, 0.8}, true, 1, true);
}

// p is the point where the string meets the top cap; the body hangs below it and the tassel ends
// 46 px under p.
void lantern(Canvas& c, Vec2 p) {
    constexpr Color LANTERN_GOLD{0.95, 0.75, 0.3};
    glow_at(c, p + Vec2(-34, -30), {68, 70}, {1.0, 0.3, 0.1, 0.5});
    c.draw_rect(Rect2(p.x - 8, p.y - 3, 16, 4), LANTERN_GOLD);
    c.draw_polygon(Art::polygon(p + Vec2(0, 15), 15, 16), {0.85, 0.08, 0.06}, true);
    for (double x : {-7.0, 0.0, 7.0})
        c.draw_line(p + Vec2(x, 2), p + Vec2(x, 28), {0.6, 0.02, 0.02}, 1, true);
    c.draw_rect(Rect2(p.x - 8, p.y + 28, 16, 4), LANTERN_GOLD);
    c.draw_line(p + Vec2(0, 32), p + Vec2(0, 46), LANTERN_GOLD, 2, true);
}

// The heart curve sampled at 32 points, with y negated because the canvas grows downward. The
// curve's lowest point is 17 units under its origin, so the factor s / 17 puts the tip exactly s
// pixels below p.
void heart(Canvas& c, Vec2 p, double s, const Color& col) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 32; k++) {
        const double u = TAU * k / 32.0;
        const double sn = std::sin(u);
        const double x = 16 * sn * sn * sn;
        const double y = -(13 * std::cos(u) - 5 * std::cos(2 * u) - 2 * std::cos(3 * u) - std::cos(4 * u));
        pts.push_back(p + Vec2(x, y) * (s / 17));
    }
    c.draw_polygon(pts, col, true);
}

void chest(Canvas& c, Vec2 p, double t) {
    // Painted art replaces the whole drawn chest and does not move with t. Its 180 px square is
    // centred 10 px above p.
    if (std::shared_ptr<Texture> art = ItemPreview::art("banner_shop")) {
        c.draw_texture_rect(art, Rect2(p - Vec2(90, 100), {180, 180}));
        return;
    }
    constexpr Color WOOD{0.45, 0.22, 0.1};
    constexpr Color CHEST_GOLD{1.0, 0.8, 0.35};
    // Swings from 0 to 1 and back in about 4.2 seconds. It drives the lid and the light together:
    // the lid's top edge goes from 30 to 38 px above p while the glow's alpha goes from 0.4 to
    // 0.7.
    const double open = 0.5 + 0.5 * std::sin(1.5 * t);
    const Rect2 box(p + Vec2(-46, -6), {92, 46});
    c.draw_rect(box, WOOD);
    c.draw_rect(box, CHEST_GOLD, false, 3, true);
    glow_at(c, p + Vec2(-60, -60), {120, 80}, {1.0, 0.85, 0.4, 0.4 + 0.3 * open});
    const double top = -30 - 8 * open;
    c.draw_polygon({p + Vec2(-46, -6), p + Vec2(-40, top), p + Vec2(40, top), p + Vec2(46, -6)}, WOOD.lightened(0.1),
                   true);
    c.draw_line(p + Vec2(-40, top), p + Vec2(40, top), CHEST_GOLD, 3, true);
    c.draw_rect(Rect2(p + Vec2(-6, 2), {12, 14}), CHEST_GOLD);
    for (int k = 0; k < 5; k++)
        c.draw_circle(p + Vec2(-24 + 12 * k, -10 - 6 * std::sin(3 * t + k)), 5, {1.0, 0.85, 0.3}, true, 1, true);
}

void sakura(Canvas& c, double w, double h, double t) {
    moon(c, {w - 150, 58}, 40, {1.0, 0.95, 0.96});
    // The foot of the gate, midway between its posts; the gate's parts are offsets from this
    // point, so moving it moves the gate as a whole.
    const Vec2 g(w - 150, h - 6);
    constexpr Color RED{0.85, 0.2, 0.16};
    for (double s : {-1.0, 1.0})
        c.draw_line(g + Vec2(34 * s, 0), g + Vec2(30 * s, -78), RED, 8, true);
    c.draw_line(g + Vec2(-46, -62), g + Vec2(46, -62), RED, 6, true);
    c.draw_polygon({g + Vec2(-60, -80), g + Vec2(60, -80), g + Vec2(54, -92), g + Vec2(-54, -92)}, {0.1, 0.04, 0.05},
                   true);
    c.draw_line(g + Vec2(-54, -78), g + Vec2(54, -78), RED, 6, true);
    c.draw_line(g + Vec2(0, -62), g + Vec2(0, -78), RED, 5, true);

    const std::vector<Vec2> branch{{w + 10, 8}, {w - 50, 30}, {w - 95, 26}, {w - 140, 42}};
    constexpr Color BARK{0.22, 0.1, 0.1};
    c.draw_polyline(branch, BARK, 5, true);
    c.draw_line(branch[1], branch[1] + Vec2(-20, 32), BARK, 3, true);
    for (int k = 0; k < 9; k++) {
        // Two blossoms go to each of branch points 1 and 2 and the other five to point 3, since k
        // / 2 + 1 is held at 3. The limit also keeps the index inside the four points. Point 0
        // gets none, as it lies beyond the right edge.
        const Vec2 at =
            branch[static_cast<size_t>(std::min(k / 2 + 1, 3))] + Vec2(16 * std::sin(2.3 * k), 12 * std::cos(1.7 * k));
        TowerArt::blossom(c, at, 9 + 2 * (k % 3), {1.0, 0.72 + 0.08 * (k % 2), 0.85}, 1.3 * k + 0.2 * t);
    }
    const UnitPen pen(c, {0, 0}, 1);
    for (int k = 0; k < 22; k++) {
        // One crossing takes from about 8 to 17 seconds, depending on k % 5. The petal starts 5%
        // of the width beyond the right edge and ends 5% beyond the left, so its restart, with the
        // 60 px step back in height, falls outside the card.
        const double f = frac(t * (0.06 + 0.015 * (k % 5)) + 0.047 * k);
        const Vec2 at(w * (1.05 - 1.1 * f), WidgetArt::wrap(37 * k + 60 * f + 8 * std::sin(t + k), h));
        pen.ellipse(at, 3.2 + (k % 3), 0.55, 2 * t + k, {1.0, 0.75 + 0.1 * (k % 2), 0.86, 0.85});
    }
}

} // namespace

// ---- making ---------------------------------------------------------------------------------------------------

std::unique_ptr<LiveBanner> LiveBanner::make(std::string style, std::string title, std::string sub, const Color& accent,
                                             int64_t end_day, double height) {
    (void)sub;
    // Only the fields are filled here. The labels are made in on_enter, so start_day, art_key and
    // a changed style can still be set on the returned banner before it enters the screen.
    auto b = std::make_unique<LiveBanner>();
    b->style = std::move(style);
    b->accent = accent;
    b->end_day = end_day;
    b->_title_text = std::move(title);
    b->_height = height;
    b->custom_minimum_size = {0, height};
    return b;
}

LiveBanner::LiveBanner() {
    name = "LiveBanner";
    mouse_filter = MouseFilter::Ignore;
    // Needed because the scenes draw past the edges on purpose: bats, petals and gems start and
    // end outside the card.
    clip_contents = true;
}

bool LiveBanner::is_static_style() const {
    return std::find(STATIC_STYLES.begin(), STATIC_STYLES.end(), style) != STATIC_STYLES.end();
}

// The wheel scene is not redrawn by update, so without this redraw a new count would stay
// invisible. An unchanged count costs nothing.
void LiveBanner::set_ticket_count(int64_t n) {
    if (n == _tickets)
        return;
    _tickets = n;
    redraw();
}

void LiveBanner::on_enter() {
    // A second entry must not build the labels again, or the banner would hold two sets. It also
    // means that the image choice, the title text and the title colour are fixed at the first
    // entry.
    if (_entered)
        return;
    _entered = true;
    // With no art_key, style "boss" looks for "banner_boss". A null result selects the drawn
    // scene.
    _art = HeroPortrait::_ui_tex(art_key.empty() ? "banner_" + style : art_key);

    std::unique_ptr<Label> title = UITheme::make_title(_title_text, TITLE_SIZE, accent.lightened(0.35), HAlign::Left);
    title->name = "BannerTitle";
    title->set_outline(10, TITLE_OUTLINE);
    title->clip_text = true;
    title->text_overrun = OverrunBehavior::TrimEllipsis;
    _title = UITheme::add_to(*this, std::move(title));
    std::unique_ptr<Label> sub = UITheme::make_label("", 18, UITheme::TEXT, HAlign::Left);
    sub->name = "BannerSub";
    // The subtitle stays empty and hidden; it is built so that subtitle_label has a label to
    // return.
    sub->visible = false;
    _subtitle = UITheme::add_to(*this, std::move(sub));
    std::unique_ptr<Label> countdown = UITheme::make_heading("", 18, UITheme::WHITE, HAlign::Left);
    countdown->name = "BannerCountdown";
    _countdown = UITheme::add_to(*this, std::move(countdown));
    // A size_changed that came before this point found empty handles and placed nothing, so the
    // layout is run here directly.
    _layout();
    update_countdown();
}

void LiveBanner::_layout() {
    const double w = size().x;
    // The requested height serves as a floor while the control has not been given its size, so the
    // countdown is not placed above the card. At 168 px it sits at y = 130 and ends 10 px above
    // the bottom.
    const double h = std::max(size().y, _height);
    if (Label* t = _title.get()) {
        t->set_position({22, 14});
        t->set_size({0.72 * w, 56});
        // A long title steps down from the title size instead of losing its end.
        const std::shared_ptr<Font> font = Art::title_font();
        // Each layout starts again from the full size, so a title that was shrunk grows back when
        // the banner widens.
        int px = TITLE_SIZE;
        // The 2 * 10 is the outline on both sides and must follow the width given to set_outline
        // in on_enter. On a 500 px banner the limit is 360 px, which leaves 340 for the letters.
        // Without a font or a width there is nothing to measure, and the title keeps its full
        // size.
        while (font && w > 0 && px > TITLE_MIN && font->string_width(t->text, px) + 2 * 10 > 0.72 * w)
            --px;
        t->set_font_size(px);
    }
    if (Label* c = _countdown.get()) {
        c->set_position({24, h - 38});
        c->set_size({0.7 * w, 28});
    }
}

void LiveBanner::size_changed() {
    _layout();
    redraw();
}

std::string LiveBanner::countdown_text(int64_t left, bool opening) {
    // A moment already past reads as zero instead of giving negative parts. From one day up, only
    // days and hours are shown: 93784 seconds gives 1 day 02 hours, while 3725 seconds gives
    // 01:02:05.
    left = std::max<int64_t>(0, left);
    const int64_t d = left / 86400, h = (left % 86400) / 3600, m = (left % 3600) / 60, s = left % 60;
    const std::string lead = Loc::t(opening ? "Mở sau" : "Còn");
    if (d > 0)
        return "⏳ " + Loc::tf("%s %d ngày %02d giờ", lead, d, h);
    return "⏳ " + Loc::tf("%s %02d:%02d:%02d", lead, h, m, s);
}

// Does nothing before on_enter has made the label. A negative end_day hides the line even when
// start_day is set.
void LiveBanner::update_countdown() {
    Label* l = _countdown.get();
    if (!l)
        return;
    if (end_day < 0) {
        l->visible = false;
        return;
    }
    const bool opening = start_day >= 0 && LiveOps::day() < start_day;
    // The last day counts in full, so the target is the day after it. With start_day 98 and
    // end_day 100, day 97 counts to day 98, and days 98 to 100 count to day 101.
    const int64_t left = LiveOps::seconds_until_day(opening ? start_day : end_day + 1);
    l->visible = true;
    l->text = countdown_text(left, opening);
    // The threshold is the one at which countdown_text switches to hours, minutes and seconds, so
    // the warning colour and the ticking format appear together, also before the opening.
    l->set_font_color(left >= 86400 ? UITheme::WHITE : SOON);
}

void LiveBanner::update(double dt) {
    _time += dt;
    _acc += dt;
    // _acc starts at 1, so the first update refreshes at once. Setting it to zero drops the
    // remainder, which does no harm to the countdown: the text is computed from the clock, not
    // from _acc, and one long frame causes a single refresh.
    if (_acc >= 1.0) {
        _acc = 0;
        update_countdown();
    }
    // A painted image and the static styles do not change with time, so only the moving scenes ask
    // for a redraw, at the pace anim_due allows.
    if (!_art && !is_static_style() && UITheme::anim_due(*this))
        redraw();
}

// ---- drawing --------------------------------------------------------------------------------------------------

void LiveBanner::draw(Canvas& c) {
    const double w = size().x, h = size().y;
    if (w <= 0 || h <= 0)
        return;
    if (_art) {
        // Cover: the image's aspect kept, the excess cut; a shade from the left keeps the title readable.
        const Vec2 img = _art->size();
        if (img.x > 0 && img.y > 0) {
            // The larger ratio fills both directions. An 800 x 400 image on a 600 x 168 card gives
            // k = 0.75, so the source area is 800 x 224, taken 88 px down to stay centred.
            const double k = std::max(w / img.x, h / img.y);
            const Vec2 src(w / k, h / k);
            c.draw_texture_rect_region(_art, Rect2(0, 0, w, h), Rect2((img - src) * 0.5, src));
        }
        const Color dark{0, 0, 0, 0.6}, clear{0, 0, 0, 0};
        // The corners run top left, top right, bottom right, bottom left, so the two dark ones are
        // those on the left.
        c.draw_polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, {dark, clear, clear, dark});
        return;
    }
    const Color top = accent.darkened(0.78);
    const Color bottom = accent.darkened(0.55);
    c.draw_polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, {top, top.lerp(bottom, 0.3), bottom, bottom.darkened(0.2)});
    _scene(c, w, h, _time);
    // Drawn after the scene so that it darkens whatever moves behind the title. Its rectangle runs
    // from -0.4 w to 0.6 w, which puts its middle near the left edge. The border follows last and
    // stays undimmed.
    glow_at(c, {-0.4 * w, -0.3 * h}, {w, 1.6 * h}, {0, 0, 0, 0.45});
    StyleBox border = StyleBox::flat({0, 0, 0, 0});
    border.draw_center = false;
    border.border_color = accent.lerp(FantasyButton::BRONZE, 0.5);
    border.set_border_all(3);
    border.set_radius_all(10);
    border.anti_aliased = true;
    border.draw(c, Rect2(0, 0, w, h));
}

// A style with no branch here draws nothing and leaves the plain gradient and border. The main
// figures are placed from the right edge, because the labels start at the left.
void LiveBanner::_scene(Canvas& c, double w, double h, double t) const {
    if (style == "blood") {
        moon(c, {w - 110, 70}, 56, {0.85, 0.15, 0.15});
        // Each drip changes length between 16 and 30 px, and the step of 2.1 per drip keeps
        // neighbours out of phase.
        for (int k = 0; k < 9; k++)
            drip(c, 30 + k * w / 9, 5, 16 + 14 * (0.5 + 0.5 * std::sin(1.3 * t + 2.1 * k)), {0.55, 0.02, 0.05}, 4,
                 {0.6, 0.03, 0.06});
        spikes(c, w, h, {0.1, 0.0, 0.02});
    } else if (style == "boss") {
        const Vec2 p(w - 105, h / 2);
        glow_on(c, p, {220, 180}, {1.0, 0.5, 0.1, 0.45});
        // The two crossed axes are mirror images, leaning about 37 degrees to each side of
        // upright. Multiplying n by sigma mirrors the blades too, so both point towards the centre
        // line.
        for (double sigma : {-1.0, 1.0}) {
            const double a = -PI / 2 + 0.65 * sigma;
            const Vec2 d(std::cos(a), std::sin(a));
            const Vec2 n(d.y, -d.x);
            c.draw_line(p - d * 60, p + d * 64, {0.35, 0.22, 0.12}, 6, true);
            const Vec2 head = p + d * 56;
            c.draw_polygon({head, head + n * (22 * sigma) + d * 10, head + n * (18 * sigma) - d * 14},
                           {0.8, 0.82, 0.88}, true);
        }
        // Drawn after the axes to cover the point where they cross; the crown comes after the
        // skull and rests on it.
        skull(c, p + Vec2(0, 6), 30, t);
        for (int k = 0; k < 5; k++) {
            const double x = p.x - 24 + 12 * k;
            const double tip = k == 2 ? p.y - 48 : p.y - 42;
            c.draw_polygon({{x - 6, p.y - 24}, {x, tip}, {x + 6, p.y - 24}}, {1.0, 0.8, 0.3}, true);
        }
        embers(c, w, h, t, {1.0, 0.6, 0.2});
    } else if (style == "wheel") {
        _wheel(c, w, h);
    } else if (style == "charm") {
        for (int k = 0; k < 14; k++) {
            const double f = frac(t * (0.25 + 0.06 * (k % 4)) + 0.13 * k);
            // The centre falls from 20 px above the card to 20 px below it. The largest gem has r
            // = 11 and a point 15.4 px above its centre, so its body is outside the card at both
            // ends.
            gem(c, {w * (0.35 + 0.65 * frac(0.37 * k)), -20 + f * (h + 40)}, 7 + 2 * (k % 3),
                {0.95, 0.15 + 0.1 * (k % 2), 0.4});
        }
        glow_at(c, {w - 220, -40}, {260, 240}, {1.0, 0.25, 0.6, 0.3});
    } else if (style == "halloween") {
        moon(c, {w - 120, 64}, 46, {1.0, 0.75, 0.35});
        const double flame = 0.5 + 0.5 * std::sin(7 * t);
        halloween_art::pumpkin(c, {w - 70, h - 34}, 36, {1.0, 0.55, 0.12}, flame);
        // Takes the opposite of the first pumpkin's flame, so one brightens while the other dims.
        halloween_art::pumpkin(c, {w - 160, h - 24}, 24, {1.0, 0.5, 0.1}, 1 - flame);
        bats(c, w, t);
    } else if (style == "sakura") {
        sakura(c, w, h, t);
    } else if (style == "winter") {
        moon(c, {w - 110, 62}, 44, {0.85, 0.93, 1.0});
        for (int k = 0; k < 4; k++) {
            const double x = w - 260 + 60 * k;
            const double tall = k % 2 ? 100 : 70;
            c.draw_polygon({{x - 26, h}, {x, h - tall}, {x + 26, h}}, {0.04, 0.08, 0.14}, true);
        }
        for (int k = 0; k < 40; k++) {
            // The snow is drawn after the dark peaks and so falls in front of them. Flakes take
            // between about 6 and 12 seconds from top to bottom.
            const double f = frac(t * (0.08 + 0.02 * (k % 5)) + 0.071 * k);
            c.draw_circle({WidgetArt::wrap(53 * k + 10 * std::sin(t + k), w), f * h}, 1.2 + 0.7 * (k % 3),
                          {1, 1, 1, 0.8}, true, 1, true);
        }
    } else if (style == "lunar") {
        for (int k = 0; k < 4; k++) {
            const double x = w - 260 + 62 * k;
            const Vec2 at(x + 6 * std::sin(1.6 * t + k), 40 + 22 * (k % 2));
            // The upper end of the string stays fixed at x while the lantern sways 6 px to either
            // side, and the string tilts with it.
            c.draw_line({x, 0}, at, {0.9, 0.7, 0.3}, 1.5, true);
            lantern(c, at);
        }
        for (int k = 0; k < 2; k++) {
            // Two bursts of 2 seconds each, half a cycle apart. The rays grow outward from a point
            // to between 8 and 40 px while they fade out, so the restart is not seen as a jump.
            const double f = frac(0.5 * t + 0.5 * k);
            const Vec2 at(w - 120 - 150 * k, 50 + 20 * k);
            const Color col{1.0, 0.85 - 0.4 * k, 0.3, 1 - f};
            for (int ray = 0; ray < 12; ray++) {
                const double a = TAU * ray / 12.0;
                const Vec2 d(std::cos(a), std::sin(a));
                c.draw_line(at + d * (8 * f), at + d * (40 * f), col, 2, true);
            }
        }
    } else if (style == "valentine") {
        const Vec2 p(w - 110, h / 2);
        const double beat = 1 + 0.06 * std::sin(5 * t);
        glow_on(c, p, {200, 180}, {1.0, 0.3, 0.5, 0.4});
        heart(c, p, 42 * beat, {0.75, 0.05, 0.2});
        c.draw_polyline({p + Vec2(-4, -34), p + Vec2(6, -14), p + Vec2(-6, 4), p + Vec2(6, 22), p + Vec2(0, 36)},
                        {0.15, 0.0, 0.05}, 3, true);
        for (int k = 0; k < 6; k++) {
            // Each arc spans 0.6 of the roughly 1.05 radians between starts, which leaves gaps in
            // the slowly turning ring.
            const double a0 = TAU * k / 6.0 + 0.2 * t;
            c.draw_arc(p, 62, a0, a0 + 0.6, 10, {0.3, 0.45, 0.25, 0.8}, 2.5, true);
        }
    } else if (style == "checkin") {
        const Vec2 p(w - 110, h / 2);
        for (int k = 0; k < 16; k++) {
            // The sixteen faint rays make one full turn in about 42 seconds.
            const double a = TAU * k / 16.0 + 0.15 * t;
            auto at = [&](double ang, double r) { return p + Vec2(std::cos(ang), std::sin(ang)) * r; };
            c.draw_polygon({at(a - 0.08, 30), at(a, 110), at(a + 0.08, 30)}, {1.0, 0.8, 0.4, 0.1}, true);
        }
        MedallionButton::draw_icon(c, "sanctum", p, 40, {1.0, 0.8, 0.4}, t);
    } else if (style == "quests") {
        const Vec2 p(w - 110, h / 2);
        glow_on(c, p, {180, 160}, accent.with_alpha(0.35));
        MedallionButton::draw_icon(c, "collection", p, 46, accent, t);
    } else if (style == "shop") {
        const Vec2 p(w - 110, 0.58 * h);
        glow_on(c, p, {200, 180}, {1.0, 0.7, 0.3, 0.35});
        chest(c, p, t);
    } else if (style == "pass") {
        glow_at(c, {w - 260, -40}, {280, h + 80}, accent.with_alpha(0.35));
        for (int k = 0; k < 11; k++)
            drip(c, 18 + k * w / 11, 4, 8 + 10 * (0.5 + 0.5 * std::sin(1.1 * t + 2.3 * k)), accent.darkened(0.45), 3.2,
                 accent.darkened(0.4));
    }
}

// Takes no time argument: the picture depends on the size, the accent and the ticket count, which
// is why "wheel" is in STATIC_STYLES. Anything animated added here would stand still.
void LiveBanner::_wheel(Canvas& c, double w, double h) const {
    const Vec2 tc(w - 150, h / 2 + 6);
    glow_at(c, tc - Vec2(120, 90), {330, 180}, accent.with_alpha(0.3));
    const std::shared_ptr<Texture> ticket = ItemPreview::art("con_spin");
    if (ticket) {
        c.draw_texture_rect(ticket, Rect2(tc - Vec2(52, 52), {104, 104}));
    } else {
        c.draw_rect(Rect2(tc - Vec2(44, 22), {88, 44}), {0.85, 0.6, 0.2});
        c.draw_rect(Rect2(tc - Vec2(39, 17), {78, 34}), {0.98, 0.78, 0.38}, false, 2, true);
        for (double s : {-1.0, 1.0})
            c.draw_circle(tc + Vec2(44 * s, 0), 8, accent.darkened(0.7), true, 1, true);
        c.draw_circle(tc, 10, {0.8, 0.15, 0.25}, true, 1, true);
        c.draw_circle(tc, 4, {1.0, 0.92, 0.7}, true, 1, true);
    }
    const std::shared_ptr<Font> bold = Art::bold_font();
    const std::string count = fmt("×%d", _tickets);
    const Vec2 at = tc + Vec2(58, 12);
    // The outline goes first so that the number covers its inner half. A count of zero is drawn in
    // a greyer colour.
    c.draw_string_outline(bold.get(), at, count, 34, 8, {0.05, 0.0, 0.02});
    c.draw_string(bold.get(), at, count, 34, _tickets > 0 ? Color{1.0, 0.88, 0.55} : Color{0.8, 0.75, 0.75});
    // Only the drawn ticket gets its name written below; the painted one goes without.
    if (!ticket)
        c.draw_string(bold.get(), tc + Vec2(-44, 48), Loc::t("Vé Quay"), 16, {1, 0.9, 0.8, 0.85});
}

// This and the two getters below return null until on_enter has built the labels.
Label* LiveBanner::title_label() const {
    return _title.get();
}

Label* LiveBanner::subtitle_label() const {
    return _subtitle.get();
}

Label* LiveBanner::countdown_label() const {
    return _countdown.get();
}
