#include "art/map_art.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "art/pictures_ahead.h"
#include "engine/core/files.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/render/noise.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {

// Content rectangles by picture (its serial, never reused) and the generated pictures by name. Like the engine's
// caches of loaded images they only ever grow, and what they hold never changes once made.
std::unordered_map<uint64_t, Rect2>& used_rects() {
    static std::unordered_map<uint64_t, Rect2> cache;
    return cache;
}

std::unordered_map<std::string, std::shared_ptr<Texture>>& generated_cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// Pictures made ahead for this cache, apart from those of Art's.
std::string ahead_key(const std::string& key) {
    return "map_art/" + key;
}

template <class Make> std::shared_ptr<Texture> generated(const std::string& key, Make make) {
    auto& cache = generated_cache();
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::optional<Image> ahead = PicturesAhead::take(ahead_key(key));
    std::shared_ptr<Texture> texture = Texture::from_image(ahead ? std::move(*ahead) : make());
    cache.emplace(key, texture);
    return texture;
}

// Frequencies of the three fog sheets, cells per pixel.
constexpr double FOG_FREQUENCY[3] = {0.0045, 0.007, 0.0095};
// A rectangle this thin is a stray pixel or two, not the picture's content.
constexpr int MIN_USED = 4;

Rect2 measure(const Image& image) {
    Rect2 whole(0, 0, image.width(), image.height());
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    const uint8_t* px = image.data();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (px[(static_cast<size_t>(y) * image.width() + x) * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0 || x1 - x0 + 1 <= MIN_USED || y1 - y0 + 1 <= MIN_USED)
        return whole;
    return Rect2(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image fog_image(int i) {
    Noise noise(static_cast<uint32_t>(31 + 17 * i));
    noise.frequency = FOG_FREQUENCY[i];
    noise.octaves = 3;
    noise.lacunarity = 2.0;
    noise.gain = 0.5;
    Gradient ramp({{0, {1, 1, 1, 0}}, {0.42, {1, 1, 1, 0}}, {0.75, {1, 1, 1, 0.7}}, {1, {1, 1, 1, 1}}});
    return noise.image(MapArt::FOG_SIZE, MapArt::FOG_SIZE, ramp, true);
}

} // namespace

std::shared_ptr<Texture> MapArt::image(std::string_view decor, std::string_view name) {
    // The theme comes from a data file: it names a file only when it is a plain id.
    if (!Files::is_valid_id(decor) || !Files::is_valid_id(name))
        return nullptr;
    return TextureCache::load_content("assets/battle/maps/" + std::string(decor) + "_" + std::string(name) + ".png");
}

std::vector<std::shared_ptr<Texture>> MapArt::props(std::string_view decor) {
    std::vector<std::shared_ptr<Texture>> found;
    for (int i = 1; i <= MAX_PROPS; ++i)
        if (std::shared_ptr<Texture> t = image(decor, "prop_" + std::to_string(i)))
            found.push_back(std::move(t));
    return found;
}

Rect2 MapArt::used_rect(const Texture& texture) {
    auto& cache = used_rects();
    auto it = cache.find(texture.serial());
    if (it != cache.end())
        return it->second;
    // A picture without pixels in main memory (a render target's) counts as content all over.
    Rect2 r = texture.image().empty() ? Rect2(0, 0, texture.width(), texture.height()) : measure(texture.image());
    cache.emplace(texture.serial(), r);
    return r;
}

std::shared_ptr<Texture> MapArt::fog_texture(int i) {
    i = std::clamp(i, 0, 2);
    return generated("fog_" + std::to_string(i), [i] { return fog_image(i); });
}

void MapArt::fog_ahead() {
    for (int i = 0; i < 3; ++i) {
        const std::string key = "fog_" + std::to_string(i);
        if (!generated_cache().count(key))
            PicturesAhead::start(ahead_key(key), [i] { return fog_image(i); });
    }
}

std::shared_ptr<Texture> MapArt::rain_texture() {
    return generated("rain", [] {
        return Gradient({{0, {1, 1, 1, 0}}, {1, {1, 1, 1, 0.8}}}).linear_image(3, 34, {0, 0}, {0, 1});
    });
}

std::shared_ptr<Texture> MapArt::data_texture() {
    return generated("data", [] {
        Image bar(4, 10);
        bar.fill({1, 1, 1, 1});
        return bar;
    });
}

std::shared_ptr<Texture> MapArt::leaf_texture() {
    return generated("leaf", [] { return Gradient({{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}).radial_image(14, 8); });
}

std::shared_ptr<Texture> MapArt::petal_texture() {
    return generated("petal", [] {
        return Gradient({{0, {1, 1, 1, 1}}, {0.55, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}).radial_image(12, 8);
    });
}
