/*
 * Draws a battle enemy in a square box and keeps it centred and scaled there. The figure's form is
 * looked up from the enemy's id, the fit turns that form and the box into an origin and a uniform
 * scale, and both are set on a child visual that draws in the enemy's own units. Entering the tree
 * creates that child, so resizes before then change nothing. Later resizes fit it again, while
 * frame updates only advance the clock and request throttled redraws.
 */
#include "ui/enemy_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_rigs.h"
#include "art/sprites.h"
#include "engine/core/hash.h"
#include "engine/render/visual.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"
#include "ui/widget_art.h"

namespace {

struct KindSize {
    std::string_view kind;
    double size;
};

// Drawn size of the generic figures by kind, in body radii; any other kind 4.0.
constexpr std::array<KindSize, 6> GEN_SIZE = {
    {{"walker", 4.4}, {"legged", 3.8}, {"quad", 4.4}, {"flyer", 3.9}, {"floater", 3.8}, {"blob", 3.2}}};

} // namespace

// A null record leaves data empty, and update, _fit and _draw_enemy each return early on that.
std::unique_ptr<EnemyIcon> EnemyIcon::make(const EnemyData* enemy_data, double icon_size) {
    auto icon = std::make_unique<EnemyIcon>();
    if (enemy_data)
        icon->data = *enemy_data;
    icon->custom_minimum_size = {icon_size, icon_size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->clip_contents = true;
    return icon;
}

// A hand-built rig wins over the generic kind. Its factor is the height for walkers and the width
// for flyers and crawlers, because fit scales by that one dimension. An id with neither gets
// Form::None and is fitted by its procedural body.
EnemyIcon::Rig EnemyIcon::rig_of(std::string_view id) {
    if (const HandRig* r = EnemyRigs::rig(id)) {
        switch (r->form) {
        case HandRig::Form::Walk:
            return {Rig::Form::Walking, r->h, {}};
        case HandRig::Form::Fly:
            return {Rig::Form::Flying, r->w, {}};
        case HandRig::Form::Crawl:
            return {Rig::Form::Crawling, r->w, {}};
        }
    }
    // The generic figures, by the motion of their kind.
    static constexpr std::array<std::string_view, 7> KIND_NAMES = {"",      "walker",  "legged", "quad",
                                                                   "flyer", "floater", "blob"};
    // The enum value is used as the index, so KIND_NAMES must keep the order of RigKind. The
    // returned view points at a literal and stays valid.
    RigKind kind = EnemyRigs::kind_of(id);
    if (kind != RigKind::None)
        return {Rig::Form::Generic, 0, KIND_NAMES[static_cast<size_t>(kind)]};
    return {};
}

std::string EnemyIcon::main_image(std::string_view id, const Rig& rig) {
    bool standing = rig.form == Rig::Form::Walking ||
                    (rig.form == Rig::Form::Generic && (rig.kind == "walker" || rig.kind == "legged"));
    std::string key(id);
    key.append(standing ? "_torso" : "_body");
    return key;
}

// A kind missing from the table keeps 4.0, and the id factor multiplies on top: with r = 10 a
// "blob" spans 32, or 44.8 if its own factor were 1.4.
double EnemyIcon::gen_extent(std::string_view id, std::string_view kind, double r) {
    double size = 4.0;
    for (const KindSize& k : GEN_SIZE)
        if (k.kind == kind)
            size = k.size;
    const double own = id == "enemy_hw_broom" ? 1.4 : id == "enemy_abyss_eel" ? 1.25 : 1.0;
    return r * size * own;
}

EnemyIcon::Fit EnemyIcon::fit(std::string_view id, const Rig& rig, bool has_main_image, double r, bool flying,
                              Vec2 box) {
    const double m = std::min(box.x, box.y);
    // _draw_enemy falls back to the same 14, and the two must agree or the drawing would not match
    // its fit. It also keeps the divisions below away from zero.
    r = r > 0 ? r : 14;
    if (has_main_image && rig.form != Rig::Form::None && rig.form != Rig::Form::Generic) {
        const double tall = r * (rig.factor > 0 ? rig.factor : 4);
        const double s = 0.86 * m / tall;
        // mid is the figure's centre relative to its origin, y growing downward; subtracting it
        // scaled puts that centre in the middle of the box. A walker with r = 14 and factor 4 in a
        // 120 box is 56 tall, so s is about 1.84, mid is -16.8 and the origin lands at y = 91,
        // leaving 8.4 px above and below.
        const double mid = rig.form == Rig::Form::Walking ? 0.8 * r - tall / 2 : -(14 + 0.18 * tall);
        return {{box.x / 2, box.y / 2 - mid * s}, s};
    }
    if (has_main_image && rig.form == Rig::Form::Generic) {
        const double tall = gen_extent(id, rig.kind, r);
        const double s = 0.84 * m / tall;
        // Same centring as above, by kind: standing figures reach 0.8 r below the origin, and
        // "flyer" keeps this default.
        double offset = 0.1 * r;
        if (rig.kind == "walker" || rig.kind == "legged")
            offset = 0.8 * r - tall / 2;
        else if (rig.kind == "quad" || rig.kind == "blob")
            offset = -0.4 * r;
        else if (rig.kind == "floater")
            offset = -0.15 * tall;
        return {{box.x / 2, box.y / 2 - offset * s}, s};
    }
    const double s = m / (4.4 * r);
    if (flying) {
        // A flyer hovers 14 units above its shadow whatever its size: a small one is scaled down until the body
        // (up to 1.2 r above its hover point) and the shadow (22 units down) fit the box, centred together.
        const double top = -14 - 1.2 * r, bottom = 22 + 0.65 * r;
        // In a square box this limit takes effect below a radius of about 16.4. With r = 14 and a
        // 120 box the span is 61.9 units, so the scale drops from 1.95 to 1.78.
        const double fitted = std::min(s, 0.92 * box.y / (bottom - top));
        if (fitted < s)
            return {{box.x / 2, box.y / 2 - (top + bottom) / 2 * fitted}, fitted};
    }
    return {{box.x / 2, (flying ? 0.5 : 0.56) * box.y}, s};
}

void EnemyIcon::on_enter() {
    // Entering the tree again keeps the first body, its phase and its motion setting.
    if (_body)
        return;
    // Each preview starts at a phase of its own, so two of the same kind do not move in step.
    _anim = TAU * WidgetArt::frac(static_cast<double>(string_hash(std::to_string(id())) % 100003) / 100003.0);
    // Latched here once, so an icon first shown with animate false stays still even if animate is
    // set later.
    _moving = animate;
    _body = add<Visual>("enemy");
    _body->on_draw = [this](Canvas& canvas) { _draw_enemy(canvas); };
    _fit();
}

void EnemyIcon::update(double dt) {
    if (!_moving || !animate || !_body || !data)
        return;
    // Time advances on each frame, also when no redraw is due, so the throttle lowers the frame
    // rate but not the speed of the motion.
    _anim += dt;
    if (UITheme::anim_due(*this))
        _body->redraw();
}

void EnemyIcon::size_changed() {
    _fit();
}

void EnemyIcon::_fit() {
    if (!_body || !data)
        return;
    const Rig rig = rig_of(data->id);
    // The same image test must decide the fit as decides the drawing, otherwise a procedural body
    // would be scaled by a figure's measures.
    const bool has_image = rig.form != Rig::Form::None && ItemPreview::art(main_image(data->id, rig)) != nullptr;
    const Fit f = fit(data->id, rig, has_image, data->body_radius, data->flying, size());
    _body->position = f.origin;
    _body->scale = {f.scale, f.scale};
    // Redrawn after position and scale are set, because _draw_enemy reads both to limit the glow.
    _body->redraw();
}

void EnemyIcon::_draw_enemy(Canvas& canvas) const {
    if (!data)
        return;
    const EnemyData& e = *data;
    const double r = e.body_radius > 0 ? e.body_radius : 14;
    const Color col = e.placeholder_color;
    const double t = _anim;
    SpritePen pen(canvas);

    const double bob = std::sin(6 * t) * (e.flying ? 3 : 1.2);
    // Only the body bobs and hovers; the shadow below stays put, which makes the height readable.
    const Vec2 body{0, bob - (e.flying ? 14 : 0)};
    pen.shadow(e.flying ? Vec2(0, 22) : Vec2(0, 0.6 * r), {2.4 * r, 1.3 * r});
    // The glow stops short of the box's edges: cut off by the clip it would show a square.
    double glow = (e.is_boss ? 3.2 : 2.4) * r;
    if (_body && _body->scale.x > 0) {
        const Vec2 o = _body->position, sz = size();
        // Distance from the origin to the nearest edge, divided by the scale to turn pixels into
        // enemy units. A ground body with r = 14 in a 120 box has 52.8 px below it at scale 1.95,
        // so its glow shrinks from 33.6 to about 27.
        glow = std::min(glow, std::min({o.x, sz.x - o.x, o.y, sz.y - o.y}) / _body->scale.x);
    }
    pen.soft({0, 0}, glow, col.with_alpha(0.45));
    if (e.id == "enemy_boss" && !ItemPreview::art(e.id + "_torso")) {
        for (int j = 0; j < 10; ++j) {
            // Ten links 36 degrees apart on a flattened ellipse, turning once in about nine
            // seconds.
            const double a = 0.7 * t + TAU * j / 10;
            pen.part(
                "chain", [](Canvas& c) { EnemyArt::draw_chain_link(c); },
                body + Vec2(std::cos(a), 0.55 * std::sin(a)) * (1.5 * r));
        }
        pen.part(
            "boss_spikes", [&](Canvas& c) { EnemyArt::draw_boss_spikes(c, r, col); }, body, 0.3 * t);
    }
    const int frame = EnemyArt::frame_for(e.id, t);
    // The phase comes from the chosen frame and not from t, so the drawing matches the frame key
    // it is passed with.
    const double phase = EnemyArt::phase_of(e.id, frame);
    const double lean = e.is_boss ? 0 : 0.07 + 0.05 * std::sin(7 * t);
    pen.part(
        EnemyArt::frame_key(e.id, frame), [&](Canvas& c) { EnemyArt::draw_body(c, e.id, r, col, phase); }, body, lean);
    if (e.id == "enemy_drone") {
        // Lit for the first 0.15 s of each 0.8 s, dim for the rest.
        const bool lit = WidgetArt::wrap(t, 0.8) < 0.15;
        pen.disk(body, 0.28 * r, {1, 0.2, 0.2, lit ? 1.0 : 0.35});
    } else if (e.id == "enemy_boss") {
        pen.disk(body + Vec2(0, -2), 0.12 * r * (0.6 + 0.4 * std::sin(1.3 * t)), {0.2, 0, 0});
    }
    pen.reset();
}
