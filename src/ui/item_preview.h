#pragma once
// Previews of live-ops items in the menus. Only the painted-art lookup stands here for now: the previews drawn from
// it come later.

#include <memory>
#include <string_view>

class Texture;

class ItemPreview {
public:
    // The painted image of a key (see PaintedArt), or null; a key that is not a plain [a-z0-9_] id has none.
    // Never fails.
    static std::shared_ptr<Texture> art(std::string_view key);
};
