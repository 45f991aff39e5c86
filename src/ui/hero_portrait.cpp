#include "ui/hero_portrait.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture_cache.h"
#include "ui/fantasy_button.h"

namespace {

struct HeroColour {
    std::string_view id;
    Color colour;
};

constexpr HeroColour COLOURS[] = {{"storm", {0.4, 0.6, 1.0}},
                                  {"frost", {0.55, 0.85, 0.95}},
                                  {"pyro", {1.0, 0.45, 0.2}},
                                  {"guardian", {0.95, 0.78, 0.35}}};

Color colour_of(std::string_view id) {
    for (const HeroColour& h : COLOURS)
        if (h.id == id)
            return h.colour;
    return {0.7, 0.6, 0.55};
}

} // namespace

std::unique_ptr<HeroPortrait> HeroPortrait::make(std::string hero_id, double size) {
    auto p = std::make_unique<HeroPortrait>();
    p->name = "HeroPortrait";
    p->hero_id = std::move(hero_id);
    p->side = size;
    p->custom_minimum_size = {size, size};
    p->mouse_filter = MouseFilter::Ignore;
    p->filter = TextureFilter::LinearMipmap;
    return p;
}

std::shared_ptr<Texture> HeroPortrait::_ui_tex(std::string_view key) {
    if (!Files::is_valid_id(key))
        return nullptr;
    std::string rel = "assets/ui/";
    rel.append(key).append(".png");
    return TextureCache::load_content(rel);
}

void HeroPortrait::draw(Canvas& canvas) {
    const Vec2 c = size() * 0.5;
    const double r = std::min(c.x, c.y);
    const Color col = colour_of(hero_id);
    canvas.draw_circle(c, r, FantasyButton::BRONZE_DARK, true, 1, true);
    canvas.draw_circle(c, r - 3, FantasyButton::BRONZE, true, 1, true);
    canvas.draw_circle(c, r - 6, col.darkened(0.65), true, 1, true);
    canvas.draw_circle(c + Vec2(0, -r * 0.12), r * 0.55, col.darkened(0.3), true, 1, true);
    std::shared_ptr<Font> font = Art::title_font();
    if (!font || hero_id.empty())
        return;
    const std::string letter = utf8::upper(utf8::substr(hero_id, 0, 1));
    const int px = std::max(8, static_cast<int>(std::lround(r * 0.8)));
    const double w = font->string_width(letter, px);
    const Vec2 at{c.x - w / 2, c.y + (font->ascent(px) - font->descent(px)) / 2};
    canvas.draw_string_outline(font.get(), at, letter, px, 4, {0.05, 0.02, 0.02, 0.8});
    canvas.draw_string(font.get(), at, letter, px, col.lightened(0.5));
}
