#pragma once
// The shared drawing resources of the whole game: the radial gradient pictures (soft glow, soft shadow, dark and
// light vignette), seeded noise pictures, the three fonts by role, a ready glow sprite and the points of a regular,
// optionally flattened polygon. Every picture is made on first use and shared for the program's life, so that
// hundreds of glows, shadows and texts share a handful of textures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/draw_state.h"

class Font;
class Image;
class Texture;
class Visual;

class Art {
public:
    // The fonts of the packed content by role.
    static constexpr std::string_view FONT_BODY = "assets/fonts/body.otf";
    static constexpr std::string_view FONT_BOLD = "assets/fonts/bold.otf";
    static constexpr std::string_view FONT_TITLE = "assets/fonts/title.ttf";
    // Side of the glow picture, pixels.
    static constexpr int GLOW_SIZE = 128;

    // The blend of additive drawings (a glow adds light and darkens nothing).
    static BlendMode additive() { return BlendMode::Add; }

    // White, alpha 1 at the centre, 0.45 at a quarter of the radius, 0 at the edge: 128 pixels.
    static std::shared_ptr<Texture> glow_texture();
    // Black, alpha 0.6 at the centre, 0.35 at 0.6 of the radius, 0 at the edge: 64 pixels.
    static std::shared_ptr<Texture> shadow_texture();
    // Black, clear in the middle, 0.15 at 0.55 of the radius and 0.8 at the edge and the corners: 256 pixels.
    static std::shared_ptr<Texture> vignette_texture();
    // White, clear in the middle, 0.12 at 0.6 of the radius and 0.75 at the edge and the corners: 256 pixels.
    static std::shared_ptr<Texture> vignette_light_texture();

    // Fractal noise of 4 octaves (frequency in cells per pixel) through a ramp from dark to light, normalised over
    // the picture, tileable when seamless; cellular noise is the nearest cell point's distance over the second
    // nearest's. Cached under the key alone: the first call for a key fixes the picture for the program's life.
    static std::shared_ptr<Texture> noise_texture(std::string_view key, const Color& dark, const Color& light,
                                                  double frequency, int width, int height, uint32_t seed = 7,
                                                  bool seamless = false, bool cellular = false);
    // Starts making that picture on a worker thread (PicturesAhead) unless it is made already, so that the first
    // noise_texture call for the key finds it made.
    static void noise_texture_ahead(std::string_view key, const Color& dark, const Color& light, double frequency,
                                    int width, int height, uint32_t seed = 7, bool seamless = false,
                                    bool cellular = false);

    // Any other generated picture, made by make on the first call for its key and shared from then on under that
    // key (the moon's shading, the menu scenery's vignette). Keys of the pictures above are taken.
    static std::shared_ptr<Texture> picture(std::string_view key, const std::function<Image()>& make);

    // The font at a path of the packed content, loaded once; null when it is missing (remembered too).
    static std::shared_ptr<Font> font(std::string_view path);
    static std::shared_ptr<Font> title_font();
    static std::shared_ptr<Font> body_font();
    static std::shared_ptr<Font> bold_font();

    // A new additive sprite of the glow picture, tinted by the colour, scaled so that the glow reaches radius.
    static std::unique_ptr<Visual> make_glow(const Color& color, double radius);

    // The sides corners of a regular polygon: centre + (cos θ, squash · sin θ) · radius for θ = rotation + 2π·i/sides.
    // A squash below 1 flattens it, as a plinth or a slot seen at a slant. No corners for sides ≤ 0.
    static std::vector<Vec2> polygon(Vec2 center, double radius, int sides, double rotation = 0, double squash = 1);
};
