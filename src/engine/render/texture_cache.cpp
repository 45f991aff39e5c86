#include "engine/render/texture_cache.h"

#include <unordered_map>

#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> c;
    return c;
}
} // namespace

std::shared_ptr<Texture> TextureCache::load(const std::string& path) {
    auto& c = cache();
    auto it = c.find(path);
    if (it != c.end())
        return it->second;
    std::shared_ptr<Texture> texture;
    if (std::optional<Image> image = Image::load_png(path); image && !image->empty())
        texture = Texture::from_image(*image);
    c[path] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::load_content(std::string_view rel) {
    std::string path = Files::content_path(rel);
    if (path.empty())
        return nullptr;
    return load(path);
}

bool TextureCache::is_cached(const std::string& path) {
    return cache().count(path) > 0;
}

void TextureCache::clear() {
    cache().clear();
}
