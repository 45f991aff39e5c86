/*
 * Draws a tower kind by reusing the battle's own tower art under a scaled transform. make() fills
 * in the kind, level and minimum size; draw() fits a fixed box around the slot point into whatever
 * size the control has, then paints from the shadow up to the kind's extra part.
 */
#include "battle/tower_picture.h"

#include <algorithm>
#include <string>

#include "art/towers/tower_art.h"
#include "data/tower_data.h"
#include "engine/render/canvas.h"
#include "towers/tower.h"

namespace {

// What a tower's drawing covers around its slot point, stage units: the tallest kinds reach 82 up.
constexpr Rect2 TOWER_BOX{-50, -82, 100, 122};
constexpr Color DIM{0.42, 0.4, 0.45, 0.85};

} // namespace

std::unique_ptr<TowerPicture> TowerPicture::make(const TowerData& kind, double size, int level) {
    auto p = std::make_unique<TowerPicture>();
    // Kept as a pointer, so the kind's data must outlive the picture.
    p->kind = &kind;
    p->level = level;
    p->custom_minimum_size = {size, size};
    return p;
}

TowerPicture::TowerPicture() {
    name = "TowerPicture";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::Linear;
}

// The tint alone does the dimming; draw() does not read the flag.
void TowerPicture::set_dimmed(bool on) {
    _dimmed = on;
    own_tint = on ? DIM : Color{1, 1, 1, 1};
}

void TowerPicture::draw(Canvas& canvas) {
    if (!kind)
        return;
    const Vec2 s = size();
    // The box is taller (122) than wide (100), so fitting its height fits its width too. An 84
    // unit square gives 84 / 122, about 0.69.
    const double k = std::min(s.x, s.y) / TOWER_BOX.size.y;
    // The box's middle on the square's middle.
    const Vec2 origin = s * 0.5 - TOWER_BOX.center() * k;
    canvas.set_transform(origin, 0, {k, k});
    const TowerTheme theme = TowerTheme::named("classic");
    const std::string& id = kind->id;
    const Color c = kind->placeholder_color;
    const int lv = std::clamp(level, 1, 3);

    canvas.draw_circle({0, 6}, 34, {0, 0, 0, 0.35}, true, 1, true);
    TowerArt::draw_body(canvas, theme, id, c, lv);
    if (const TurretRow* turret = Tower::turret_row(id)) {
        // With y pointing down, a quarter turn of −PI / 2 aims the turret up.
        Transform2D at = Transform2D::from(turret->pivot, -PI / 2);
        canvas.set_transform(Transform2D::from(origin, 0, {k, k}) * at);
        TowerArt::draw_turret(canvas, theme, id, c, lv, 0);
        // The cap sits in the body's frame, so the turret's pivot and turn are taken off first.
        canvas.set_transform(origin, 0, {k, k});
        TowerArt::draw_cap(canvas, theme, id, c, lv);
    }
    // Starts from the picture's base transform each time, so a part's offset never adds to the one
    // set before it.
    auto part_at = [&](Vec2 p) {
        canvas.set_transform(Transform2D::from(origin, 0, {k, k}) * Transform2D::from(p, 0));
    };
    if (id == "tower_frost") {
        part_at({0, -22});
        TowerArt::draw_crystal(canvas, theme, c, lv);
    } else if (id == "tower_mortar") {
        part_at({0, -10});
        TowerArt::draw_mortar_tube(canvas, theme, c, lv);
    } else if (id == "tower_curse") {
        part_at({0, -22});
        TowerArt::draw_eye(canvas);
    } else if (id == "tower_lightning") {
        part_at({0, -46});
        canvas.draw_circle({0, 0}, 12, c.lightened(0.3).with_alpha(0.5), true, 1, true);
        canvas.draw_circle({0, 0}, 8, c.lightened(0.3), true, 1, true);
        canvas.draw_circle({0, 0}, 4, {1, 1, 1, 1}, true, 1, true);
    }
}
