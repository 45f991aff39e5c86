#pragma once

#include <memory>

#include "engine/ui/control.h"

class Texture;

// How a texture rect fits its picture into its rectangle: stretched over it, tiled at the picture's size, kept at
// its size (top-left or centred), or scaled keeping its aspect — fitted inside (top-left or centred) or covering
// the rectangle with the overflow cut away.
enum class StretchMode { Scale, Tile, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

// A picture in the layout. Its minimum size is the picture's size unless ignore_texture_size is set. Call redraw()
// after changing a field.
class TextureRect : public Control {
public:
    TextureRect();

    std::shared_ptr<Texture> texture;
    StretchMode stretch_mode = StretchMode::Scale;
    bool ignore_texture_size = false;
    bool flip_h = false;
    bool flip_v = false;

    Vec2 get_minimum_size() const override;
    void draw(Canvas& canvas) override;
    std::string_view theme_type() const override { return "TextureRect"; }
};
