#pragma once
// Painted art looked up by key: the image key + ".png" from the first of the packed-content folders
// "assets/shop/", "assets/icons/" and "assets/battle/" that holds it; every answer, a miss included, is kept for
// the life of the program. Only the lookup stands here for now: the previews drawn from it come later.

#include <memory>
#include <string_view>

class Texture;

class ItemPreview {
public:
    // The image, or null when no folder holds it. Never fails.
    static std::shared_ptr<Texture> art(std::string_view key);
};
