#pragma once
// A hero's round portrait, size × size, pointer-transparent, and the lookup of the interface's painted pictures.
// The portrait is a plain stand-in (a ringed disc in the hero's colour with the hero's initial) until the portrait
// art replaces this drawing.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.h"

class Texture;

class HeroPortrait : public Control {
public:
    static std::unique_ptr<HeroPortrait> make(std::string hero_id, double size = 120);

    std::string hero_id;
    // Side of the square, pixels.
    double side = 120;
    // Drawn instead of the equipped portrait frame and the hero's equipped outfit when set.
    std::string frame_override;
    std::string outfit_override;

    // The interface picture "assets/ui/" + key + ".png" of the packed content, or null. Only a plain [a-z0-9_] id
    // becomes a path; pictures and misses are remembered.
    static std::shared_ptr<Texture> _ui_tex(std::string_view key);

    void draw(Canvas& canvas) override;
};
