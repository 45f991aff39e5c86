#pragma once
// The card that shows a skin set or one tower look: its painted card picture, cropped to cover the card and
// optionally rounded, or, when the set has no picture, the archer, cannon and gatling (or the cannon alone) drawn
// live in that look with swaying turrets, redrawn at most 30 times a second and only on screen. Callers give it a
// minimum size (square for single) or stretch it over a card, then set its fields.
//
// The live towers are plain drawn stand-ins (a plinth, a drum and a turret in the look's colours) until the tower
// painter of the art library takes their place.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Texture;

class SkinPreview : public Control {
public:
    // Left, middle, right.
    static constexpr std::array<std::string_view, 3> IDS = {"tower_archer", "tower_cannon", "tower_gatling"};

    SkinPreview();

    // The skin set shown; "auto" shows one tower each in the classic, modern and halloween looks.
    std::string skin = "classic";
    // Only the cannon, larger.
    bool single = false;
    // Corner radius of the card picture; 0 or less draws it square.
    double corner = 0;
    // Key of the card picture; "" means "skin_" + skin.
    std::string art_key;
    // Zoom and downward shift of the picture's crop.
    double lift = 0;

    // The card picture's key as asked for: "" when the key would not be a plain [a-z0-9_] id.
    std::string card_key() const;
    // The card picture, or null (then the towers are drawn live).
    std::shared_ptr<Texture> card() const;
    // The look each of the three towers is drawn in.
    std::string look_of(size_t index) const;

    // The part of a picture (in its pixels) shown on a widget: cover-fit, zoomed by 1 + 1.6 lift, centred across,
    // centred at 0.485 + lift of the height along, and kept inside the picture.
    static Rect2 crop(Vec2 widget, Vec2 picture, double lift);
    // The widget's outline with rounded corners: seven points on each quarter circle, clockwise from the top of
    // the top-right corner; the radius is held to half the smaller side.
    static std::vector<Vec2> rounded_outline(Vec2 size, double corner);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _draw_card(Canvas& canvas, const std::shared_ptr<Texture>& picture) const;
    void _draw_live(Canvas& canvas) const;

    double _time = 0;
    double _since_redraw = 0;
};
