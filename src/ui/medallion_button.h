#pragma once
// The main menu's round bronze medallion button: a studded disc with a domed face tinted by its accent, an animated
// menu icon in the face, an optional ribbon label under the disc and an optional attention badge. The disc redraws
// only while its press factor moves; the icon and badge live on an overlay that redraws on the kit's throttle.
// Its static draw_icon is the game's painter of menu icons: a painted "menu_" picture when the content has one,
// else a procedural, animated pictogram.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/button.h"

class MedallionButton : public Button {
public:
    // A new medallion: no keyboard focus, at least 2.6 r wide and 2 r + 40 high with a label (2 r + 8 without),
    // filling its cell's width; it plays "click" whenever it goes down.
    static std::unique_ptr<MedallionButton> make(std::string kind, std::string label, const Color& colour,
                                                 double r = 44);

    MedallionButton();

    // Plain values: a change of label_text, accent or radius shows at the next redraw, which the caller asks for;
    // badge and icon_kind show at the overlay's next refresh.
    std::string icon_kind = "sanctum";
    Color accent{1.0, 0.78, 0.35};
    bool badge = false;
    std::string label_text;
    double radius = 44;

    // Draws the icon of kind centred at c at size s (about its half-extent), glows in colour, animated by time t
    // (0 for the rest pose). When a painted picture is drawn and target is given, the target switches to
    // mipmapped filtering. A kind without a drawing and without a picture draws nothing.
    static void draw_icon(Canvas& canvas, std::string_view kind, Vec2 c, double s, const Color& colour, double t,
                          Visual* target = nullptr);
    // The kinds that have a procedural drawing, in table order.
    static bool has_icon(std::string_view kind);

    double press() const { return _press; }
    Control* overlay() const;

    Vec2 get_minimum_size() const override { return {}; }
    void on_enter() override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _draw_overlay(Canvas& canvas);

    double _time = 0;
    double _press = 0;
    Handle<Control> _overlay;
};
