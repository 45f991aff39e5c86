#pragma once
// The kit's drawing resources: the three fonts by role and the soft glow and shadow pictures that every drawn
// widget tints. They stand in for the art library's shared resources (Art) until those are built, with the same
// names, pictures and meanings, so the kit switches over by name alone. Each is made on first use and shared.

#include <memory>

class Font;
class Texture;

class KitArt {
public:
    // Side of the glow picture, pixels.
    static constexpr int GLOW_SIZE = 128;

    // White, alpha 1 at the centre, 0.45 at a quarter of the radius, 0 at the edge.
    static std::shared_ptr<Texture> glow_texture();
    // Black, alpha 0.6 at the centre, 0.35 at 0.6 of the radius, 0 at the edge: 64 pixels.
    static std::shared_ptr<Texture> shadow_texture();
    // Body text (semi-bold), bold text and the display face of titles; null while the content lacks them.
    static std::shared_ptr<Font> body_font();
    static std::shared_ptr<Font> bold_font();
    static std::shared_ptr<Font> title_font();
};
