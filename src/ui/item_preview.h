#pragma once
// The animated picture of a live-ops item: a core look floating over its plinth, a wall look, a menu theme as a
// small night scene, a commander title's banner, each consumable, a shop bundle's chest, a projectile trail and a
// kill effect. A painted image of the item replaces the drawing (the bundles keep their glow behind theirs). The
// drawings are designed in a 220 × 120 box and scaled by the smaller of width ÷ 220 and height ÷ 120, centred.
//
// The class also holds the game-wide lookup of painted icons, item pictures and battle effect images, and the
// common way of drawing such an image into a widget's square.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.h"

class Texture;
class UnitPen;

class ItemPreview : public Control {
public:
    // A preview of an item asking for the size (callers use boxes of about 1.9 : 1 and squares), letting pointer
    // input through.
    static std::unique_ptr<ItemPreview> make(std::string item, Vec2 size);

    // The item id; "" pictures kind_override.
    std::string item;
    // The item type pictured when item is empty (the card of a kind's default look).
    std::string kind_override;

    // The painted image of a key (see PaintedArt), or null; a key that is not a plain [a-z0-9_] id has none.
    // Never fails; after the first request of a key it costs no file access.
    static std::shared_ptr<Texture> art(std::string_view key);
    // Draws the image stretched into a square of side min(area) × scale, centred in the rectangle from the origin
    // with the size area.
    static void draw_art(Canvas& canvas, const std::shared_ptr<Texture>& image, Vec2 area, double scale = 1.0);

    // What a redraw pictures: the kind (the item's type, or kind_override without an item) and the value.
    std::string shown_kind() const;
    std::string shown_value() const;
    // The item is a shop bundle ("bundle_…").
    bool is_bundle() const;
    // The item has a painted image (a bundle's is drawn over its glow).
    bool has_painted_art() const;

    void update(double dt) override;
    void draw(Canvas& canvas) override;

    // Seconds of animation; redraws are at most 1/30 s apart.
    static constexpr double REDRAW_EVERY = 1.0 / 30;
    double time() const { return _time; }

private:
    // The drawings, in design units about the pen's centre (item_preview_drawings.cpp). size is the widget's.
    static void _kind(const UnitPen& pen, std::string_view kind, std::string_view value, double t, Vec2 size);
    static void _bundle(const UnitPen& pen, std::string_view id, const std::shared_ptr<Texture>& painted, double t);
    static void _trail(const UnitPen& pen, std::string_view value, double t);
    static void _kill(const UnitPen& pen, std::string_view value, double t);
    static void _core(const UnitPen& pen, std::string_view value, double t);
    static void _wall(const UnitPen& pen, std::string_view value, double t);
    static void _theme(const UnitPen& pen, std::string_view value, double t, Vec2 size);
    static void _title(const UnitPen& pen, double t);
    static void _consumable(const UnitPen& pen, std::string_view value, double t);

    double _time = 0;
    double _acc = 0;
};
