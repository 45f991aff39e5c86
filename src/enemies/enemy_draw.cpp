// The drawing half of Enemy: the whole enemy painted in its own frame (origin on its path point, y down, r its body
// radius) from its state and its animation clock. Everything moves through that clock, so a redraw recomputes every
// motion; the object's own scale, rotation and colour factor (grow-in, squash, boss scale, the last animations) lie
// on top of all of it.

#include <cmath>
#include <limits>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_figure.h"
#include "art/sprites.h"
#include "data/enemy_data.h"
#include "enemies/enemy.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

constexpr double NO_TOP = std::numeric_limits<double>::infinity();
// The interface's accent, lightened, is the curse's mark.
constexpr Color ACCENT{0.85, 0.2, 0.27, 1};

const Color BAR_BACK{0, 0, 0, 0.85};
const Color BAR_LOW{0.95, 0.25, 0.3, 1};
const Color BAR_MID{0.95, 0.75, 0.3, 1};
const Color BAR_HIGH{0.45, 0.9, 0.5, 1};

Transform2D at(Vec2 p, double rotation = 0, Vec2 scale = {1, 1}) {
    return Transform2D::from(p, rotation, scale);
}

// Seconds into a repeating period, in [0, period) for any clock.
double cycle_of(double t, double period) {
    double m = std::fmod(t, period);
    return m < 0 ? m + period : m;
}

} // namespace

Enemy::IconPlacement Enemy::icon_placement(double box) {
    const EnemyFigure::Fit fit = EnemyFigure::icon_fit(kind_id(), _radius, figure_drawer());
    IconPlacement p;
    p.scale = fit.size > 0 ? box * fit.fraction / fit.size : 1.0;
    p.at = Vec2(0.5 * box, (_flying ? 0.5 : 0.56) * box);
    return p;
}

Color Enemy::_image_color(const Color& c) const {
    return blend == BlendMode::Premultiplied ? Sprites::pm(c) : c;
}

void Enemy::draw(Canvas& canvas) {
    if (!data) {
        return;
    }
    Sprites* sprites = Sprites::get();
    const bool atlas = !_preview && sprites && sprites->uses_atlas(*this);
    SpritePen pen = atlas ? sprites->pen(*this, canvas) : SpritePen(canvas);
    const double r = _radius;
    const Color col = data->placeholder_color;
    const bool fly = _flying;
    const bool boss_live = _boss && !_preview && !_dying;
    const std::string& id = kind_id();

    // 1. The body anchor: flyers hover 14 above their path point; a wall hit throws the body forward and back.
    const double bob = std::sin(6 * _anim) * (fly ? 3.0 : 1.2);
    const Vec2 body(_facing * std::sin(PI * _lunge) * 9, bob - (fly ? 14.0 : 0.0));

    // 2. Ground shadow, 3. glow.
    const Vec2 ground = fly ? Vec2(0, 22) : Vec2(0, 0.6 * r);
    pen.shadow(ground, {2.4 * r, 1.3 * r}, 1);
    pen.soft({0, 0}, (_boss ? 3.2 : 2.4) * r, col.with_alpha(_glow_alpha));

    // 4. A boss's ground rings: a red pulse and two arcs turning opposite ways on an ellipse lying on the ground.
    if (boss_live) {
        const double beat = 0.5 + 0.5 * std::fabs(std::sin(3 * _anim));
        pen.soft({0, 0.6 * r}, 4.2 * r, {1, 0.1, 0.15, 0.25 + 0.2 * beat});
        canvas.set_transform(at({0, 0.7 * r}, 0, {1, 0.42}));
        canvas.draw_arc({0, 0}, 2.6 * r, _anim, _anim + 0.8 * TAU, 41, {1, 0.25, 0.25, 0.85}, 3, true);
        canvas.draw_arc({0, 0}, 2.2 * r, -1.3 * _anim, -1.3 * _anim + 0.6 * TAU, 33, {1, 0.6, 0.3, 0.7}, 2, true);
    }

    // 5. Aura.
    if (boss_live && boss) {
        _draw_boss_aura(canvas, pen, r);
    }

    // 6. The wanted mark: a golden haze and a bead over the head.
    if (wanted && !_preview) {
        const double wp = 0.6 + 0.4 * std::sin(5 * _anim);
        pen.soft({0, -0.6 * r}, 3.2 * r, {1, 0.8, 0.2, 0.35 * wp});
        const Vec2 c(0, -3.6 * r + 3 * std::sin(3 * _anim));
        pen.soft(c, 16, {1, 0.85, 0.3, 0.8});
        pen.disk(c, 8, {1, 0.82, 0.25, 1});
        pen.disk(c, 4.5, {1, 0.95, 0.6, 1});
    }

    // 7. The hit flash washes the body's images and atlas frames out toward white.
    const double m = flash_factor();
    const Color tint_now{m, m, m, 1};

    // 8. Regeneration (burning stops it).
    if (data->regen_per_sec > 0 && hp < max_hp && !is_burning()) {
        const double s = std::sin(5 * _anim);
        if (const std::shared_ptr<Texture>& icon = mark_tex(Mark::Regen)) {
            const double side = 18 * (1 + 0.1 * s);
            pen.reset();
            canvas.draw_texture_rect(icon, Rect2(body + Vec2(0.9 * r, -r) - Vec2(side, side) / 2, {side, side}),
                                     _image_color({1, 1, 1, 0.55 + 0.45 * s}));
        } else {
            const Vec2 c = body + Vec2(0.8 * r, -0.9 * r);
            const Color green{0.4, 1, 0.5, 0.5 + 0.5 * s};
            pen.rect(Rect2(c - Vec2(4, 1.2), {8, 2.4}), green);
            pen.rect(Rect2(c - Vec2(1.2, 4), {2.4, 8}), green);
        }
    }

    // 9. Underlays: the wraith's ghost trail; the first boss's chain and spiked ring when it has no figure.
    if (id == "enemy_wraith" && !_trail.empty()) {
        const double n = static_cast<double>(_trail.size());
        for (size_t i = 0; i < _trail.size(); ++i) {
            const double k = 1 - static_cast<double>(i) / n;
            pen.disk(body + (_trail[i] - position), r * (0.4 + 0.5 * k), col.with_alpha(0.14 * k));
        }
    }
    if (id == "enemy_boss" && !parts().has(EnemyPart::Torso)) {
        for (int j = 0; j < 10; ++j) {
            const double a = 0.7 * _anim + TAU * j / 10;
            pen.part(
                "chain", [](Canvas& c) { EnemyArt::draw_chain_link(c); },
                body + Vec2(std::cos(a), 0.55 * std::sin(a)) * (1.5 * r));
        }
        pen.part(
            "boss_spikes", [r, col](Canvas& c) { EnemyArt::draw_boss_spikes(c, r, col); }, body, 0.3 * _anim, {1, 1},
            tint_now);
    }

    // 10. Frame and lean: a forward lean that rocks with the step.
    const int frame = EnemyArt::frame_for(_art, _anim);
    const double lean = _boss ? 0.0 : (0.07 + 0.05 * std::sin(7 * _anim)) * _facing;

    // 11. A boss in battle gets a white rim: eight copies of its body, forty times over-bright, behind it.
    if (boss_live && atlas) {
        const Color white{40, 40, 40, 0.75 + 0.25 * std::sin(4 * _anim)};
        for (Vec2 d : OUTLINE_DIRS) {
            _draw_body(canvas, pen, body + d * OUTLINE_PX, lean, white, frame);
        }
    }

    // 12. The body.
    const double art_top = _draw_body(canvas, pen, body, lean, tint_now, frame);
    const bool known_top = std::isfinite(art_top);

    // 13. What a procedural body adds: the drone's blinking eye, the first boss's breathing pupil.
    if (!known_top) {
        if (id == "enemy_drone") {
            const double b = cycle_of(_anim, 0.8) < 0.15 ? 1.0 : 0.35;
            pen.disk(body, 0.28 * r, {1, 0.2, 0.2, b});
        } else if (id == "enemy_boss") {
            pen.disk(body + Vec2(0, -2), 0.12 * r * (0.6 + 0.4 * std::sin(1.3 * _anim)), {0.2, 0, 0, 1});
        }
    }

    // 14.–17. Status marks over the body.
    const double top_y = known_top ? art_top : body.y - 1.4 * r;
    _draw_marks(canvas, pen, body, top_y, art_top);

    // 18. Health bar.
    _draw_health_bar(pen, body, art_top);

    // 19.
    pen.reset();
}

double Enemy::_draw_body(Canvas& canvas, SpritePen& pen, Vec2 body, double lean, const Color& tint_now, int frame) {
    const std::string& id = kind_id();
    const FigureDrawer drawer = EnemyFigure::choose(id, parts());
    if (drawer != FigureDrawer::None) {
        FigurePose pose;
        pose.anim = _anim;
        pose.facing = _facing;
        pose.lean = lean;
        pose.walk = _anim * EnemyFigure::stride_rate(current_speed(), _boss);
        pose.progress = progress;
        pose.boss = _boss;
        pose.fallen = boss ? boss->steps : 0;
        pose.casting = boss && boss->cast > 0;
        pose.tint = tint_now;
        pose.premultiplied = blend == BlendMode::Premultiplied;
        EnemyFigure::Drawn drawn = EnemyFigure::draw(canvas, drawer, id, _radius, body, *_parts, pose);
        _draw_k = drawn.k;
        return drawn.top;
    }
    // The baked frame, or its procedural twin where the atlas is not in use; the twin ignores the tint.
    const size_t k = std::min(static_cast<size_t>(std::max(frame, 0)), _keys.size() - 1);
    const double phase = EnemyArt::phase_of(id, static_cast<int>(k));
    const double r = _radius;
    const Color col = data->placeholder_color;
    pen.part(
        _keys[k], [&id, r, col, phase](Canvas& c) { EnemyArt::draw_body(c, id, r, col, phase); }, body, lean,
        {_facing, 1}, tint_now);
    return NO_TOP;
}

void Enemy::_draw_boss_aura(Canvas& canvas, SpritePen& pen, double r) {
    const Vec2 feet(0, 0.7 * r);
    // Enraged: a red heat under the boss, only while it lasts.
    if (enraged) {
        const double pulse = 0.85 + 0.15 * std::sin(8 * _anim);
        if (const std::shared_ptr<Texture>& image = mark_tex(Mark::Enrage)) {
            const double side = 5 * r * pulse;
            canvas.set_transform(at(feet + Vec2(0, -0.2 * r), 0, {1, 0.6}));
            canvas.draw_texture_rect(image, Rect2(-side / 2, -side / 2, side, side), _image_color({1, 1, 1, 0.8}));
        } else {
            pen.soft(feet + Vec2(0, -r), 3.4 * r * pulse, {1, 0.25, 0.1, 0.45});
        }
    }
    // Shield: a bubble.
    if (boss->shield > 0) {
        const Vec2 c = feet + Vec2(0, -1.2 * r);
        if (const std::shared_ptr<Texture>& image = mark_tex(Mark::Shield)) {
            const double s = 1 + 0.03 * std::sin(4 * _anim);
            const double side = 5 * r;
            canvas.set_transform(at(c, 0, {s, 0.9 * s}));
            canvas.draw_texture_rect(image, Rect2(-side / 2, -side / 2, side, side), _image_color({1, 1, 1, 0.95}));
        } else {
            pen.reset();
            canvas.set_transform(at(c, 0, {1, 0.85}));
            canvas.draw_arc({0, 0}, 2.3 * r, 0, TAU, 49, _image_color({0.65, 0.85, 1, 0.9}), 4, true);
            canvas.draw_arc({0, 0}, 2.1 * r, -0.8 * _anim, -0.8 * _anim + 0.7 * TAU, 41,
                            _image_color({0.45, 0.6, 0.75, 0.9}), 3, true);
        }
    }
    // Ward: a violet veil.
    if (boss->ward_t > 0) {
        const Vec2 c = feet + Vec2(0, -1.3 * r);
        if (const std::shared_ptr<Texture>& image = mark_tex(Mark::Veil)) {
            const double s = 1 + 0.04 * std::sin(3 * _anim);
            const double side = 5.4 * r;
            canvas.set_transform(at(c, 0, {s, s}));
            canvas.draw_texture_rect(image, Rect2(-side / 2, -side / 2, side, side), _image_color({1, 1, 1, 0.8}));
        } else {
            pen.soft(c, 3 * r, {0.7, 0.45, 1, 0.5});
            pen.ring(c, 2.6 * r, {0.8, 0.6, 1, 0.8}, 3);
        }
    }
}

void Enemy::_draw_marks(Canvas& canvas, SpritePen& pen, Vec2 body, double top_y, double art_top) {
    (void)art_top;
    const double r = _radius;
    // Burning: a flame over the body, swaying and flickering; without its picture, four rising embers.
    if (is_burning()) {
        if (const std::shared_ptr<Texture>& icon = mark_tex(Mark::Burn)) {
            const double h = std::clamp(0.8 * (body.y - top_y), 1.6 * r, 3.6 * r);
            const double w = h * icon->width() / icon->height();
            const double f = 1 + 0.08 * std::sin(17 * _anim);
            canvas.set_transform(at(body + Vec2(0, 0.4 * r), 0.06 * std::sin(6 * _anim), {f, 2 - f}));
            canvas.draw_texture_rect(icon, Rect2(-w / 2, -h, w, h), _image_color({1, 1, 1, 0.85}));
        } else {
            for (int k = 0; k < 4; ++k) {
                const double rise = cycle_of(40 * _anim + 9 * k, 1.4 * r);
                pen.disk(body + Vec2(0.6 * r * std::sin(9 * _anim + 1.7 * k), -0.4 * r - rise), 3.5 - 0.5 * k,
                         {1, 0.55 - 0.08 * k, 0.15, 0.85});
            }
        }
    }
    // Slowed (bosses show no slow): frost on the ground, or a ring of three beads.
    if (is_slowed() && !_boss) {
        const Vec2 ground = _flying ? Vec2(0, 22) : Vec2(0, 0.6 * r);
        if (const std::shared_ptr<Texture>& icon = mark_tex(Mark::Slow)) {
            const double w = 3.4 * r;
            const double h = w * icon->height() / icon->width();
            pen.reset();
            canvas.draw_texture_rect(icon, Rect2(ground - Vec2(w, h) / 2, {w, h}),
                                     _image_color({1, 1, 1, 0.75 + 0.2 * std::sin(3 * _anim)}));
        } else {
            pen.ring(body, r + 6, {0.6, 0.9, 1, 0.9}, 3);
            for (int k = 0; k < 3; ++k) {
                pen.disk(body + Vec2::from_angle(2 * _anim + TAU * k / 3) * (r + 6), 3, {0.85, 0.97, 1, 1});
            }
        }
    }
    // Cursed: a mark bobbing over the head.
    if (curse_mult > 1) {
        const Vec2 c(0, top_y - 22 + 2 * std::sin(2.5 * _anim));
        if (const std::shared_ptr<Texture>& icon = mark_tex(Mark::Curse)) {
            pen.reset();
            canvas.draw_texture_rect(icon, Rect2(c - Vec2(13, 13), {26, 26}), _image_color({1, 1, 1, 0.95}));
        } else {
            pen.disk(c, 6, {0.4, 0.05, 0.1, 1});
            pen.disk(c, 3.5, ACCENT.lightened(0.2));
        }
    }
}

void Enemy::_draw_health_bar(SpritePen& pen, Vec2 body, double art_top) {
    // A boss's bar shows in battle always, in a menu only when damaged, and goes with its fall.
    const bool show = (hp < max_hp || (_boss && !_preview)) && !(_boss && _dying);
    if (!show) {
        return;
    }
    const double r = _radius;
    const double w = std::max(34.0, 2.4 * r) * (_boss ? 1.6 : 1.0);
    const Vec2 corner = std::isfinite(art_top) ? Vec2(-w / 2, art_top - 8) : body + Vec2(-w / 2, -r - 14);
    // No health to measure (max_hp ≤ 0, or not a number) draws an empty bar.
    const double ratio = max_hp > 0 && std::isfinite(hp / max_hp) ? std::clamp(hp / max_hp, 0.0, 1.0) : 0.0;
    pen.rect(Rect2(corner - Vec2(1, 1), {w + 2, 7}), BAR_BACK);
    if (ratio <= 0) {
        return;
    }
    const Color fill = ratio < 0.35 ? BAR_LOW : (ratio < 0.7 ? BAR_MID : BAR_HIGH);
    pen.rect(Rect2(corner, {w * ratio, 5}), fill);
    pen.rect(Rect2(corner, {w * ratio, 2}), fill.lightened(0.4));
}
