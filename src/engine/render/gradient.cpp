/*
 * Turns a sorted list of colour stops into colours, and both picture painters reduce a pixel to
 * one offset and pass it to sample().
 */
#include "engine/render/gradient.h"

#include <algorithm>
#include <cmath>

Gradient::Gradient(std::vector<Stop> stops) : _stops(std::move(stops)) {
    std::stable_sort(_stops.begin(), _stops.end(), [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
}

Gradient Gradient::between(const Color& from, const Color& to) {
    return Gradient({{0, from}, {1, to}});
}

Color Gradient::sample(double t) const {
    if (_stops.empty())
        return {0, 0, 0, 0};
    // Written as a negation so that a NaN offset also ends here, with the first colour.
    if (!(t > _stops.front().offset))
        return _stops.front().color;
    if (t >= _stops.back().offset)
        return _stops.back().color;
    for (size_t i = 1; i < _stops.size(); ++i) {
        const Stop& b = _stops[i];
        // The strict comparison makes a hard edge belong to its later stop: with stops at 0, 0.5,
        // 0.5 and 1, t = 0.5 blends from the third.
        if (t < b.offset) {
            const Stop& a = _stops[i - 1];
            double span = b.offset - a.offset;
            return span > 0 ? a.color.lerp(b.color, (t - a.offset) / span) : b.color;
        }
    }
    return _stops.back().color;
}

Image Gradient::radial_image(int width, int height) const {
    Image image(width, height);
    double hw = image.width() * 0.5, hh = image.height() * 0.5;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double dx = (x + 0.5 - hw) / hw, dy = (y + 0.5 - hh) / hh;
            image.set_pixel(x, y, sample(std::sqrt(dx * dx + dy * dy)));
        }
    return image;
}

Image Gradient::linear_image(int width, int height, Vec2 from, Vec2 to) const {
    Image image(width, height);
    if (image.empty())
        return image;
    Vec2 size(image.width(), image.height());
    Vec2 a = from * size, b = to * size;
    Vec2 d = b - a;
    double len2 = d.length_squared();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Vec2 p(x + 0.5, y + 0.5);
            // Projects the pixel onto the line: 4 pixels wide with the default ends, the first
            // centre gives 0.5 · 4 / 16 = 0.125. Coinciding ends give 0 everywhere.
            double t = len2 > 0 ? (p - a).dot(d) / len2 : 0;
            image.set_pixel(x, y, sample(t));
        }
    return image;
}
