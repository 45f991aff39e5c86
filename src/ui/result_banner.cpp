/*
 * Builds and animates the head of a result popup from a mood, an accent colour and an optional
 * star count. make() fills the fields and labels, on_enter() starts the tween that writes _pop,
 * update() advances _time and the sparks, and draw() reads that state without changing it. Drawing
 * goes from back to front: glow, rays, sparks, emblem, stars. The emblems move as functions of
 * _time alone, which lets their draw methods stay const.
 */
#include "ui/result_banner.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "services/sfx.h"
#include "ui/ui_theme.h"

namespace {

constexpr double CX = ResultBanner::WIDTH / 2;
constexpr Color SPARK_WARM{1.0, 0.85, 0.5};
constexpr Color SPARK_ASH{0.6, 0.55, 0.55};
constexpr Color SUN_RAY{1.0, 0.8, 0.4, 0.85};
constexpr Color SKYLINE{0.06, 0.05, 0.09};
constexpr Color GOLD{1.0, 0.8, 0.3};
constexpr Color GEM_BLUE{0.4, 0.8, 1.0};
constexpr Color GEM_RED{1.0, 0.3, 0.35};
constexpr Color CRACK_DARK{0.08, 0.02, 0.03};
constexpr Color BONE{0.82, 0.78, 0.72};
constexpr Color SKULL_DARK{0.08, 0.03, 0.05};
constexpr Color STAR_GLOW{1.0, 0.8, 0.3, 0.45};
constexpr Color STAR_DEEP{0.75, 0.5, 0.12};
constexpr Color STAR_FACE{1.0, 0.82, 0.3};
constexpr Color STAR_EMPTY{0.16, 0.13, 0.22};
constexpr Color STAR_RIM{0.42, 0.36, 0.5};

// star_points gives ten points without repeating the first, so the edge back to the start has to
// come from the line style.
const LineStyle CLOSED(LineJoint::Sharp, LineCap::None, LineCap::None, true);

// Scales about one point first, then shifts, so the shift itself is not scaled. With scale 0.9 and
// a shift of (0, 2), a point 50 left of the centre ends 45 left and 2 lower. The points are taken
// by value, so the caller's outline stays usable for another layer.
std::vector<Vec2> moved(std::vector<Vec2> points, Vec2 by, double scale = 1, Vec2 about = {}) {
    for (Vec2& p : points)
        p = about + (p - about) * scale + by;
    return points;
}

// Angles run from PI to 2 PI in 24 steps of 7.5 degrees. With y growing downwards that is the half
// above c, and the polygon's closing edge forms the flat base.
std::vector<Vec2> upper_half_disc(Vec2 c, double r) {
    std::vector<Vec2> out;
    for (int i = 0; i < 25; i++)
        out.push_back(c + Vec2::from_angle(PI + PI * i / 24) * r);
    return out;
}

void fill_rect(Canvas& c, double x0, double y0, double x1, double y1, const Color& colour) {
    c.draw_rect({{x0, y0}, {x1 - x0, y1 - y0}}, colour);
}

// Two thin rhombi crossed at right angles, each half as wide at the waist as r: r = 8 gives arms 8
// long and 4 wide. Callers pass a pulsing radius, so the glint vanishes while it is below 1.
void glint(Canvas& c, Vec2 at, double r) {
    if (r < 1)
        return;
    const double w = 0.25 * r;
    c.draw_polygon({at + Vec2(0, -r), at + Vec2(w, 0), at + Vec2(0, r), at + Vec2(-w, 0)}, UITheme::WHITE, true);
    c.draw_polygon({at + Vec2(-r, 0), at + Vec2(0, -w), at + Vec2(r, 0), at + Vec2(0, w)}, UITheme::WHITE, true);
}

} // namespace

// The same base seed as make() uses for DAWN, whose value is 0, so a banner constructed directly
// draws the same random numbers as a dawn one.
ResultBanner::ResultBanner() : _rng(0x6b6f7276) {
    name = "ResultBanner";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::LinearMipmap;
}

std::unique_ptr<ResultBanner> ResultBanner::make(Mood mood, std::string title, std::string subtitle,
                                                 const Color& colour, int stars) {
    auto b = std::make_unique<ResultBanner>();
    b->mood = mood;
    b->accent = colour;
    b->stars = stars;
    // Each mood its own sparks: the same banner always looks the same at the same moment.
    b->_rng.seed(0x6b6f7276u + static_cast<uint64_t>(mood));
    // Zero stars is not the same as no stars: 0 takes the taller size and shows three empty slots,
    // while a negative count leaves the row out.
    b->custom_minimum_size = {WIDTH, stars >= 0 ? HEIGHT_STARS : HEIGHT};

    Label* t = UITheme::add_to(*b, UITheme::make_heading(std::move(title), 44, colour.lightened(0.25), HAlign::Center));
    t->set_font(Art::bold_font());
    t->set_outline(12, colour.darkened(0.75));
    t->vertical_alignment = VAlign::Center;
    t->set_position({0, 142});
    t->set_size({WIDTH, 62});
    b->_title = t;
    // Without a subtitle no label is made and _subtitle stays unset, so callers of
    // subtitle_label() must be ready for null.
    if (!subtitle.empty()) {
        Label* s = UITheme::add_to(*b, UITheme::make_label(std::move(subtitle), 20, UITheme::TEXT_DIM, HAlign::Center));
        // The subtitle has a single row from y 202 to 230, inside the 236 of the shorter banner,
        // so a long text is clipped instead of growing past it.
        s->clip_text = true;
        s->vertical_alignment = VAlign::Center;
        s->set_position({0, 202});
        s->set_size({WIDTH, 28});
        b->_subtitle = s;
    }
    return b;
}

Label* ResultBanner::title_label() const {
    return _title.get();
}

Label* ResultBanner::subtitle_label() const {
    return _subtitle.get();
}

void ResultBanner::on_enter() {
    // _popped keeps the stars from popping and chiming again if the banner enters the tree a
    // second time.
    if (_popped || stars < 0)
        return;
    _popped = true;
    _pop_tween = Tween::create(this);
    // The steps run one after another: after the 0.35 s wait the slots finish at 0.67, 0.99 and
    // 1.31 s.
    _pop_tween->tween_interval(STAR_WAIT);
    for (int i = 0; i < 3; i++) {
        _pop_tween->tween_method([this, i](double v) { _pop[size_t(i)] = v; }, 0.0, 1.0, STAR_POP)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
        // The callback is queued behind its slot's pop, which puts the chime at the end of it.
        // Unearned slots pop silently, yet still take their time in the sequence.
        if (i < stars)
            _pop_tween->tween_callback([] {
                if (Sfx* sfx = Sfx::get())
                    sfx->play("upgrade");
            });
    }
}

void ResultBanner::update(double dt) {
    // Time stands still while the banner is hidden, so motion tied to the first moments, such as
    // the shield's shake, is not used up unseen.
    if (!is_visible_in_tree())
        return;
    _time += dt;
    _step_sparks(dt);
    redraw();
}

void ResultBanner::_step_sparks(double dt) {
    const bool happy = mood == DAWN || mood == VICTORY;
    // A chance per frame that gives about 14 sparks a second at usual frame rates: at dt = 1/60 it
    // is 0.23. At most one is born per frame, and a full list draws no random number at all.
    if (static_cast<int>(_sparks.size()) < MAX_SPARKS && _rng.randf() < dt * SPARKS_PER_SECOND) {
        Spark s;
        s.position.x = CX + _rng.randf_range(-170, 170);
        if (happy) {
            s.position.y = EMBLEM_Y + 40;
            // Braced lists evaluate left to right, so the random draws come in a fixed order.
            // Reordering them, or adding one, changes the whole spark pattern of a given seed.
            s.velocity = {_rng.randf_range(-6, 6), _rng.randf_range(-55, -25)};
            s.life = _rng.randf_range(1.4, 2.4);
        } else {
            s.position.y = 0;
            s.velocity = {_rng.randf_range(-8, 8), _rng.randf_range(18, 40)};
            s.life = _rng.randf_range(2.0, 3.2);
        }
        _sparks.push_back(s);
    }
    // Walks backwards so that an erase shifts just the sparks already stepped. The test before the
    // decrement also ends the unsigned index cleanly at 0 and on an empty list.
    for (size_t i = _sparks.size(); i-- > 0;) {
        Spark& s = _sparks[i];
        s.position += s.velocity * dt;
        s.age += dt;
        if (s.age >= s.life)
            _sparks.erase(_sparks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Steps of 36 degrees, alternating outer and inner corners: r = 30 puts the even points at 30 and
// the odd ones at 13.5.
std::vector<Vec2> ResultBanner::star_points(Vec2 c, double r) {
    std::vector<Vec2> out;
    for (int k = 0; k < 10; k++)
        out.push_back(c + Vec2::from_angle(-PI / 2 + PI * k / 5) * (k % 2 == 0 ? r : 0.45 * r));
    return out;
}

void ResultBanner::draw(Canvas& canvas) {
    const Vec2 e = emblem_centre();
    canvas.draw_texture_rect(Art::glow_texture(), {e - Vec2(170, 120), {340, 240}}, accent.with_alpha(0.45));
    const bool happy = mood == DAWN || mood == VICTORY;
    if (happy) {
        const Color ray = accent.lightened(0.4).with_alpha(0.07);
        for (int k = 0; k < 14; k++) {
            // Fourteen evenly spaced wedges turning at 0.25 radians a second, so a full turn takes
            // about 25 s.
            const double a = TAU * k / 14 + 0.25 * _time;
            canvas.draw_polygon({e, e + Vec2::from_angle(a - 0.06) * 150, e + Vec2::from_angle(a + 0.06) * 150}, ray,
                                true);
        }
    }
    for (const Spark& s : _sparks) {
        // Half a sine wave over the spark's life: invisible at birth, brightest halfway, gone at
        // the end. _step_sparks removes a spark once age reaches life, so the ratio stays below 1.
        const double a = std::sin(PI * s.age / s.life);
        Color c = happy ? SPARK_WARM.with_alpha(0.8 * a)
                        : (mood == DEFEAT ? accent.lightened(0.3).with_alpha(0.6 * a) : SPARK_ASH.with_alpha(0.6 * a));
        canvas.draw_circle(s.position, 2.2, c, true, 1, true);
    }
    switch (mood) {
    case DAWN:
        _draw_sun(canvas);
        break;
    case VICTORY:
        _draw_crown(canvas);
        break;
    case DEFEAT:
        _draw_shield(canvas);
        break;
    case GAME_OVER:
        _draw_skull(canvas);
        break;
    }
    if (stars >= 0)
        _draw_stars(canvas);
}

void ResultBanner::_draw_sun(Canvas& canvas) const {
    // H is the horizon, 26 below the emblem centre; the sun's half discs stand on it and the
    // skyline hangs from it.
    const double H = EMBLEM_Y + 26;
    const Vec2 S{CX, H};
    const double p = 1 + 0.04 * std::sin(2.5 * _time);
    for (int k = 0; k < 9; k++) {
        // The half step puts each ray in the middle of a 20 degree slice, so the fifth points
        // straight up and none lies flat on the horizon.
        const Vec2 d = Vec2::from_angle(PI + PI * (k + 0.5) / 9);
        canvas.draw_line(S + d * (56 * p), S + d * (74 * p), SUN_RAY, 4, true);
    }
    canvas.draw_polygon(upper_half_disc(S, 50), Color{1.0, 0.55, 0.22}, true);
    canvas.draw_polygon(upper_half_disc(S, 42), Color{1.0, 0.75, 0.38}, true);
    canvas.draw_polygon(upper_half_disc(S, 28), Color{1.0, 0.93, 0.7}, true);
    // Eight lines on the same y, from 160 down to 34 on either side and ever more opaque. They
    // pile up in the middle, so the glow fades outwards.
    for (int k = 0; k < 8; k++) {
        const double half = 160 - 18 * k;
        canvas.draw_line({CX - half, H}, {CX + half, H}, Color{1.0, 0.72, 0.4, 0.12 + 0.08 * k}, 3);
    }
    fill_rect(canvas, 178, H, 178 + 240, H + 10, SKYLINE);
    struct Keep {
        double left, width, height;
    };
    // Offsets count from the banner's middle: the first keep spans x 194 to 212 and its wall
    // starts at y 86, 22 above the horizon. Walls and teeth overlap what is below them by 1 so
    // that no seam shows.
    for (const Keep& k : {Keep{-104, 18, 22}, Keep{-70, 14, 12}, Keep{64, 16, 16}, Keep{96, 20, 26}}) {
        const double x0 = CX + k.left, x1 = x0 + k.width, top = H - k.height;
        fill_rect(canvas, x0, top, x1, H + 1, SKYLINE);
        fill_rect(canvas, x0, top - 5, x0 + 5, top + 1, SKYLINE);
        fill_rect(canvas, x1 - 5, top - 5, x1, top + 1, SKYLINE);
    }
}

void ResultBanner::_draw_crown(Canvas& canvas) const {
    const Vec2 C = emblem_centre() + Vec2(0, 3 * std::sin(2 * _time));
    const Vec2 hub = C + Vec2(0, -4);
    for (int k = 0; k < 7; k++) {
        // Angles go from 110 to 212 degrees, where the cosine is negative: side 1 gives the left
        // branch and side -1 its mirror image. Both start near the bottom and climb outwards.
        const double a = (110.0 + 17.0 * k) * PI / 180;
        const Color leaf = Color{0.55, 0.75, 0.35}.lerp(Color{0.95, 0.8, 0.35}, k / 7.0);
        for (int side : {1, -1}) {
            const Vec2 at{C.x + side * 66 * std::cos(a), hub.y + 66 * std::sin(a)};
            // Along the circle's tangent, mirrored for the right branch.
            const Vec2 tangent{-side * std::sin(a), std::cos(a)};
            // The tangent turned by a right angle; together they are the axes of an ellipse 26
            // long and 11 wide, which makes a leaf.
            const Vec2 across{-tangent.y, tangent.x};
            std::vector<Vec2> pts;
            for (int i = 0; i < 12; i++) {
                const double u = TAU * i / 12;
                pts.push_back(at + tangent * (13 * std::cos(u)) + across * (5.5 * std::sin(u)));
            }
            canvas.draw_polygon(pts, leaf, true);
        }
    }
    const std::vector<Vec2> body =
        moved({{-46, 14}, {-50, -24}, {-24, -2}, {0, -38}, {24, -2}, {50, -24}, {46, 14}}, C);
    canvas.draw_polygon(body, GOLD.darkened(0.35), true);
    // The smaller copy in the lighter gold leaves a rim of the dark layer around it.
    canvas.draw_polygon(moved(body, {0, 2}, 0.9, C), GOLD, true);
    // The band goes on after the body because it covers the body's lower edge at 14; its upper 5
    // units are then lightened.
    fill_rect(canvas, C.x - 48, C.y + 12, C.x + 48, C.y + 28, GOLD.darkened(0.2));
    fill_rect(canvas, C.x - 48, C.y + 12, C.x + 48, C.y + 17, GOLD.lightened(0.3));
    struct Gem {
        Vec2 at;
        double r;
        Color colour;
    };
    // The first three gems sit on the crown's spikes and must move with the points of body; the
    // other three lie on the band.
    for (const Gem& g : {Gem{{-50, -24}, 6, GEM_BLUE}, Gem{{0, -38}, 6, GEM_RED}, Gem{{50, -24}, 6, GEM_BLUE},
                         Gem{{-28, 20}, 4.5, GEM_BLUE}, Gem{{0, 20}, 4.5, GEM_RED}, Gem{{28, 20}, 4.5, GEM_BLUE}}) {
        canvas.draw_circle(C + g.at, g.r, g.colour, true, 1, true);
        if (g.r >= 6)
            canvas.draw_circle(C + g.at + Vec2(-2, -2), 2, Color{1, 1, 1, 0.8}, true, 1, true);
    }
    // A pulse between 0 and 1, not the circle constant. The second glint uses the opposite phase,
    // so one grows as the other shrinks.
    const double tau = 0.5 + 0.5 * std::sin(5 * _time);
    glint(canvas, C + Vec2(30, -26), 9 * tau);
    glint(canvas, C + Vec2(-34, 6), 6 * (1 - tau));
}

void ResultBanner::_draw_shield(Canvas& canvas) const {
    // The shake starts with a swing of 4 and fades out in two thirds of a second; at a third of a
    // second it is 2. Without the max the factor would turn negative and the shake would grow
    // again.
    const Vec2 C = emblem_centre() + Vec2(4 * std::sin(17 * _time) * std::max(0.0, 1 - 1.5 * _time), 0);
    const std::vector<Vec2> body = moved({{-42, -42}, {42, -42}, {42, 6}, {0, 50}, {-42, 6}}, C);
    canvas.draw_polygon(body, accent.darkened(0.55), true);
    canvas.draw_polygon(moved(body, {}, 0.84, C), accent.darkened(0.25), true);
    const std::vector<Vec2> crack = moved({{-6, -42}, {4, -20}, {-8, -2}, {6, 16}, {-2, 34}}, C);
    canvas.draw_polyline(crack, CRACK_DARK, 5, true);
    canvas.draw_polyline(crack, accent.lightened(0.35), 1.5, true);
    // A side branch that starts at the crack's third point, so the two must be moved together.
    canvas.draw_line(C + Vec2(-8, -2), C + Vec2(-26, 8), CRACK_DARK, 3, true);
    // A chip falls 50 units in about 1.67 s and then starts over. Its opacity drops along with it,
    // for example to 0.4 at f = 30, so the jump back to the top is not seen.
    const double f = std::fmod(30 * _time, 50.0);
    canvas.draw_polygon(moved({{30, 14 + f}, {40, 18 + f}, {32, 26 + f}}, C),
                        accent.darkened(0.3).with_alpha(1 - f / 50), true);
}

void ResultBanner::_draw_skull(Canvas& canvas) const {
    const Vec2 C = emblem_centre() + Vec2(0, -4);
    canvas.draw_circle(C, 40, BONE, true, 1, true);
    fill_rect(canvas, C.x - 22, C.y + 22, C.x + 22, C.y + 46, BONE);
    for (int s : {-1, 1}) {
        canvas.draw_circle(C + Vec2(15 * s, -2), 12, SKULL_DARK, true, 1, true);
        canvas.draw_circle(C + Vec2(15 * s, -2), 4, accent.with_alpha(0.6 + 0.4 * std::sin(4 * _time)), true, 1, true);
    }
    canvas.draw_polygon(moved({{0, 14}, {7, 26}, {-7, 26}}, C), SKULL_DARK, true);
    for (double x : {-15.0, -5.0, 5.0, 15.0})
        canvas.draw_line(C + Vec2(x, 34), C + Vec2(x, 46), Color{0.35, 0.3, 0.3}, 2.5);
    canvas.draw_polyline(moved({{10, -40}, {4, -26}, {12, -16}}, C), Color{0.3, 0.26, 0.26}, 2.5, true);
}

void ResultBanner::_draw_stars(Canvas& canvas) const {
    for (int i = 0; i < 3; i++) {
        const double pop = _pop[size_t(i)];
        // A slot stays out until its part of the tween begins, which is how the stars come in one
        // by one.
        if (pop <= 0)
            continue;
        // Slots are 70 apart, at x 228, 298 and 368, with the middle one larger and 8 higher.
        const Vec2 c{CX + (i - 1) * 70.0, i == 1 ? 254.0 : 262.0};
        const double r = (i == 1 ? 30 : 24) * pop;
        // Slots fill from the left; a count above 3 simply fills all three.
        if (i < stars) {
            canvas.draw_texture_rect(Art::glow_texture(), {c - Vec2(1.6 * r, 1.6 * r), {3.2 * r, 3.2 * r}}, STAR_GLOW);
            canvas.draw_polygon(star_points(c, r), STAR_DEEP, true);
            // Smaller and raised by 1, so the deep tone shows as a rim that is thicker below.
            canvas.draw_polygon(star_points(c + Vec2(0, -1), 0.78 * r), STAR_FACE, true);
        } else {
            const std::vector<Vec2> pts = star_points(c, r);
            canvas.draw_polygon(pts, STAR_EMPTY, true);
            canvas.draw_polyline(pts, STAR_RIM, 2, true, CLOSED);
        }
    }
}
