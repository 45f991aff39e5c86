#include "ui/kit_art.h"

#include "engine/render/font.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"

std::shared_ptr<Texture> KitArt::glow_texture() {
    // Made once and never changed: every glow of the interface shares it.
    static const std::shared_ptr<Texture> glow = Texture::from_image(
        Gradient({{0, {1, 1, 1, 1}}, {0.25, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}}).radial_image(GLOW_SIZE, GLOW_SIZE));
    return glow;
}

std::shared_ptr<Texture> KitArt::shadow_texture() {
    static const std::shared_ptr<Texture> shadow = Texture::from_image(
        Gradient({{0, {0, 0, 0, 0.6}}, {0.6, {0, 0, 0, 0.35}}, {1, {0, 0, 0, 0}}}).radial_image(64, 64));
    return shadow;
}

// The engine keeps every face by path, misses included.
std::shared_ptr<Font> KitArt::body_font() {
    return Font::load_content("assets/fonts/body.otf");
}

std::shared_ptr<Font> KitArt::bold_font() {
    return Font::load_content("assets/fonts/bold.otf");
}

std::shared_ptr<Font> KitArt::title_font() {
    return Font::load_content("assets/fonts/title.ttf");
}
