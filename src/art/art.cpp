/*
 * Makes the shared pictures and hands them out by key. Each request for a picture goes through
 * cached, which returns the stored texture or turns an image into one: the image comes from
 * PicturesAhead if it has one for the key, else it is made on the spot. So noise_texture_ahead
 * helps only when called before noise_texture, with the same key and values. The map has no lock,
 * so calls that reach it belong on one thread; the job given to the worker touches no map.
 */
#include "art/art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "art/pictures_ahead.h"
#include "engine/render/font.h"
#include "engine/render/gradient.h"
#include "engine/render/noise.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

// Every generated picture by its key. Like the engine's caches of loaded images and fonts it only ever grows, and
// what it holds never changes once made.
std::unordered_map<std::string, std::shared_ptr<Texture>>& pictures() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

template <class Make> std::shared_ptr<Texture> cached(const std::string& key, Make make) {
    auto& cache = pictures();
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::optional<Image> ahead = PicturesAhead::take(key);
    std::shared_ptr<Texture> texture = Texture::from_image(ahead ? std::move(*ahead) : make());
    // Inserts by key instead of reusing the iterator, because make may have added other pictures,
    // and a map that grows can invalidate its iterators.
    cache.emplace(key, texture);
    return texture;
}

Image noise_image(const Color& dark, const Color& light, double frequency, int width, int height, uint32_t seed,
                  bool seamless, bool cellular) {
    Noise noise(seed);
    noise.frequency = frequency;
    noise.octaves = 4;
    noise.lacunarity = 2.0;
    noise.gain = 0.5;
    noise.kind = cellular ? NoiseKind::Cellular : NoiseKind::Gradient;
    return noise.image(std::max(width, 1), std::max(height, 1), Gradient::between(dark, light), seamless);
}

std::shared_ptr<Texture> radial(const std::string& key, int side, std::vector<Gradient::Stop> stops) {
    return cached(key, [&] { return Gradient(std::move(stops)).radial_image(side, side); });
}

} // namespace

std::shared_ptr<Texture> Art::glow_texture() {
    return radial("glow", GLOW_SIZE, {{0, {1, 1, 1, 1}}, {0.25, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
}

std::shared_ptr<Texture> Art::shadow_texture() {
    return radial("shadow", 64, {{0, {0, 0, 0, 0.6}}, {0.6, {0, 0, 0, 0.35}}, {1, {0, 0, 0, 0}}});
}

std::shared_ptr<Texture> Art::vignette_texture() {
    return radial("vignette", 256, {{0, {0, 0, 0, 0}}, {0.55, {0, 0, 0, 0.15}}, {1, {0, 0, 0, 0.8}}});
}

std::shared_ptr<Texture> Art::vignette_light_texture() {
    return radial("vignette_light", 256, {{0, {1, 1, 1, 0}}, {0.6, {1, 1, 1, 0.12}}, {1, {1, 1, 1, 0.75}}});
}

std::shared_ptr<Texture> Art::noise_texture(std::string_view key, const Color& dark, const Color& light,
                                            double frequency, int width, int height, uint32_t seed, bool seamless,
                                            bool cellular) {
    // The prefix keeps noise keys apart from the rest: "glow" becomes "noise_glow" and does not
    // meet the glow picture.
    return cached("noise_" + std::string(key),
                  [&] { return noise_image(dark, light, frequency, width, height, seed, seamless, cellular); });
}

void Art::noise_texture_ahead(std::string_view key, const Color& dark, const Color& light, double frequency, int width,
                              int height, uint32_t seed, bool seamless, bool cellular) {
    // Must be built as in noise_texture, or the image made ahead is not found under its key.
    std::string full = "noise_" + std::string(key);
    if (pictures().count(full))
        return;
    // Captures copies, colours included, because the job can run after the caller's arguments are
    // gone.
    PicturesAhead::start(full,
                         [=] { return noise_image(dark, light, frequency, width, height, seed, seamless, cellular); });
}

std::shared_ptr<Texture> Art::picture(std::string_view key, const std::function<Image()>& make) {
    return cached(std::string(key), make);
}

std::shared_ptr<Font> Art::font(std::string_view path) {
    // The engine keeps every face by path, misses included.
    return Font::load_content(path);
}

std::shared_ptr<Font> Art::title_font() {
    return font(FONT_TITLE);
}

std::shared_ptr<Font> Art::body_font() {
    return font(FONT_BODY);
}

std::shared_ptr<Font> Art::bold_font() {
    return font(FONT_BOLD);
}

std::unique_ptr<Visual> Art::make_glow(const Color& color, double radius) {
    auto glow = std::make_unique<Visual>("Glow");
    std::shared_ptr<Texture> texture = glow_texture();
    glow->blend = additive();
    glow->tint = color;
    // The picture is 128 wide, so a radius of 32 gives a scale of 0.5 and a glow 64 across.
    double s = radius * 2 / GLOW_SIZE;
    glow->scale = {s, s};
    // The captured pointer keeps the texture alive for as long as the sprite may draw it. Starting
    // at minus half puts the glow's centre on the sprite's position.
    glow->on_draw = [texture](Canvas& c) {
        const double half = GLOW_SIZE / 2.0;
        c.draw_texture(texture, {-half, -half});
    };
    return glow;
}

// Four sides, radius 10, no rotation and squash 0.5 give (10, 0), (0, 5), (-10, 0), (0, -5). The
// squash acts on y after the rotation, and the first corner is not repeated at the end.
std::vector<Vec2> Art::polygon(Vec2 center, double radius, int sides, double rotation, double squash) {
    std::vector<Vec2> points;
    if (sides <= 0)
        return points;
    points.reserve(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        double a = rotation + TAU * i / sides;
        points.push_back(center + Vec2(std::cos(a), squash * std::sin(a)) * radius);
    }
    return points;
}
