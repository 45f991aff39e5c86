#include "ui/item_preview.h"

#include <map>
#include <string>

#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

std::shared_ptr<Texture> ItemPreview::art(std::string_view key) {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<Texture> tex;
    for (std::string_view folder : {"assets/shop/", "assets/icons/", "assets/battle/"}) {
        std::string rel = std::string(folder) + std::string(key) + ".png";
        if (!Files::content_exists(rel)) {
            continue;
        }
        if (auto img = Image::load_png(Files::content_path(rel))) {
            tex = Texture::from_image(*img);
        }
        break;
    }
    cache.emplace(std::string(key), tex);
    return tex;
}
