#pragma once
// Painted art looked up by key: the image key + ".png" from the first of the packed-content folders
// "assets/shop/", "assets/icons/" and "assets/battle/" that holds a readable one. Images and misses stay in the
// engine's texture cache, so an absent picture costs one look-up per folder. Towers, shots and the menus' previews
// all draw from it. Keys are built from content and profile data, so only a plain [a-z0-9_] key becomes a path:
// anything else ("../x", "a/b", "x.png", "") has no picture.

#include <memory>
#include <string_view>

class Texture;

class PaintedArt {
public:
    // The image, or null when no folder holds it. Never fails.
    static std::shared_ptr<Texture> find(std::string_view key);
};
