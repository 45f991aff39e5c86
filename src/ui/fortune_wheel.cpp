/*
 * Keeps one growing rotation, angle, and derives everything on the wheel from it. A spin fixes its
 * start and end angles up front; update() then eases angle between them, counts clicks, ends the
 * spin and moves the prize widgets, and draw() paints the disc at the same rotation. _clock holds
 * the spin state: negative is idle, otherwise it is the seconds spun so far. The prizes are child
 * controls, so _place_labels() has to follow a change of angle or they drift off their wedges.
 */
#include "ui/fortune_wheel.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/format.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "ui/charm_icon.h"
#include "ui/medal_icon.h"
#include "ui/medallion_button.h"
#include "ui/widget_art.h"

namespace {

constexpr Color GOLD_LINE{0.85, 0.62, 0.3};
constexpr Color RIM_DARK{0.3, 0.18, 0.06};
constexpr Color BIG_EVEN{0.5, 0.3, 0.06};
constexpr Color BIG_ODD{0.45, 0.22, 0.05};
constexpr int ARC_POINTS = 13;
constexpr int RIM_POINTS = 96;
constexpr double ICON = 44;
constexpr double LABEL_RADIUS = 0.62;

// segment_at() and spin_end() need a result from 0 up to one turn, for negative angles as well.
double wrap_tau(double x) {
    return WidgetArt::wrap(x, TAU);
}

// WHEEL_BIG lists segment indices, so a prize counts as big by its place on the wheel, not by its
// reward.
bool is_big(int j) {
    return std::find(LiveOps::WHEEL_BIG.begin(), LiveOps::WHEEL_BIG.end(), j) != LiveOps::WHEEL_BIG.end();
}

Vec2 polar(Vec2 c, double r, double a) {
    return c + Vec2(std::cos(a), std::sin(a)) * r;
}

// A wedge from the centre along an arc of radius r, a0 to a1.
std::vector<Vec2> wedge(Vec2 c, double r, double a0, double a1) {
    std::vector<Vec2> pts;
    pts.reserve(ARC_POINTS + 1);
    pts.push_back(c);
    // Thirteen points make twelve steps, so dividing by ARC_POINTS - 1 puts the last point on a1
    // and neighbouring wedges meet. A 45° wedge gets chords of 3.75°.
    for (int i = 0; i < ARC_POINTS; i++)
        pts.push_back(polar(c, r, a0 + (a1 - a0) * i / (ARC_POINTS - 1)));
    return pts;
}

// A thin diamond of length len and width w centred on p, its long axis at angle a.
void diamond(Canvas& canvas, Vec2 p, double len, double w, double a, const Color& col) {
    const Vec2 along(std::cos(a), std::sin(a));
    const Vec2 across(-along.y, along.x);
    canvas.draw_polygon({p + along * (len / 2), p + across * (w / 2), p - along * (len / 2), p - across * (w / 2)}, col,
                        true);
}

} // namespace

FortuneWheel::FortuneWheel() {
    name = "FortuneWheel";
    custom_minimum_size = {SIZE, SIZE};
    mouse_filter = MouseFilter::Ignore;
}

int FortuneWheel::segments() {
    return static_cast<int>(LiveOps::WHEEL.size());
}

double FortuneWheel::seg_angle() {
    return TAU / segments();
}

// Turning the disc forward brings lower-numbered segments under the pointer, hence the negated
// angle. With eight segments, 100° becomes -100°, wraps to 260°, and 260 / 45 = 5.8 gives segment
// 5.
int FortuneWheel::segment_at(double angle) {
    // Segment j starts at screen angle angle + j·seg − π/2, and the pointer stands at −π/2.
    const int j = static_cast<int>(std::floor(wrap_tau(-angle) / seg_angle()));
    // Rounding can push the quotient up to segments(); the clamp keeps the result a valid index.
    return std::clamp(j, 0, segments() - 1);
}

// The inverse of segment_at(). With eight segments, index 2, offset 0 and from = 370°: the target
// -112.5° wraps to 247.5°, the base is 360°, and the end is 360 + 1800 + 247.5 = 2407.5°, which
// segment_at() maps back to 2.
double FortuneWheel::spin_end(double from, int index, double offset) {
    const double seg = seg_angle();
    // At 0.3 the stop still keeps a fifth of a segment away from the nearer boundary, so rounding
    // cannot tip it into the neighbour.
    const double u = std::clamp(offset, -LANDING_SPREAD, LANDING_SPREAD);
    const double target = -(index + 0.5) * seg + u * seg;
    // The whole turns already made. Dropping the remainder lets the wrapped target be added as an
    // absolute position on the disc.
    const double base = from - wrap_tau(from);
    return base + TURNS * TAU + wrap_tau(target);
}

// The parity of elapsed steps plus k decides. While spinning, time 0.3 gives step 2 and lights the
// even bulbs; from 0.375 step 3 lights the odd ones. An even BULBS keeps the alternation intact
// where the last bulb meets the first.
bool FortuneWheel::bulb_lit(int k, double time, bool spinning) {
    const double rate = spinning ? 8 : 2;
    return (static_cast<int64_t>(std::floor(time * rate)) + k) % 2 == 0;
}

void FortuneWheel::spin_to(int index, std::function<void()> done) {
    spin_to_at(index, Rng::presentation().randf_range(-LANDING_SPREAD, LANDING_SPREAD), std::move(done));
}

void FortuneWheel::spin_to_at(int index, double offset, std::function<void()> done) {
    index = std::clamp(index, 0, segments() - 1);
    _start = angle;
    _end = spin_end(angle, index, offset);
    // Taken from the current angle so that the first update of a spin does not click for a
    // boundary it never crossed.
    _boundary = static_cast<int64_t>(std::floor(angle / seg_angle()));
    _clock = 0;
    _done = std::move(done);
}

void FortuneWheel::on_enter() {
    Control::on_enter();
    // Entering again must not add a second set of children.
    if (!_prizes.empty())
        return;
    for (const WheelSegment& s : LiveOps::WHEEL) {
        const bool medals = s.reward.medals > 0;
        std::unique_ptr<Control> icon;
        if (medals)
            icon = MedalIcon::make(ICON);
        else
            icon = CharmIcon::make(ICON);
        icon->mouse_filter = MouseFilter::Ignore;
        icon->set_size({ICON, ICON});
        // The plain pointer is taken before add_child() receives ownership; the handle below is
        // built from it.
        Control* i = icon.get();
        add_child(std::move(icon));
        auto* amount = add<Label>();
        amount->name = "PrizeAmount";
        amount->text = fmt("×%d", medals ? s.reward.medals : s.reward.charms);
        amount->set_font(Art::bold_font());
        amount->set_font_size(20);
        amount->set_font_color({1, 1, 1, 1});
        amount->set_outline(6, {0, 0, 0, 0.9});
        amount->horizontal_alignment = HAlign::Center;
        amount->mouse_filter = MouseFilter::Ignore;
        amount->set_size({80, 26});
        _prizes.push_back({Handle<Control>(i), Handle<Label>(amount)});
    }
    _place_labels();
}

void FortuneWheel::update(double dt) {
    Control::update(dt);
    _time += dt;
    if (_clock >= 0) {
        _clock += dt;
        const double k = std::min(_clock / SPIN_TIME, 1.0);
        // Cubic ease-out: fast at first, at rest by the end. Half the time covers 1 - 0.125 = 87.5
        // % of the way.
        const double e = 1 - std::pow(1 - k, 3);
        angle = _start + (_end - _start) * e;
        const int64_t b = static_cast<int64_t>(std::floor(angle / seg_angle()));
        // Only a change of segment number is noticed, so one update adds at most one click.
        if (b != _boundary) {
            _boundary = b;
            _clicks++;
            if (Sfx* sfx = Sfx::get())
                sfx->play("click");
        }
        if (k >= 1) {
            // The spin is closed and the callback moved out before it runs, so done may start
            // another spin without its new _clock and _done being wiped. The wheel is used again
            // after the call, so done must not destroy it.
            _clock = -1;
            std::function<void()> done = std::move(_done);
            _done = nullptr;
            if (done)
                done();
        }
    }
    _place_labels();
    redraw();
}

// Moves the prizes round with the disc but leaves them upright. Called from on_enter() too, so
// that they have a place before the first update.
void FortuneWheel::_place_labels() {
    const Vec2 s = size();
    const Vec2 c = s * 0.5;
    const double half = std::min(s.x, s.y) / 2;
    const int n = segments();
    for (int j = 0; j < n && j < static_cast<int>(_prizes.size()); j++) {
        const double a = angle + (j + 0.5) * TAU / n - PI / 2;
        const Vec2 p = polar(c, LABEL_RADIUS * half, a);
        // The icon's centre sits 10 above p and its lower edge 12 below, which leaves a gap of 2
        // before the amount at 14. The -40 is half the label's width.
        if (Control* icon = _prizes[j].icon.get())
            icon->set_position(p + Vec2(-ICON / 2, -10 - ICON / 2));
        if (Label* amount = _prizes[j].amount.get())
            amount->set_position(p + Vec2(-40, 14));
    }
}

void FortuneWheel::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Vec2 c = s * 0.5;
    // The margin of 14 leaves room for the rim, whose 16-wide stroke is centred on R.
    const double R = std::min(s.x, s.y) / 2 - 14;
    if (R <= 0)
        return;
    const int n = segments();
    const double seg = seg_angle();

    WidgetArt::glow(canvas, Rect2(c - Vec2(1.4 * R, 1.4 * R), Vec2(2.8 * R, 2.8 * R)), {1.0, 0.45, 0.6, 0.25});
    canvas.draw_circle(c + Vec2(0, 8), R + 10, {0, 0, 0, 0.5}, true, 1, true);

    for (int j = 0; j < n; j++) {
        const double a0 = angle + j * seg - PI / 2;
        const double a1 = a0 + seg;
        const bool big = is_big(j);
        const Color fill = big ? (j % 2 == 0 ? BIG_EVEN : BIG_ODD) : SEG_COLORS[j % 2];
        canvas.draw_polygon(wedge(c, R, a0, a1), fill, true);
        canvas.draw_polygon(wedge(c, 0.45 * R, a0, a1), {1, 1, 1, 0.04}, true);
        canvas.draw_line(c, polar(c, R, a0), GOLD_LINE, 3, true);
        if (big) {
            const double mid = a0 + seg / 2;
            const Vec2 p = polar(c, 0.86 * R, mid);
            // Two crossed diamonds form the star; their angles are fixed, so it stays upright as
            // the wedge turns.
            diamond(canvas, p, 14, 4, -PI / 2, BIG);
            diamond(canvas, p, 14, 4, 0, BIG);
        }
    }

    canvas.draw_arc(c, R, 0, TAU, RIM_POINTS, RIM_DARK, 16, true);
    canvas.draw_arc(c, R, 0, TAU, RIM_POINTS, GOLD_LINE, 9, true);
    canvas.draw_arc(c, R - 3, 1.05 * PI, 1.75 * PI, 24, {1.0, 0.92, 0.7, 0.8}, 2.5, true);

    const bool turning = spinning();
    for (int k = 0; k < BULBS; k++) {
        // The bulbs' places ignore angle: the rim stands still while the wedges turn inside it.
        const Vec2 p = polar(c, R, k * TAU / BULBS);
        if (bulb_lit(k, _time, turning)) {
            WidgetArt::glow(canvas, Rect2(p - Vec2(10, 10), Vec2(20, 20)), {1.0, 0.8, 0.4, 0.5});
            canvas.draw_circle(p, 4.5, {1.0, 0.9, 0.55}, true, 1, true);
        } else {
            canvas.draw_circle(p, 4.5, {0.5, 0.25, 0.1}, true, 1, true);
        }
    }

    canvas.draw_circle(c, 40, {0.25, 0.15, 0.06}, true, 1, true);
    canvas.draw_circle(c, 34, {0.75, 0.52, 0.22}, true, 1, true);
    canvas.draw_circle(c, 26, {0.4, 0.06, 0.1}, true, 1, true);
    MedallionButton::draw_icon(canvas, "gift", c, 18, BIG, _time, this);

    // The pointer stands still at the top, pointing down into the wheel.
    const double base_y = c.y - (R + 22);
    // The tip reaches 26 inside the rim's centre line, over the wedges, so the pointer is painted
    // last.
    const double tip_y = c.y - (R - 26);
    canvas.draw_polygon({{c.x - 18, base_y}, {c.x + 18, base_y}, {c.x, tip_y}}, {0.2, 0.05, 0.05}, true);
    canvas.draw_polygon({{c.x - 13, base_y + 3}, {c.x + 13, base_y + 3}, {c.x, tip_y - 6}}, {1.0, 0.82, 0.4}, true);
    canvas.draw_circle({c.x, base_y + 4}, 8, {0.6, 0.08, 0.12}, true, 1, true);
}
