/*
 * Stores pictures as tightly packed RGBA bytes and moves them between PNG files, single colours
 * and other pictures. Loading checks the header, decodes, converts to one byte order and then
 * copies the rows; saving runs the other way on a straight copy. Pixel access and copying clip
 * first and then index by (y · width + x) · 4. Writing, filling and blitting move channel values
 * without consulting the premultiplied flag, so the caller must supply colours of the kind this
 * picture holds.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint8_t to_byte(double v) {
    // The negated test sends NaN to 0 along with the negatives, so the cast below sees only values
    // in range; 0.5 becomes 127.5 and rounds to 128.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0));
}

// SDL_image is initialised once per process for PNG.
void init_image_lib() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG);
        done = true;
    }
}

// Larger than any texture a device takes, and larger than any picture the game ships: a header that claims more is
// damaged, and believing it would ask for gigabytes before the first row is read.
constexpr uint32_t MAX_SIDE = 16384;

uint32_t big_endian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// True when the stream starts as a PNG of a usable size: the signature, then the header chunk first, as the format
// requires. The stream is left where it was.
bool png_header_fits(SDL_RWops* rw) {
    uint8_t head[24];
    Sint64 start = SDL_RWtell(rw);
    size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWseek(rw, start, RW_SEEK_SET);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is compared first, so a file shorter than 24 bytes is refused before its unread
    // part of the buffer is looked at. The chunk name sits at byte 12, the width at 16 and the
    // height at 20.
    if (got != sizeof head || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    uint32_t w = big_endian(head + 16), h = big_endian(head + 20);
    return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE;
}

} // namespace

// The pixel count is computed from the clamped members, which works because _width and _height are
// declared before _pixels. Widening to size_t before multiplying keeps a large product out of int.
Image::Image(int width, int height, bool premultiplied)
    : _width(std::max(0, width)), _height(std::max(0, height)), _premultiplied(premultiplied),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

std::optional<Image> Image::load_png(const std::string& path) {
    init_image_lib();
    // Only PNG is read: a file of another format under a picture's name (the loader would otherwise guess the
    // format from its bytes) is refused like a damaged one.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return std::nullopt;
    SDL_Surface* loaded = png_header_fits(rw) ? IMG_LoadPNG_RW(rw) : nullptr;
    // The PNG loader leaves the stream open, so it is closed here whether the header was refused,
    // decoding failed or all went well.
    SDL_RWclose(rw);
    if (!loaded)
        return std::nullopt;
    // On little-endian machines this packed format lies in memory as R, G, B, A, the byte order
    // that the rest of the class indexes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return std::nullopt;
    Image image(rgba->w, rgba->h, false);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so the source advances by pitch while the destination advances by
        // exactly width · 4.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(image._pixels.data() + static_cast<size_t>(y) * image._width * 4, row,
                    static_cast<size_t>(image._width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::string Image::save_png(const std::string& path) const {
    if (empty())
        return "empty image";
    init_image_lib();
    // Dividing back happens on a copy, which leaves this picture and its flag as they were.
    Image straight = *this;
    if (straight._premultiplied)
        straight.unpremultiply();
    // The surface borrows the pixels of the copy rather than owning them, so the copy has to
    // outlive it; freeing the surface does not release them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(straight._pixels.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return SDL_GetError();
    std::string error;
    if (IMG_SavePNG(surface, path.c_str()) != 0)
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    return error;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {0, 0, 0, 0};
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

void Image::set_pixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
}

void Image::fill(const Color& c) {
    const uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4)
        std::memcpy(&_pixels[i], px, 4);
}

void Image::premultiply() {
    if (_premultiplied)
        return;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        unsigned a = _pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            _pixels[i + c] = static_cast<uint8_t>((_pixels[i + c] * a + 127) / 255);
    }
    _premultiplied = true;
}

void Image::unpremultiply() {
    if (!_premultiplied)
        return;
    // Half of alpha is added for rounding, so 100 at alpha 128 comes back as 199, not 200. The cap
    // matters for colours above their alpha: 200 at alpha 100 would give 510. With alpha 0 the
    // colour is lost and becomes black.
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        unsigned a = _pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            _pixels[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (_pixels[i + c] * 255 + a / 2) / a));
    }
    _premultiplied = false;
}

Image Image::premultiplied_copy() const {
    Image copy = *this;
    copy.premultiply();
    return copy;
}

void Image::blit(const Image& src, int x, int y) {
    // A negative position skips the start of the source: with x = -3, x0 is 0 and copying begins
    // at source column 3.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(_width, x + src._width), y1 = std::min(_height, y + src._height);
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* from = &src._pixels[(static_cast<size_t>(row - y) * src._width + (x0 - x)) * 4];
        uint8_t* to = &_pixels[(static_cast<size_t>(row) * _width + x0) * 4];
        std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4);
    }
}

void Image::flip_vertical() {
    size_t stride = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> tmp(stride);
    // Swaps rows from the outside inward; of 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_pixels[static_cast<size_t>(y) * stride];
        uint8_t* b = &_pixels[static_cast<size_t>(_height - 1 - y) * stride];
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

Image Image::region(int x, int y, int w, int h) const {
    // Both corners are clamped, so the result can be smaller than asked: x = -2 with w = 5 yields
    // at most 3 columns.
    int x0 = std::clamp(x, 0, _width), y0 = std::clamp(y, 0, _height);
    int x1 = std::clamp(x + w, 0, _width), y1 = std::clamp(y + h, 0, _height);
    Image out(x1 - x0, y1 - y0, _premultiplied);
    for (int row = y0; row < y1; ++row)
        std::memcpy(&out._pixels[static_cast<size_t>(row - y0) * out._width * 4],
                    &_pixels[(static_cast<size_t>(row) * _width + x0) * 4], static_cast<size_t>(x1 - x0) * 4);
    return out;
}
