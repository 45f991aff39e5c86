// ItemPreview, the drawings of each item kind in design units about the widget's centre (the box is 220 × 120).

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "ui/charm_icon.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"
#include "ui/widget_art.h"

namespace {

constexpr Color GOLD = WidgetArt::GOLD;

// The shot's arch: phase 0 at the left end, 1 at the right.
Vec2 arch(double q) {
    // Both ends lie at y = 14 and the top, at q = 0.5, at y = -16. A negative q is allowed and
    // continues the curve down and to the left: q = -0.1 gives about (-108, 23), which is where
    // the tail of a fresh shot comes from.
    return {-90 + 180 * q, 14 - 30 * std::sin(PI * q)};
}

Color core_color(std::string_view value) {
    if (value == "blood")
        return {0.95, 0.2, 0.32};
    if (value == "jade")
        return {0.3, 0.92, 0.6};
    if (value == "obsidian")
        return {0.34, 0.26, 0.42};
    // A value without a colour of its own, the empty one included, gets the standard look.
    return UITheme::TECH;
}

Color bundle_color(std::string_view id) {
    if (id == "bundle_sakura")
        return {0.85, 0.4, 0.6};
    if (id == "bundle_heroes")
        return {0.3, 0.25, 0.6};
    if (id == "bundle_starter")
        return {0.45, 0.3, 0.16};
    return {0.55, 0.08, 0.12};
}

// Points about a centre, turned by rotation.
std::vector<Vec2> turned(Vec2 c, double rotation, std::initializer_list<Vec2> points) {
    std::vector<Vec2> out;
    // Each point is an offset from c and is rotated before c is added; the other order would swing
    // the whole shape about the pen's centre.
    for (Vec2 p : points)
        out.push_back(c + p.rotated(rotation));
    return out;
}

} // namespace

// A kind outside this chain draws nothing. The widget's size goes to _theme alone, which fills the
// whole widget where the others keep to the design box.
void ItemPreview::_kind(const UnitPen& pen, std::string_view kind, std::string_view value, double t, Vec2 size) {
    if (kind == "trail")
        _trail(pen, value, t);
    else if (kind == "kill")
        _kill(pen, value, t);
    else if (kind == "core")
        _core(pen, value, t);
    else if (kind == "wall")
        _wall(pen, value, t);
    else if (kind == "theme")
        _theme(pen, value, t, size);
    else if (kind == "title")
        _title(pen, t);
    else if (kind == "consumable")
        _consumable(pen, value, t);
}

void ItemPreview::_trail(const UnitPen& pen, std::string_view value, double t) {
    const double f = WidgetArt::frac(0.7 * t);
    for (int i = 0; i < 10; ++i) {
        // k falls from 1 at the head to 0.1 at the tail and thins and fades each segment. A
        // segment spans 0.035 of the arch, so the ten together trail 0.35 of it, 63 units in x.
        const double k = 1 - i / 10.0;
        const Vec2 older = arch(f - 0.035 * (i + 1)), newer = arch(f - 0.035 * i);
        if (value == "ember") {
            pen.line(older, newer, {1, 0.45, 0.1, 0.7 * k}, 8 * k + 2);
            pen.line(older, newer, {1, 0.85, 0.4, 0.8 * k}, 3 * k + 1);
            if (i % 2 == 1)
                pen.disc(newer + Vec2(std::sin(2.7 * i + 9 * t), std::cos(1.9 * i)) * 5, 2, {1, 0.7, 0.2, k});
        } else if (value == "petal") {
            pen.line(older, newer, {1, 0.7, 0.85, 0.35 * k}, 5 * k);
            const Color petal = i % 2 == 0 ? Color{1, 0.68, 0.85} : Color{1, 0.78, 0.85};
            pen.ellipse(newer + Vec2(0, 5 * std::sin(1.7 * i)), 3 + 2.5 * k, 0.55, 1.3 * i + 3 * t,
                        petal.with_alpha(0.9 * k));
        } else if (value == "void") {
            const Vec2 along = newer - older;
            const double len = along.length();
            // The unit normal of the segment; the length test keeps the division away from zero.
            // Moving the midpoint 6 units to alternate sides turns the smooth arch into a jagged
            // bolt.
            const Vec2 side = len > 0 ? Vec2(-along.y, along.x) / len : Vec2(0, 1);
            const Vec2 mid = (older + newer) / 2 + side * (i % 2 == 0 ? 6 : -6);
            pen.polyline({older, mid, newer}, {0.75, 0.45, 1.0, 0.85 * k}, 4 * k + 1);
            pen.polyline({older, mid, newer}, {1, 0.9, 1.0, 0.7 * k}, 1.5);
        }
    }
    // Drawn last so that it covers the front of the trail, and for any value, so an unknown one
    // still shows a flying shot.
    pen.disc(arch(f), 6, {1, 0.95, 0.85});
}

void ItemPreview::_kill(const UnitPen& pen, std::string_view value, double t) {
    const double f = WidgetArt::frac(0.8 * t);
    const Vec2 v{0, 12};
    // The victim fades out over the first quarter of the cycle while the effect already starts at
    // 0.15, so the two overlap. At f = 0.2 the victim has alpha 0.2 and the effect has p of about
    // 0.06.
    if (f < 0.25) {
        const double a = 1 - f / 0.25;
        pen.disc(v, 16, {0.35, 0.6, 0.3, a});
        for (double s : {-1.0, 1.0})
            pen.disc({5 * s, 8}, 3, {1, 0.9, 0.3, a});
    }
    if (f < 0.15)
        return;
    // Stretches the remaining 0.85 of the cycle to 0..1, so each effect below can use p as its
    // progress and a2 as its fade, reaching zero alpha as the cycle ends.
    const double p = std::clamp((f - 0.15) / 0.85, 0.0, 1.0), a2 = 1 - p;
    if (value == "petal") {
        for (int i = 0; i < 12; ++i) {
            // Twelve petals fly out 30 degrees apart while the squared term pulls them down ever
            // faster: at p = 0.5 the ring has radius 35 and has sunk by 10.
            const Vec2 at = v + Vec2::from_angle(TAU * i / 12 + 0.3) * (70 * p) + Vec2(0, 40 * p * p);
            const Color c = i % 2 == 0 ? Color{1, 0.65, 0.82} : Color{1, 0.8, 0.82};
            pen.ellipse(at, 5, 0.55, i + 6 * p, c.with_alpha(a2));
        }
    } else if (value == "soul") {
        const Vec2 head = v + Vec2(6 * std::sin(9 * p), -70 * p);
        pen.glow(head, 30, {0.6, 0.85, 1.0, 0.6 * a2});
        pen.disc(head, 13, {0.75, 0.92, 1.0, 0.85 * a2});
        pen.poly({head + Vec2(-13, 0), head + Vec2(13, 0), head + Vec2(6 * std::sin(8 * t), 28)},
                 {0.75, 0.92, 1.0, 0.6 * a2});
        for (double s : {-1.0, 1.0})
            pen.disc(head + Vec2(4 * s, -2), 2.2, {0.1, 0.2, 0.4, a2});
    } else if (value == "ash") {
        for (int i = 0; i < 14; ++i) {
            // The flakes start in columns 5 units apart at y = 16 and sway as they rise. A higher
            // index climbs further, 40 units for i = 0 and 92 for i = 13, which pulls the row
            // apart.
            const Vec2 at = Vec2(0, 26) + Vec2((i - 7) * 5 + 8 * std::sin(3.1 * i + 5 * p), -10 - (40 + 4 * i) * p);
            const Color c = i % 3 == 0 ? Color{1, 0.45, 0.15} : Color{0.55, 0.5, 0.48};
            pen.rect(at.x, at.y, 4, 4, c.with_alpha(a2));
        }
    } else {
        // Any other value gets this plain burst, a growing disc inside a faster growing ring.
        pen.disc(v, 10 + 26 * p, {1, 0.9, 0.7, 0.5 * a2});
        pen.circle(v, 12 + 34 * p, {1, 0.95, 0.85, a2}, 2);
    }
}

void ItemPreview::_core(const UnitPen& pen, std::string_view value, double t) {
    const Color col = core_color(value);
    pen.poly({{-34, 40}, {34, 40}, {24, 30}, {-24, 30}}, {0.3, 0.28, 0.3});
    // The gem, its glow and the arc all hang on cc and so bob together over the fixed plinth. At
    // its lowest, cc.y is -2 and the gem's tip is at y = 28, still 2 units above the plinth's top
    // edge.
    const Vec2 cc{0, -6 + 4 * std::sin(1.8 * t)};
    pen.glow(cc, 60, col.with_alpha(0.45));
    const Vec2 top = cc + Vec2(0, -34), right = cc + Vec2(20, 0), bottom = cc + Vec2(0, 30), left = cc + Vec2(-20, 0);
    const Vec2 inner = cc + Vec2(2, 2);
    // The four facets share the point inner, slightly off centre, and darken from upper left to
    // lower right as if lit from there. The outline comes afterwards and covers their outer edges.
    pen.poly({top, inner, left}, col.lightened(0.25));
    pen.poly({top, right, inner}, col);
    pen.poly({left, inner, bottom}, col.darkened(0.25));
    pen.poly({inner, right, bottom}, col.darkened(0.45));
    pen.polyline({top, right, bottom, left}, col.lightened(0.6), 1.5, true);
    if (value == "obsidian") {
        // Pulses between 0.4 and 1, and the cross crack takes 0.7 of it, so both glow in step.
        const double a = 0.7 + 0.3 * std::sin(3 * t);
        pen.polyline({top + Vec2(0, 8), inner, bottom - Vec2(0, 8)}, {1, 0.5, 0.15, a}, 2);
        pen.polyline({left + Vec2(4, 0), inner, right - Vec2(4, 0)}, {1, 0.5, 0.15, 0.7 * a}, 1.5);
    } else if (value == "jade") {
        pen.line(top + Vec2(-3, 10), left + Vec2(6, 2), {1, 1, 1, 0.5}, 1.5);
    }
    pen.arc(cc, 44, 1.4 * t, 1.4 * t + 1.2 * PI, col.with_alpha(0.7), 2.5);
}

void ItemPreview::_wall(const UnitPen& pen, std::string_view value, double t) {
    const Color stone = value == "ice"     ? Color{0.55, 0.78, 0.95}
                        : value == "spike" ? Color{0.3, 0.27, 0.28}
                                           : Color{0.42, 0.4, 0.44};
    const double left = -90, top = -8, width = 180, height = 44;
    pen.rect(left, top, width, height, stone);
    const Color joint = stone.darkened(0.35);
    for (double y : {11.0, 22.0, 33.0})
        pen.line({left, top + y}, {left + width, top + y}, joint, 1.5);
    for (int course = 0; course < 3; ++course) {
        for (int j = 0; j < 7; ++j) {
            // The middle course is shifted by half a stone to give a running bond. Joints on or
            // past the wall's ends are skipped: 0 and 180 in the outer courses, 195 in the middle
            // one.
            const double x = 30 * j + (course == 1 ? 15 : 0);
            if (x <= 0 || x >= width)
                continue;
            pen.line({left + x, top + 11 * course}, {left + x, top + 11 * (course + 1)}, joint, 1.5);
        }
    }
    for (int k = 0; k < 5; ++k)
        pen.rect(left + 8 + 36 * k, top - 16, 22, 16, stone.lightened(0.08));
    if (value == "spike") {
        for (int k = 0; k < 9; ++k) {
            const double x = left + 10 + 20 * k;
            pen.poly({{x, top + height}, {x + 10, top + height}, {x + 5, top + height + 18}}, {0.75, 0.75, 0.8});
            pen.poly({{x + 1, top - 16}, {x + 9, top - 16}, {x + 5, top - 32}}, {0.65, 0.65, 0.7});
        }
    } else if (value == "ice") {
        for (int k = 0; k < 7; ++k) {
            const double x = left + 14 + 26 * k;
            // The remainder cycles the icicle lengths through 14, 20 and 26 units.
            pen.poly({{x, top + height}, {x + 12, top + height}, {x + 6, top + height + 14 + 6 * (k % 3)}},
                     {0.85, 0.95, 1.0, 0.9});
        }
        pen.polyline({{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}},
                     {1, 1, 1, 0.7}, 2, true);
        const double x = left + width * WidgetArt::frac(0.5 * t);
        pen.line({x, top}, {x - 20, top + height}, {1, 1, 1, 0.5}, 4);
    }
}

void ItemPreview::_theme(const UnitPen& pen, std::string_view value, double t, Vec2 size) {
    Color sky{0.08, 0.02, 0.04}, moon{0.95, 0.3, 0.25};
    if (value == "bluemoon") {
        sky = {0.02, 0.05, 0.14};
        moon = {0.6, 0.8, 1.0};
    } else if (value == "snow") {
        sky = {0.06, 0.08, 0.14};
        moon = {0.9, 0.94, 1.0};
    } else if (value == "bloom") {
        sky = {0.14, 0.05, 0.12};
        moon = {1.0, 0.75, 0.85};
    }
    const double u = pen.unit();
    // Turns the widget's pixels back into design units, so the scene reaches the widget's real
    // edges less a margin of 10 at the sides and 4 above and below. A 240 × 240 widget has a unit
    // of about 1.09, which gives left = -100 and top = -106.
    const double left = -size.x / 2 / u + 10, right = size.x / 2 / u - 10;
    const double top = -size.y / 2 / u + 4, bottom = size.y / 2 / u - 4;
    const double w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    pen.rect(left, top, w, h, sky);
    pen.rect(left, top + 0.6 * h, w, 0.4 * h, sky.lightened(0.06));
    const Vec2 m{left + 0.72 * w, top + 0.35 * h};
    pen.glow(m, 50, moon.with_alpha(0.5));
    pen.disc(m, 20, moon);
    const Color night{0.02, 0.02, 0.03};
    pen.rect(left + 20, bottom - 34, 110, 34, night);
    pen.rect(left + 56, bottom - 60, 26, 60, night);
    for (int k = 0; k < 12; ++k) {
        // Positions are computed from k and t alone, with no stored particles: the multiples of 37
        // and 23 scatter the starting points, the remainders vary the speeds, and wrapping by w
        // and h brings a particle back in on the opposite side.
        const double x = left + WidgetArt::wrap(37 * k + t * (10 + 6 * (k % 3)), w);
        const double y = top + WidgetArt::wrap(23 * k + t * (18 + 5 * (k % 4)), h);
        if (value == "snow")
            pen.disc({x, y}, 1.5 + k % 2, {1, 1, 1, 0.85});
        else if (value == "bloom")
            pen.ellipse({x, y}, 3, 0.55, k + 2 * t, {1, 0.7, 0.85, 0.9});
        else
            pen.disc({x, bottom - (y - top)}, 1.5, moon.with_alpha(0.7));
    }
    pen.polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, FantasyButton::BRONZE.with_alpha(0.8), 2,
                 true);
}

void ItemPreview::_title(const UnitPen& pen, double t) {
    pen.glow({0, 0}, 90, 50, {1, 0.6, 0.25, 0.3});
    for (double s : {-1.0, 1.0})
        pen.poly({{80 * s, -14}, {106 * s, -14}, {96 * s, 0}, {106 * s, 14}, {80 * s, 14}}, {0.5, 0.06, 0.1});
    pen.rect(-80, -18, 160, 36, {0.72, 0.1, 0.14});
    pen.polyline({{-80, -18}, {80, -18}, {80, 18}, {-80, 18}}, GOLD, 2, true);
    const Vec2 b{0, -38};
    pen.poly({b + Vec2(-16, 8), b + Vec2(-16, -6), b + Vec2(-8, 2), b + Vec2(0, -10), b + Vec2(8, 2), b + Vec2(16, -6),
              b + Vec2(16, 8)},
             GOLD);
    for (int k = 0; k < 3; ++k)
        pen.line({-80 + 14 + 6.0 * k, (k - 1) * 6.0}, {80 - 14 - 6.0 * k, (k - 1) * 6.0},
                 GOLD.with_alpha(0.15 + 0.1 * std::sin(3 * t + k)), pen.pixel());
}

void ItemPreview::_consumable(const UnitPen& pen, std::string_view value, double t) {
    const double p = 0.5 + 0.5 * std::sin(3 * t);
    if (value == "reroll") {
        for (int k = 0; k < 3; ++k) {
            const Vec2 c((k - 1) * 22.0, 6);
            const double r = (k - 1) * 0.28;
            const std::vector<Vec2> card = turned(c, r, {{-18, -28}, {18, -28}, {18, 26}, {-18, 26}});
            pen.poly(card, {0.2, 0.12, 0.3});
            pen.polyline(card, GOLD, 2, true);
            // The offset is turned by the card's own angle, which keeps the gem in place on the
            // tilted card.
            pen.disc(c + Vec2(0, -2).rotated(r), 7, {0.7, 0.45, 1.0});
        }
        const double a0 = 2 * t, a1 = a0 + 1.4 * PI;
        pen.arc({0, 4}, 50, a0, a1, {0.6, 0.9, 1.0, 0.8}, 3);
        // Uses the arc's centre, radius and end angle, so the dot stays on its leading tip; change
        // them together.
        pen.disc(Vec2(0, 4) + Vec2::from_angle(a1) * 50, 5, {0.6, 0.9, 1.0});
    } else if (value == "revive") {
        pen.glow({0, 0}, 60, {1, 0.4, 0.4, 0.3 + 0.2 * p});
        // From k = 0 to 2 the feathers get shorter, lower and fainter. The wings must come before
        // the heart, which hides their roots at x = ±14.
        for (double s : {-1.0, 1.0})
            for (int k = 0; k < 3; ++k)
                pen.poly(
                    {{14 * s, -6.0 + 6 * k}, {(52 - 8 * k) * s, -26.0 + 12 * k}, {(40 - 8 * k) * s, -12.0 + 12 * k}},
                    {1, 0.95, 0.85, 0.9 - 0.15 * k});
        const Vec2 h{0, 2};
        const Color heart{0.9, 0.15, 0.25};
        // Two discs and a triangle overlap to form the heart, so they need the same opaque colour
        // or the seams would show.
        pen.disc(h + Vec2(-9, -6), 12, heart);
        pen.disc(h + Vec2(9, -6), 12, heart);
        pen.poly({h + Vec2(-20, -2), h + Vec2(20, -2), h + Vec2(0, 24)}, heart);
        pen.disc(h + Vec2(-12, -10), 3, {1, 0.8, 0.8});
    } else if (value == "spin") {
        pen.rect(-56, -26, 112, 52, {0.85, 0.6, 0.2});
        pen.polyline({{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}, {0.95, 0.75, 0.35}, 2, true);
        for (double s : {-1.0, 1.0})
            pen.disc({56 * s, 0}, 9, {0.07, 0.05, 0.09});
        for (int k = 0; k < 8; ++k) {
            // Each wedge covers an eighth of a turn, its rim made of four chords. The even number
            // of wedges lets the two colours alternate all the way round.
            const double a0 = 2.5 * t + TAU * k / 8, a1 = a0 + TAU / 8;
            std::vector<Vec2> wedge = {{0, 0}};
            for (int j = 0; j <= 4; ++j)
                wedge.push_back(Vec2::from_angle(a0 + (a1 - a0) * j / 4) * 16);
            pen.poly(wedge, k % 2 == 0 ? Color{0.85, 0.15, 0.25} : Color{1, 0.9, 0.7});
        }
        pen.disc({0, 0}, 4, GOLD);
    } else if (value == "double") {
        const Color stone = Color{0.85, 0.1, 0.18}.lerp({1, 0.35, 0.4}, 0.5 * p);
        for (Vec2 c : {Vec2(-20, -4), Vec2(4, 2)}) {
            // The larger drop is drawn first, and what the smaller one leaves uncovered becomes
            // the setting's rim.
            pen.poly(CharmIcon::_drop(c, 18), {0.7, 0.5, 0.22});
            pen.poly(CharmIcon::_drop(c + Vec2(0, 1), 13), stone);
        }
        if (std::shared_ptr<Font> bold = Art::bold_font()) {
            // The text is drawn on the canvas directly, so its size has to be scaled to whole
            // pixels here. Below a unit of 1/30 it rounds down to 0 and the label is left out;
            // without a font only the drops appear.
            const int px = static_cast<int>(std::floor(30 * pen.unit()));
            if (px > 0)
                pen.canvas().draw_string(bold.get(), pen.p(30, 34), "×2", px, GOLD);
        }
    }
}

void ItemPreview::_bundle(const UnitPen& pen, std::string_view id, const std::shared_ptr<Texture>& painted, double t) {
    // A painted bundle does not animate, since update stops before advancing the time, so its glow
    // gets a fixed strength: alpha 0.31, against a pulse from 0.25 to 0.45 behind the drawn chest.
    const double p = painted ? 0.3 : 0.5 + 0.5 * std::sin(2.5 * t);
    pen.glow({0, 0}, 80, 70, GOLD.with_alpha(0.25 + 0.2 * p));
    if (painted) {
        // The square runs from -75 to 75 in x and from -84 to 66 in y, so it overhangs the design
        // box by 24 units above and 6 below.
        const Vec2 corner = pen.p(-75, -84);
        const double side = 150 * pen.unit();
        pen.canvas().draw_texture_rect(painted, Rect2(corner, Vec2(side, side)));
        return;
    }
    const Color col = bundle_color(id);
    pen.rect(-46, -6, 92, 46, col);
    pen.poly({{-48, -6}, {48, -6}, {40, -34}, {-40, -34}}, col.lightened(0.15));
    // The gold bands go over the body and lid and hide the line where they meet; the lock plate
    // follows because it sits on the upright band.
    pen.rect(-46, -6, 8, 46, GOLD);
    pen.rect(38, -6, 8, 46, GOLD);
    pen.rect(-6, -34, 8, 74, GOLD);
    pen.rect(-48, -8, 96, 6, GOLD);
    pen.rect(-7, -2, 14, 14, GOLD.darkened(0.2));
    for (int k = 0; k < 4; ++k) {
        // The sparks start a quarter turn apart. The factor 1.3 in the height keeps x and y out of
        // step, so they weave between y = -50 and -30 and do not follow a plain ellipse.
        const double a = 1.5 * t + TAU * k / 4;
        pen.disc({56 * std::cos(a), -40 + 10 * std::sin(1.3 * a)}, 2 + p, {1, 0.95, 0.7, 0.8});
    }
}
