#pragma once
// The main menu's painted background: three packed pictures (the sky with its moon, the castle, the foreground)
// stacked as layers and brought to life in code: the sky breathes slowly, dark wisps drift across the moon between
// the sky and the castle, and the castle's windows glow and flicker. The menu uses two: a full one at the back and
// a front-only one, showing just the foreground, above the citadel scenery in its art mode, so that the scenery's
// bats, embers and crest sit between the castle and the foreground. Without all three pictures the menu draws the
// backdrop and the full scenery instead.
//
// It fills its parent, clips what it holds to its box and lets every touch through.

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/control.h"

class TextureRect;
class Visual;

class MenuArt : public Control {
public:
    static constexpr std::string_view SKY = "assets/ui/menu_layer_sky.webp";
    static constexpr std::string_view CASTLE = "assets/ui/menu_layer_castle.webp";
    static constexpr std::string_view FORE = "assets/ui/menu_layer_fore.webp";
    // Every layer is laid out as a picture of these proportions, whatever its own size.
    static constexpr Vec2 PICTURE{784, 1168};
    // The moon's centre in the sky picture.
    static constexpr Vec2 MOON{395, 328};

    // A lit window of the castle: its place as fractions of the castle picture and its strength 0..1.
    struct Window {
        double x, y, z;
    };
    static constexpr std::array<Window, 11> WINDOWS = {{{0.527, 0.5354, 0.254},
                                                        {0.5379, 0.5335, 0.192},
                                                        {0.5118, 0.5395, 0.1},
                                                        {0.7163, 0.3139, 0.096},
                                                        {0.4756, 0.3818, 0.073},
                                                        {0.5056, 0.5394, 0.069},
                                                        {0.4858, 0.3766, 0.065},
                                                        {0.5425, 0.5397, 0.054},
                                                        {0.4864, 0.3575, 0.05},
                                                        {0.7522, 0.3617, 0.05},
                                                        {0.5043, 0.523, 0.046}}};

    // All three pictures are packed with the game.
    static bool available();

    MenuArt();

    // Only the foreground picture; set before the art is added.
    bool front_only = false;

    // ---- layout and state, for tests ----
    // The layers laid out last (zero before the first layout or when absent in this mode).
    Rect2 sky_rect() const;
    Rect2 castle_rect() const;
    Rect2 fore_rect() const;
    // The moon's centre on the art (zero until the first layout).
    Vec2 moon_center() const { return _moon; }
    double clock() const { return _clock; }
    // The sky's breathing zoom and brightness at a time.
    static double sky_zoom(double t);
    static double sky_brightness(double t);
    // A window's flicker factor at a time.
    static double window_flicker(int i, double t);
    // The wisps' centres at a time in an art of width w (none until the moon is known).
    std::array<Vec2, 3> wisp_centers(double t, double w) const;

    void on_enter() override;
    void update(double dt) override;

protected:
    void layout_update() override;

private:
    void _build();
    void _layout();
    void _draw_wisps(Canvas& c) const;
    void _draw_windows(Canvas& c) const;

    TextureRect* _sky = nullptr;
    TextureRect* _castle = nullptr;
    TextureRect* _fore = nullptr;
    Visual* _wisps = nullptr;
    Visual* _glows = nullptr;
    bool _built = false;
    Vec2 _laid_out;
    Vec2 _moon;
    double _clock = 0;
};
