/*
 * Builds and draws the animated header of a campaign event. make() stores the campaign id and
 * theme before the banner enters the tree, because on_enter() builds the three labels from them a
 * single time. After that update() runs two clocks: _time drives the scene's motion, and _tick
 * calls refresh_countdown() about once a second. draw() picks one of two scene painters by theme.
 * Both take size and time as arguments and change no member, so their picture follows from those
 * arguments alone.
 */
#include "menu/event_banner.h"

#include <cmath>

#include "art/art.h"
#include "art/enemies/enemy_art_halloween.h"
#include "art/towers/tower_art.h"
#include "data/item_db.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "loc/loc.h"
#include "menu/campaign_select.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color WEB{0.9, 0.9, 0.95};
constexpr Color BAT{0.06, 0.02, 0.08, 0.9};

// A label spanning the banner's width between two heights, centred.
Label* band(Control& banner, std::unique_ptr<Label> label, double top, double bottom) {
    // The left and right edges are anchored to the banner's sides with an 8 pixel inset, so the
    // label follows the banner's width, while top and bottom are fixed offsets.
    label->anchor[0] = 0;
    label->anchor[2] = 1;
    label->offset[0] = 8;
    label->offset[2] = -8;
    label->offset[1] = top;
    label->offset[3] = bottom;
    label->horizontal_alignment = HAlign::Center;
    label->vertical_alignment = VAlign::Center;
    label->mouse_filter = MouseFilter::Ignore;
    // Ownership passes to the banner here; the returned pointer is only a reference for the caller
    // to keep in a handle.
    return UITheme::add_to(banner, std::move(label));
}

void panel(Canvas& c, double w, double h, const Color& bg, const Color& border, const Color& shadow) {
    StyleBox s = StyleBox::flat(bg);
    s.border_color = border;
    s.set_border_all(3);
    s.set_radius_all(16);
    s.shadow_size = 14;
    s.shadow_color = shadow;
    s.anti_aliased = true;
    s.draw(c, Rect2(0, 0, w, h));
}

// Centres the glow by stepping back half its size. Without a glow texture it draws nothing, so the
// scenes still work, just without the light.
void glow(Canvas& c, Vec2 centre, Vec2 size, const Color& col) {
    if (std::shared_ptr<Texture> tex = Art::glow_texture())
        c.draw_texture_rect(tex, Rect2(centre - size * 0.5, size), col);
}

} // namespace

// A missing record or a missing "theme" falls back to "halloween". An unknown theme name is kept
// in theme_id as it stands, and draw() then takes the Halloween branch because is_sakura() is
// false.
std::unique_ptr<EventBanner> EventBanner::make(const std::string& cid) {
    auto b = std::make_unique<EventBanner>();
    b->campaign_id = cid;
    CampaignRecord record = ItemDB::campaign(cid);
    b->theme_id = record ? json::get_string(*record, "theme", "halloween") : "halloween";
    // The default passed to get_string covers an absent key; this covers a key that is present but
    // empty.
    if (b->theme_id.empty())
        b->theme_id = "halloween";
    b->custom_minimum_size = {0, HEIGHT};
    return b;
}

EventBanner::EventBanner() {
    name = "EventBanner";
    mouse_filter = MouseFilter::Ignore;
}

// The _built flag keeps a second entry into the tree from adding the labels again. The subtitle
// reads campaign_id here and is not rewritten later, so the id must be set before the banner
// enters.
void EventBanner::on_enter() {
    if (_built)
        return;
    _built = true;
    const bool sakura = is_sakura();
    auto title = UITheme::make_title(sakura ? Loc::t("HOA ANH ĐÀO") : "HALLOWEEN", 58,
                                     sakura ? Color{1.0, 0.78, 0.88} : Color{1.0, 0.62, 0.16});
    title->set_outline(12, sakura ? Color{0.3, 0.05, 0.15} : Color{0.12, 0.02, 0.1});
    _title = band(*this, std::move(title), 18, 90);
    _subtitle =
        band(*this,
             UITheme::make_label(Loc::tf("Sự kiện giới hạn · %d đêm · Độ khó %s", ItemDB::night_count(campaign_id),
                                         CampaignSelect::difficulty_stars(campaign_id)),
                                 18, {0.92, 0.85, 1.0}),
             92, 118);
    // Created empty and filled by the refresh on the next line, so the first frame already shows
    // the countdown instead of waiting a second.
    _countdown = band(*this, UITheme::make_heading("", 26), 124, 164);
    refresh_countdown();
}

void EventBanner::refresh_countdown() {
    // The method is public and can be called before on_enter() has made the label, in which case
    // there is nothing to write to.
    Label* l = _countdown.get();
    if (!l)
        return;
    _left = ItemDB::event_seconds_left(campaign_id);
    if (_left > 0) {
        l->text = ItemDB::format_countdown(_left);
        // More than a day left shows white; at exactly 86400 seconds or fewer the text turns red.
        l->set_font_color(_left > 86400 ? UITheme::WHITE : Color{1.0, 0.45, 0.4});
    } else {
        l->text = Loc::t("Sự kiện đã kết thúc");
        l->set_font_color({0.7, 0.65, 0.75});
    }
}

// _time advances on every update, while the redraw waits for anim_due, so the drawing rate can
// vary without changing the speed of the motion.
void EventBanner::update(double dt) {
    _time += dt;
    _tick += dt;
    if (_tick >= 1.0) {
        // The remainder is dropped, so a 3 second frame causes one refresh, not three. No error
        // builds up in the shown time, since each refresh asks ItemDB for the seconds left again.
        _tick = 0;
        refresh_countdown();
    }
    if (UITheme::anim_due(*this))
        redraw();
}

void EventBanner::draw(Canvas& c) {
    // Draws at least HEIGHT tall even if the layout gives less; a banner without width is skipped
    // below.
    const double w = size().x, h = std::max(size().y, HEIGHT);
    if (w <= 0)
        return;
    if (is_sakura())
        _draw_sakura(c, w, h, _time);
    else
        _draw_halloween(c, w, h, _time);
}

// Paints from back to front: panel, ground haze, moon, bats, pumpkins, candles, then cobwebs.
// Reordering the blocks changes what covers what.
void EventBanner::_draw_halloween(Canvas& c, double w, double h, double t) const {
    panel(c, w, h, {0.14, 0.05, 0.18}, {1.0, 0.55, 0.15}, {1.0, 0.45, 0.1, 0.35});
    for (int k = 0; k < 6; k++) {
        // The strips start 0.0667 h apart but are 0.07 h tall, so they overlap slightly and leave
        // no gaps while the alpha climbs from 0.03 to 0.055.
        const double u = k / 6.0;
        c.draw_rect(Rect2(8, h * (0.55 + 0.4 * u), w - 16, h * 0.07), {1.0, 0.45, 0.1, 0.03 + 0.03 * u});
    }
    glow(c, {w / 2, 62}, {220, 160}, {1.0, 0.6, 0.2, 0.35});
    c.draw_circle({w / 2, 62}, 44, {1.0, 0.82, 0.45, 0.22});
    for (int i = 0; i < 4; i++) {
        // Wrapping over w + 60 and stepping back 30 lets a bat run from 30 pixels left of the
        // banner to 30 right of it, so the jump back happens outside the panel. Speeds are 30, 39,
        // 48 and 57 pixels a second.
        const double x = wrapf(t * (30 + 9 * i) + 170 * i, 0, w + 60) - 30;
        const double y = 30 + 16 * i + 6 * std::sin(3 * t + i);
        const double s = i % 2 == 0 ? 7 : 10;
        // The wing beat, from -1 to 1: it moves the wing tip between level with the body and 1.2 s
        // above it.
        const double f = std::sin(14 * t + 2 * i);
        const Vec2 p(x, y);
        for (double g : {-1.0, 1.0})
            c.draw_polygon({p, p + Vec2(1.8 * s * g, -s * (0.6 + 0.6 * f)), p + Vec2(1.1 * s * g, 0.2 * s),
                            p + Vec2(0.6 * s * g, 0)},
                           BAT, true);
        c.draw_circle(p, 0.4 * s, BAT);
    }
    // Runs from 0 to 1. The right pumpkin gets 1 - flame, so the two brighten in turn.
    const double flame = 0.5 + 0.5 * std::sin(7 * t);
    halloween_art::pumpkin(c, {64, h - 50}, 34, {1.0, 0.55, 0.12}, flame, true);
    halloween_art::pumpkin(c, {w - 64, h - 50}, 34, {1.0, 0.5, 0.1}, 1 - flame, true);
    for (double x : {118.0, w - 118}) {
        const Vec2 b(x, h - 28);
        c.draw_rect(Rect2(x - 4, b.y - 22, 8, 22), {0.92, 0.88, 0.78});
        c.draw_polygon({{x - 4, b.y - 22}, {x + 4, b.y - 22}, {x, b.y - 22 - (10 + 3 * flame)}}, {1.0, 0.75, 0.25},
                       true);
        if (std::shared_ptr<Texture> tex = Art::glow_texture())
            c.draw_texture_rect(tex, Rect2(b + Vec2(-20, -50), {40, 40}), {1.0, 0.7, 0.3, 0.35});
    }
    for (int side = 0; side < 2; side++) {
        const Vec2 o = side == 0 ? Vec2(10, 10) : Vec2(w - 10, 10);
        for (double a : {0.1, 0.55, 1.0, 1.45}) {
            // Subtracting from PI mirrors the thread for the right corner. The arcs below mirror
            // the same way: they start at PI - 1.45 and sweep 1.35, ending at PI - 0.1, where the
            // first thread lies.
            const double angle = side == 0 ? a : PI - a;
            c.draw_line(o, o + Vec2::from_angle(angle) * 46, WEB.with_alpha(0.4), 1, true);
        }
        const double from = side == 0 ? 0.1 : PI - 1.45;
        for (double r : {14.0, 26.0, 38.0})
            c.draw_arc(o, r, from, from + 1.35, 8, WEB.with_alpha(0.3), 1, true);
    }
}

void EventBanner::_draw_sakura(Canvas& c, double w, double h, double t) const {
    panel(c, w, h, {0.13, 0.1, 0.22}, {1.0, 0.65, 0.8}, {1.0, 0.5, 0.75, 0.35});
    for (int k = 0; k < 6; k++) {
        const double u = k / 6.0;
        c.draw_rect(Rect2(8, h * (0.5 + 0.45 * u), w - 16, h * 0.08), {1.0, 0.55, 0.75, 0.035 + 0.035 * u});
    }
    glow(c, {w / 2, 62}, {240, 170}, {1.0, 0.8, 0.9, 0.35});
    c.draw_circle({w / 2, 62}, 44, {1.0, 0.95, 0.97, 0.2});

    // The outline goes up the left side, along a 13-point ridge and down the right. The two waves
    // add up to at most 24, so the ridge stays between h - 58 and h - 10, above the base at h - 8.
    std::vector<Vec2> hill{{8, h - 8}, {8, h - 40}};
    for (int i = 0; i <= 12; i++)
        hill.push_back({8 + (w - 16) * i / 12.0, h - 34 - 14 * std::sin(0.9 * i) - 10 * std::sin(2.3 * i)});
    hill.push_back({w - 8, h - 8});
    c.draw_polygon(hill, {0.2, 0.1, 0.2}, true);

    const Color roof{0.16, 0.07, 0.14};
    const double px = w / 2 + 150, base = h - 44;
    for (int k = 0; k < 3; k++) {
        // Tiers narrow from 30 to 23 to 16 and rise by 16. A roof's tip is 19 above its tier's
        // bottom, so the next tier covers its last 3 pixels and the tower has no gaps.
        const double bw = 30 - 7 * k, bottom = base - 16 * k;
        c.draw_rect(Rect2(px - bw / 2, bottom - 10, bw, 10), roof);
        c.draw_polygon({{px - bw / 2 - 9, bottom - 10}, {px + bw / 2 + 9, bottom - 10}, {px, bottom - 19}}, roof, true);
    }

    // g mirrors the branch: 1 grows it rightwards from the left corner, -1 leftwards from the
    // right one.
    for (double g : {1.0, -1.0}) {
        const Vec2 o = g > 0 ? Vec2(0, 0) : Vec2(w, 0);
        const std::vector<Vec2> pts{o + Vec2(-6 * g, 14), o + Vec2(60 * g, 34), o + Vec2(110 * g, 30),
                                    o + Vec2(150 * g, 52)};
        c.draw_polyline(pts, {0.22, 0.1, 0.1}, 5, true);
        c.draw_line(pts[1], pts[1] + Vec2(18 * g, 38), {0.22, 0.1, 0.1}, 3, true);
        for (int k = 0; k < 10; k++) {
            // Blossoms gather in threes at points 1, 2 and 3. For k = 9 the index would be 4, past
            // the end, so min() holds it at 3 and the tip gets four.
            const Vec2 at = pts[std::min(k / 3 + 1, 3)] + Vec2(16 * std::sin(2.3 * k + g), 13 * std::cos(1.7 * k));
            TowerArt::blossom(c, at, 9 + 2.5 * (k % 3), {1.0, 0.7 + 0.1 * (k % 2), 0.84}, 1.3 * k + 0.25 * t);
        }
    }

    for (double x : {70.0, w - 70}) {
        // Adding x to the phase keeps the two lanterns from swinging in step. The cord's top stays
        // fixed while its lower end follows the lantern.
        const double s = 4 * std::sin(1.5 * t + x);
        const Vec2 l(x + s, h - 56);
        c.draw_line({x, h - 92}, l + Vec2(0, -14), {0.2, 0.1, 0.1}, 1.5, true);
        glow(c, l, {72, 72}, {1.0, 0.55, 0.35, 0.4});
        c.draw_polygon(Art::polygon(l, 15, 16, 0, 1.25), {0.92, 0.22, 0.16}, true);
        c.draw_polygon(Art::polygon(l + Vec2(-3, -2), 9, 14, 0, 1.25), {1.0, 0.6, 0.38}, true);
        c.draw_rect(Rect2(l + Vec2(-8, -20), {16, 4}), {0.12, 0.05, 0.05});
        c.draw_rect(Rect2(l + Vec2(-8, 16), {16, 4}), {0.12, 0.05, 0.05});
    }

    for (int k = 0; k < 26; k++) {
        const double v = t * (0.05 + 0.012 * (k % 5)) + 0.041 * k;
        // The fraction of v is the petal's way across, from 1.05 w down to -0.05 w, so it restarts
        // beyond the edge. A crossing takes 20 seconds for the slowest petals and about 10 for the
        // fastest.
        const double f = v - std::floor(v);
        const Vec2 p(w * (1.05 - 1.1 * f), wrapf(29 * k + 70 * f + 8 * std::sin(t + k), 0, h));
        // The circle is drawn at the origin; this transform places, turns and flattens it into a
        // petal.
        c.set_transform(p, 2 * t + k, {1, 0.55});
        c.draw_circle({0, 0}, 3 + (k % 3), {1.0, 0.76 + 0.1 * (k % 2), 0.87, 0.85});
    }
    // Without this, later drawing on the canvas would inherit the last petal's position, turn and
    // squash.
    c.reset_transform();
}

Label* EventBanner::title_label() const {
    return _title.get();
}

Label* EventBanner::subtitle_label() const {
    return _subtitle.get();
}

Label* EventBanner::countdown_label() const {
    return _countdown.get();
}
