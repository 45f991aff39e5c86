#pragma once
// The pictures of the battlefield map that are not drawn shape by shape: the optional painted map art of a decor
// theme ("assets/battle/maps/<decor>_<name>.png": ground, road, slot, prop_1 to prop_5), the content rectangle of a
// prop image, the three fog sheets and the textures of the ambient particles. Each is looked up or made once for the
// program's life (a missing image is remembered as missing), so that a second battle on a map costs nothing.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

class Texture;

class MapArt {
public:
    // Side of a fog sheet's picture, pixels.
    static constexpr int FOG_SIZE = 512;
    // How many prop images a theme may have: prop_1 to prop_5.
    static constexpr int MAX_PROPS = 5;

    // The painted image of a theme by name, or null when there is none (or the theme is no valid id).
    static std::shared_ptr<Texture> image(std::string_view decor, std::string_view name);
    // The theme's prop images prop_1 to prop_5 that exist, in that order.
    static std::vector<std::shared_ptr<Texture>> props(std::string_view decor);
    // The bounding rectangle of the picture's non-transparent pixels, in pixels, worked out once per picture; the
    // whole picture when that rectangle is 4 pixels or less wide or tall, or when the pixels cannot be read.
    static Rect2 used_rect(const Texture& texture);

    // Fog sheet i (0 to 2): seamless fractal noise of 3 octaves through a white ramp that shows only its upper part,
    // as soft patches.
    static std::shared_ptr<Texture> fog_texture(int i);
    // Starts making the fog sheets not yet made on worker threads (PicturesAhead).
    static void fog_ahead();
    // The particles' own pictures: a rain streak 3 × 34 (clear at the top, white at 0.8 at the bottom), a data bit
    // (a white bar 4 × 10), a leaf (a soft ellipse 14 × 8) and a petal (an ellipse 12 × 8, opaque to 0.55 of its
    // radius, then fading).
    static std::shared_ptr<Texture> rain_texture();
    static std::shared_ptr<Texture> data_texture();
    static std::shared_ptr<Texture> leaf_texture();
    static std::shared_ptr<Texture> petal_texture();
};
