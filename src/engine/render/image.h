#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"

// A picture in main memory: 8-bit RGBA rows from the top. It remembers whether its colours are premultiplied by
// alpha; textures always hold premultiplied colours, PNG files never do.
class Image {
public:
    Image() = default;
    // A transparent picture of that size (sizes below 0 count as 0).
    Image(int width, int height, bool premultiplied = false);

    // Any PNG (or other format SDL_image reads) converted to straight RGBA8; nullopt when it cannot be read.
    static std::optional<Image> load_png(const std::string& path);
    // Writes straight RGBA (a premultiplied picture is divided back first). "" on success, else the error text.
    std::string save_png(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    bool premultiplied() const { return _premultiplied; }

    // The stored channels as 0..1 (a pixel outside the picture is transparent black).
    Color pixel(int x, int y) const;
    // Stores c clamped to 0..1 as it is (no premultiplication); outside the picture nothing happens.
    void set_pixel(int x, int y, const Color& c);
    void fill(const Color& c);

    // Multiplies the colours by alpha, once; dividing back restores what 8 bits allow.
    void premultiply();
    void unpremultiply();
    Image premultiplied_copy() const;

    // width · height · 4 bytes, RGBA.
    uint8_t* data() { return _pixels.data(); }
    const uint8_t* data() const { return _pixels.data(); }
    const std::vector<uint8_t>& bytes() const { return _pixels; }
    // Copies src into this picture with its top-left corner at (x, y), clipped to the picture.
    void blit(const Image& src, int x, int y);
    // Rows upside down (GL read-back of the window).
    void flip_vertical();
    // Copy of a sub-rectangle, clipped to the picture.
    Image region(int x, int y, int w, int h) const;

private:
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    std::vector<uint8_t> _pixels;
};
