/*
 * Resolves what a portrait should show and paints it in layers. The shown_* methods turn the
 * public fields and the profile into a hero, outfit and frame at each redraw, so a changed field
 * needs no further call. The texture lookups may come back null, and draw() then falls back to the
 * drawn bust or the drawn frame style. Sizes inside draw() are in units of a sixtieth of the
 * portrait radius, and u turns them into canvas lengths.
 */
#include "ui/hero_portrait.h"

#include <algorithm>
#include <cmath>

#include "data/heroes.h"
#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"

namespace {

// The part of an outfit value after its last ':'; "" for none.
std::string_view outfit_key(std::string_view outfit) {
    // Both "storm:gold" and "gold" give "gold". The result is a view into the argument, so it is
    // valid only as long as the caller's string.
    if (outfit.empty() || outfit == "-")
        return {};
    size_t colon = outfit.rfind(':');
    return colon == std::string_view::npos ? outfit : outfit.substr(colon + 1);
}

} // namespace

std::unique_ptr<HeroPortrait> HeroPortrait::make(std::string hero_id, double size) {
    auto p = std::make_unique<HeroPortrait>();
    p->hero_id = std::move(hero_id);
    p->custom_minimum_size = {size, size};
    p->mouse_filter = MouseFilter::Ignore;
    return p;
}

std::unique_ptr<HeroPortrait> HeroPortrait::make_avatar(double size) {
    const Profile* profile = Profile::get();
    // Without a profile the portrait is a plain storm: the override stays empty and shown_outfit()
    // then gives "".
    auto p = make(profile ? profile->avatar_hero() : "storm", size);
    if (profile)
        p->outfit_override = profile->avatar_outfit();
    return p;
}

// ---- painted pictures ---------------------------------------------------------------------------------------

std::shared_ptr<Texture> HeroPortrait::_ui_tex(std::string_view name) {
    // Names are built from profile and content data: only a plain id may become part of a path.
    if (!Files::is_valid_id(name))
        return nullptr;
    std::string rel = "assets/ui/";
    rel.append(name).append(".png");
    return TextureCache::load_content(rel);
}

std::shared_ptr<Texture> HeroPortrait::face_tex(std::string_view hero_id, std::string_view outfit) {
    std::string base = "hero_";
    base.append(hero_id);
    // Tries "hero_storm_gold" before "hero_storm", so an outfit without a picture of its own, or
    // with a key that is no valid id, still shows the hero's plain face.
    if (std::string_view key = outfit_key(outfit); !key.empty()) {
        if (auto dressed = _ui_tex(base + "_" + std::string(key)))
            return dressed;
    }
    return _ui_tex(base);
}

std::shared_ptr<Texture> HeroPortrait::frame_tex(std::string_view frame) {
    if (frame.empty())
        return nullptr;
    return _ui_tex("frame_" + std::string(frame));
}

// ---- what a redraw shows --------------------------------------------------------------------------------------

std::string HeroPortrait::shown_hero() const {
    return Heroes::find(hero_id) ? hero_id : "storm";
}

std::string HeroPortrait::shown_outfit() const {
    if (!outfit_override.empty())
        return outfit_override;
    // LiveOps is asked only once a profile exists.
    return Profile::get() ? LiveOps::outfit(shown_hero()) : "";
}

Color HeroPortrait::portrait_color() const {
    const std::string outfit = shown_outfit();
    // The whole value is compared with the keys, so "" and "-" match no row and the hero's own
    // colour is used.
    for (const OutfitColor& row : OUTFIT_COLORS)
        if (row.key == outfit)
            return row.color;
    return Heroes::color(shown_hero());
}

std::string HeroPortrait::shown_frame() const {
    if (!frame_override.empty())
        return frame_override;
    return Profile::get() ? LiveOps::frame() : "default";
}

// A hole's share of the image's side equals its radius as a share of half the side, hence
// FRAME_HALF * hole / 256. For "gold" at radius 60: 64.8 * 165 / 256 = 41.8, and 4 % more gives
// 43.4.
double HeroPortrait::picture_radius(double radius, std::string_view frame, bool painted_frame) {
    if (!painted_frame)
        return 0.93 * radius;
    double hole = FRAME_HOLE_DEFAULT;
    for (const FrameHole& row : FRAME_HOLE)
        if (row.frame == frame)
            hole = row.hole;
    // The picture reaches 4 % under the frame's inner edge.
    return radius * FRAME_HALF * hole / 256 * 1.04;
}

// ---- the widget -----------------------------------------------------------------------------------------------

void HeroPortrait::update(double dt) {
    // Time advances on every update, so anim_every changes how often the portrait redraws, not how
    // fast it animates.
    _time += dt;
    if (UITheme::anim_due(*this, std::max(anim_every, 1)))
        redraw();
}

void HeroPortrait::draw(Canvas& canvas) {
    const Vec2 sz = size();
    const double R = std::min(sz.x, sz.y) / 2;
    if (R <= 0)
        return;
    const Vec2 C = sz / 2;
    const double u = R / 60;
    const double t = _time;
    const UnitPen pen(canvas, C, u);
    const std::string hero = shown_hero();
    const std::string outfit = shown_outfit();
    const Color col = portrait_color();
    const bool ready = charge >= 1;

    if (ready && !locked) {
        // p swings between 0 and 1 about every 1.6 s, taking the alpha from 0.35 to 0.6. The glow
        // goes first so that the discs cover its middle.
        const double p = 0.5 + 0.5 * std::sin(4 * t);
        pen.glow({0, 0}, 90, col.with_alpha(0.35 + 0.25 * p));
    }
    const std::string frame = shown_frame();
    // A locked portrait skips the painted frame, which also gives its picture the wider radius of
    // 0.93 R.
    const std::shared_ptr<Texture> painted = locked ? nullptr : frame_tex(frame);
    // Radii in units from here on.
    const double P = picture_radius(R, frame, painted != nullptr) / u;
    if (!painted)
        pen.disc({0, 0}, 60, col.darkened(0.55));
    pen.disc({0, 0}, P, {0.05, 0.04, 0.08});
    // Six faint discs, shrinking from 0.95 P to 0.45 P and set a little high, overlap into a soft
    // light towards the upper middle.
    for (int k = 0; k < 6; ++k)
        pen.disc({0, -0.1 * P}, P * (0.95 - 0.1 * k), col.darkened(0.4).with_alpha(0.08));

    if (std::shared_ptr<Texture> face = face_tex(hero, outfit)) {
        const Vec2 a = pen.p(-P, -P);
        canvas.draw_texture_rect(face, Rect2(a, Vec2(2 * P * u, 2 * P * u)));
    } else {
        // The drawn face keeps its fixed unit sizes and does not shrink with P as a painted one
        // does.
        _backdrop(pen, hero, 0.88 * 60, col, t);
        _bust(pen, hero, col, t);
    }

    // The frame comes after the face because a painted frame has to cover the picture's edge.
    if (locked) {
        pen.circle({0, 0}, 0.965 * 60, {0.4, 0.38, 0.45}, 3.5 + pen.pixel());
    } else if (painted) {
        const double half = FRAME_HALF * 60;
        canvas.draw_texture_rect(painted, Rect2(pen.p(-half, -half), Vec2(2 * half * u, 2 * half * u)));
    } else {
        draw_frame(canvas, frame, C, R, u, t, col);
    }
    if (!painted)
        pen.circle({0, 0}, 0.9 * 60, {0, 0, 0, 0.5}, 1.5);

    // Locked is tested first, so it hides the charge state altogether.
    if (locked) {
        pen.disc({0, 0}, 0.93 * 60, {0.02, 0.02, 0.04, 0.6});
    } else if (!ready) {
        pen.disc({0, 0}, 0.93 * 60, {0, 0, 0, 0.45});
        // The ring starts at the top and runs clockwise: a charge of 0.25 ends at three o'clock.
        // Zero or a negative charge draws no ring.
        const double share = std::clamp(charge, 0.0, 1.0);
        if (share > 0)
            pen.arc({0, 0}, 0.965 * 60, -PI / 2, -PI / 2 + TAU * share, {1, 1, 1, 1}, 4 + pen.pixel());
    }
}
