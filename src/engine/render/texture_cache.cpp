/*
 * Keeps two tables of shared textures: one keyed by file path, one by the name inside the packed
 * content. load_content() tries its own table first, then resolves the name and goes through
 * load(), so both tables share one Texture per path. Null results are stored like the others and
 * answer later look-ups. There is no locking around either table.
 */
#include "engine/render/texture_cache.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {

// is_transparent, together with std::equal_to<>, lets find() take a string_view without building a
// std::string key.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextureMap = std::unordered_map<std::string, std::shared_ptr<Texture>, NameHash, std::equal_to<>>;

TextureMap& cache() {
    static TextureMap c;
    return c;
}

// The same textures by their path inside the packed content, so that a look-up the battle makes for every shot
// costs one hash and no path building; forgotten when the content root changes.
struct ContentCache {
    TextureMap by_rel;
    uint64_t generation = 0;
};

ContentCache& content_cache() {
    static ContentCache c;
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
    ContentCache& c = content_cache();
    uint64_t generation = Files::content_generation();
    // A new generation drops only the names. Textures in the path table stay, so a name that
    // resolves to a known path gets the same Texture again.
    if (c.generation != generation) {
        c.by_rel.clear();
        c.generation = generation;
    }
    if (auto it = c.by_rel.find(rel); it != c.by_rel.end())
        return it->second;
    std::string path = Files::content_path(rel);
    std::shared_ptr<Texture> texture = path.empty() ? nullptr : load(path);
    // Also stores null for a name with an empty path.
    c.by_rel.emplace(std::string(rel), texture);
    return texture;
}

bool TextureCache::is_cached(const std::string& path) {
    return cache().count(path) > 0;
}

void TextureCache::clear() {
    cache().clear();
    content_cache().by_rel.clear();
}
