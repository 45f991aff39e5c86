#include "art/painted_art.h"

#include <string>

#include "engine/core/files.h"
#include "engine/render/texture_cache.h"

std::shared_ptr<Texture> PaintedArt::find(std::string_view key) {
    if (!Files::is_valid_id(key))
        return nullptr;
    // One buffer for the three names: the battle asks for a picture at every shot.
    std::string rel;
    rel.reserve(14 + key.size() + 4);
    for (std::string_view folder : {"assets/shop/", "assets/icons/", "assets/battle/"}) {
        rel.assign(folder).append(key).append(".png");
        if (auto tex = TextureCache::load_content(rel)) {
            return tex;
        }
    }
    return nullptr;
}
