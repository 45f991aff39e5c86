#include "ui/tower_icon.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/towers/tower_art.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "ui/hero_portrait.h"
#include "ui/skin_preview.h"
#include "ui/ui_theme.h"

namespace {

// The plinth's centre, a fraction of the icon's height down, and tower units per pixel of the icon's side.
constexpr double BASE_Y = 0.64;
constexpr double UNITS = 112;
constexpr Vec2 PIVOT{0, -13};

} // namespace

TowerIcon::TowerIcon() {
    name = "TowerIcon";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::LinearMipmap;
}

std::unique_ptr<TowerIcon> TowerIcon::make(const TowerData* tower, double size, int level) {
    auto icon = std::make_unique<TowerIcon>();
    icon->tower_id = tower ? tower->id : "";
    icon->side = size;
    icon->level = std::clamp(level, 1, 3);
    icon->custom_minimum_size = {size, size};
    return icon;
}

std::unique_ptr<Control> TowerIcon::tskin_visual(const std::string& skin, const std::string& tower_id, double size) {
    const std::string bare = tower_id.rfind("tower_", 0) == 0 ? tower_id.substr(6) : tower_id;
    const std::string key = "tskin_" + skin + "_" + bare;
    if (Files::is_valid_id(key) && HeroPortrait::_ui_tex(key)) {
        auto card = std::make_unique<SkinPreview>();
        card->skin = skin;
        card->single = true;
        card->art_key = key;
        card->corner = 8;
        card->lift = 0.06;
        card->custom_minimum_size = {size, size};
        return card;
    }
    std::unique_ptr<TowerIcon> icon = make(ItemDB::tower(tower_id), size, 3);
    icon->skin = skin;
    icon->still = true;
    return icon;
}

void TowerIcon::update(double dt) {
    if (still)
        return;
    _time += dt;
    if (UITheme::anim_due(*this, 3))
        redraw();
}

void TowerIcon::draw(Canvas& canvas) {
    const TowerData* data = ItemDB::tower(tower_id);
    if (!data)
        return;
    const Vec2 sz = size();
    const double s = std::min(sz.x, sz.y) / UNITS;
    const Vec2 base{sz.x / 2, sz.y * BASE_Y};
    const TowerTheme theme = TowerTheme::named(skin.empty() || skin == "auto" ? "classic" : skin);
    const Color colour = data->placeholder_color;
    canvas.draw_texture_rect(Art::shadow_texture(), {base + Vec2(-36, -8) * s, Vec2(72, 30) * s});
    canvas.set_transform(base, 0, {s, s});
    TowerArt::draw_body(canvas, theme, tower_id, colour, level);
    const double aim = still ? -PI / 2 : -PI / 2 + 0.6 * std::sin(1.1 * _time);
    canvas.set_transform(base + PIVOT * s, aim, {s, s});
    TowerArt::draw_turret(canvas, theme, tower_id, colour, level, 0);
    if (TowerArt::has_cap(tower_id)) {
        canvas.set_transform(base, 0, {s, s});
        TowerArt::draw_cap(canvas, theme, tower_id, colour, level);
    }
    canvas.reset_transform();
}
