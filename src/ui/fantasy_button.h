#pragma once
// The game's standard action button: a button that draws its whole look itself, a bronze-framed plate with
// chamfered corners, a vertical gradient, rivets, side diamonds on wide buttons, a glow by kind and one line of
// outlined parchment text that shrinks to fit. It may carry an animated menu icon left of its text and a pulsing
// attention badge in its top-right corner, both drawn on an overlay that redraws on the kit's throttle while the
// plate redraws only when something about it changes. The text is the button's own, so code that rewrites a
// button's text works on it unchanged.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/button.h"

class FantasyButton : public Button {
public:
    enum class Kind { NORMAL, PRIMARY, GOOD, DANGER, EMBER, TINT };

    // The kit's metal: frame line, rivets and diamonds; the dark under-frame; the text colour.
    static constexpr Color BRONZE{0.78, 0.58, 0.3};
    static constexpr Color BRONZE_DARK{0.32, 0.2, 0.08};
    static constexpr Color PARCHMENT{1.0, 0.92, 0.78};
    // The label never shrinks below this size.
    static constexpr int MIN_FONT_SIZE = 14;

    struct Palette {
        Color top;
        Color bottom;
        Color glow;
    };

    // A new button: no keyboard focus, height high and no width of its own (it fills its cell's width), the title
    // face when gothic else the bold face, at font_size. It plays "click" whenever it goes down.
    static std::unique_ptr<FantasyButton> make(std::string text, double height = 80, Kind kind = Kind::NORMAL,
                                               bool gothic = false, int font_size = 30);

    FantasyButton();

    // Fields; each change shows at once.
    Kind kind() const { return _kind; }
    void set_kind(Kind kind);
    // Base of the TINT palette and colour of the icon. (Not the node's own tint, which multiplies its drawing.)
    const Color& tint_color() const { return _tint; }
    void set_tint_color(const Color& tint);
    bool badge() const { return _badge; }
    void set_badge(bool on);
    // Menu icon kind drawn left of the text; "" for none.
    const std::string& icon_kind() const { return _icon_kind; }
    void set_icon_kind(std::string kind);
    bool chamfered() const { return _chamfered; }
    void set_chamfered(bool on);
    // Drawn as hovered whatever the pointer does: a still review picture cannot hover.
    bool hover_look = false;

    // The palette of a kind; TINT mixes in the tint's hue.
    static Palette palette(Kind kind, const Color& tint);
    // The chamfered outline of a rectangle (eight points from the top edge's left end, clockwise); a cut of 0.5 or
    // less gives the rectangle's four corners.
    static std::vector<Vec2> octagon(double x0, double y0, double x1, double y1, double cut);
    // Corner cut for a height: min(0.3 h, 20) when chamfered, else 0.
    double cut() const;
    // Width the label may take: w − 112 on buttons wider than 200 px (side diamonds), else w − 28; a button with an
    // icon has no diamonds, and its label leaves the icon's room (0.55 h + 10) beside it.
    double text_room() const;
    // The font size the label is drawn at: the button's size, less 1 at a time down to MIN_FONT_SIZE, until the
    // text fits text_room().
    int fitted_font_size() const;
    // 0..1, following hovered-or-pressed at 6 per second.
    double hover() const { return _hover; }
    // The palette the plate is drawn with now (toggled-on NORMAL buttons take PRIMARY's).
    Palette current_palette() const;
    // The overlay of icon and badge, or null before either was wanted.
    Control* overlay() const;

    Vec2 get_minimum_size() const override { return {}; }
    bool has_height_for_width() const override { return false; }
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    bool _down() const;
    void _plate_changed();
    void _ensure_overlay();
    void _draw_overlay(Canvas& canvas);
    // Whether the overlay's drawing changes with the time (a pulsing badge, a hand-drawn icon).
    bool _overlay_moves() const;

    Kind _kind = Kind::NORMAL;
    Color _tint{0.5, 0.5, 0.5, 1};
    bool _badge = false;
    std::string _icon_kind;
    bool _chamfered = true;

    double _time = 0;
    double _hover = 0;
    Handle<Control> _overlay;
    // Where the last plate drawing put the label, for the overlay's icon.
    double _label_x = 0;
    double _icon_w = 0;
};
