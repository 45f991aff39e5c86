#include "art/painted_art.h"

#include <string>

#include "engine/render/texture_cache.h"

std::shared_ptr<Texture> PaintedArt::find(std::string_view key) {
    for (std::string_view folder : {"assets/shop/", "assets/icons/", "assets/battle/"}) {
        std::string rel;
        rel.reserve(folder.size() + key.size() + 4);
        rel.append(folder).append(key).append(".png");
        if (auto tex = TextureCache::load_content(rel)) {
            return tex;
        }
    }
    return nullptr;
}
