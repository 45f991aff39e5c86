#pragma once
// Previews of live-ops items in the menus, and the lookup of their painted art. The preview draws the item's
// painted picture when the content has one, else a plain stand-in (a glowing gem, or a flask for a consumable, in
// the colour of the item's kind) until the item art replaces this drawing. Pointer-transparent.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Texture;

class ItemPreview : public Control {
public:
    // The painted image of a key (see PaintedArt), or null; a key that is not a plain [a-z0-9_] id has none.
    // Never fails.
    static std::shared_ptr<Texture> art(std::string_view key);
    static std::unique_ptr<ItemPreview> make(std::string item, Vec2 size);
    // The stand-in's colour for an item's catalogue type.
    static Color colour_of(std::string_view type);

    ItemPreview();

    std::string item;

    void draw(Canvas& canvas) override;
};
