/*
 * Opens fonts through SDL_ttf and turns text into measurements and glyph pictures. Loading reads
 * the whole font file into memory and shares one font per path; each font then opens a separate
 * face for every pixel size and outline width asked of it. Measuring works at the nominal size,
 * while glyph pictures are rasterised at that size times a global oversampling factor, packed into
 * the shared glyph atlas and scaled back to drawing units. Results are cached per font, failures
 * included. Changing the oversampling factor discards only the glyph pictures, since the
 * measurements do not depend on it.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {

constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 1024;

// Holds a strong reference to each font it lists, so a loaded font outlives its last outside user.
// A null entry records a path that failed to load.
std::unordered_map<std::string, std::shared_ptr<Font>>& font_cache() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

std::vector<std::shared_ptr<Font>>& fallback_list() {
    static std::vector<std::shared_ptr<Font>> list;
    return list;
}

double g_oversampling = 1.0;

// The static initialiser runs TTF_Init once, on the first call, and later calls repeat that first
// answer.
bool init_ttf() {
    static bool ok = TTF_Init() == 0;
    return ok;
}

int clamp_size(int size) {
    return std::clamp(size, MIN_SIZE, MAX_SIZE);
}

// Each half keeps its full 32 bits, so different pairs cannot collide: (0x41, 16) gives
// 0x0000004100000010.
uint64_t key2(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

std::string encode_cp(char32_t cp) {
    return utf8::encode(std::u32string(1, cp));
}

} // namespace

std::shared_ptr<Font> Font::load(const std::string& path) {
    auto& cache = font_cache();
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second;
    std::shared_ptr<Font> font;
    if (init_ttf()) {
        std::optional<std::string> bytes = Files::read_file(path);
        if (bytes && !bytes->empty()) {
            font = std::make_shared<Font>(Key(), path, std::move(*bytes));
            // Opening a face at size 16 is the test that the bytes really are a font. The face
            // stays cached, and has_glyph uses the same one.
            if (!font->_face(16, 0)) {
                Log::error("Không đọc được phông chữ: " + path);
                font.reset();
            }
        } else {
            Log::error("Thiếu phông chữ: " + path);
        }
    }
    // Failures are stored as null too, so a bad path is read and logged once and later calls
    // return null straight away.
    cache[path] = font;
    return font;
}

std::shared_ptr<Font> Font::load_content(std::string_view rel) {
    std::string path = Files::content_path(rel);
    if (path.empty())
        return nullptr;
    return load(path);
}

// Replaces the whole list. Its order is the search order in face_for, and nulls are dropped here
// because face_for dereferences the entries without a check.
void Font::set_fallbacks(std::vector<std::shared_ptr<Font>> faces) {
    faces.erase(std::remove(faces.begin(), faces.end(), nullptr), faces.end());
    fallback_list() = std::move(faces);
}

const std::vector<std::shared_ptr<Font>>& Font::fallbacks() {
    return fallback_list();
}

void Font::use_content_fallbacks() {
    set_fallbacks({load_content("assets/fonts/fallback.ttf"), load_content("assets/fonts/symbols.ttf"),
                   load_content("assets/fonts/cjk.ttf")});
}

void Font::set_oversampling(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return;
    // Zero, negative and non-finite factors were refused above; the rest are held to 0.25..4. An
    // unchanged factor returns early and so keeps the glyph caches.
    factor = std::clamp(factor, 0.25, 4.0);
    if (factor == g_oversampling)
        return;
    g_oversampling = factor;
    // Glyphs of the old scale are never drawn again (every item redraws when the window's scale changes): their
    // pictures and pages go, and the pages still held by old recordings go with those.
    for (auto& [path, font] : font_cache())
        if (font)
            font->_glyphs.clear();
    GlyphAtlas::instance().clear();
}

double Font::oversampling() {
    return g_oversampling;
}

Font::Font(Key, std::string path, std::string bytes) : _path(std::move(path)), _bytes(std::move(bytes)) {}

// Faces read from _bytes while they are open. The destructor body runs before the members are
// destroyed, so they are closed while the bytes still exist.
Font::~Font() {
    for (auto& [key, face] : _faces)
        if (face)
            TTF_CloseFont(face);
}

// Opens a face for one pixel size and outline width, or returns the cached one. The font keeps
// ownership, so callers must not close it, and they must expect null, which is cached as well.
_TTF_Font* Font::_face(int pixel_size, int outline) const {
    auto key = std::make_pair(pixel_size, outline);
    auto it = _faces.find(key);
    if (it != _faces.end())
        return it->second;
    // The stream refers to _bytes without copying, so the bytes must stay unchanged as long as a
    // face is open. The 1 passed to TTF_OpenFontRW makes SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixel_size) : nullptr;
    if (face) {
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(face, 1);
        if (outline > 0)
            TTF_SetFontOutline(face, outline);
    }
    _faces[key] = face;
    return face;
}

const Font::Metrics& Font::_metrics(int size) const {
    size = clamp_size(size);
    auto it = _metric_cache.find(size);
    if (it != _metric_cache.end())
        return it->second;
    Metrics m;
    if (TTF_Font* face = _face(size, 0)) {
        m.ascent = TTF_FontAscent(face);
        // SDL_ttf gives the descent as a negative distance below the baseline; it is negated so
        // that height can add it to the ascent.
        m.descent = -TTF_FontDescent(face);
        m.line_height = TTF_FontLineSkip(face);
    }
    return _metric_cache[size] = m;
}

double Font::ascent(int size) const {
    return _metrics(size).ascent;
}
double Font::descent(int size) const {
    return _metrics(size).descent;
}
double Font::height(int size) const {
    return _metrics(size).ascent + _metrics(size).descent;
}
double Font::line_height(int size) const {
    return _metrics(size).line_height;
}

bool Font::has_glyph(char32_t cp) const {
    auto it = _provided.find(cp);
    if (it != _provided.end())
        return it->second;
    // Which characters a font covers does not depend on the size, so one face answers for all
    // sizes.
    TTF_Font* face = _face(16, 0);
    bool has = face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(cp)) != 0;
    return _provided[cp] = has;
}

// Prefers this font, then the first fallback that has the character. Control characters stay here
// without a search, and so does a character no font has, so the result is never null.
const Font* Font::face_for(char32_t cp) const {
    if (has_glyph(cp) || cp < 0x20)
        return this;
    for (const auto& f : fallback_list())
        if (f.get() != this && f->has_glyph(cp))
            return f.get();
    return this;
}

double Font::advance(char32_t cp, int size) const {
    size = clamp_size(size);
    uint64_t key = key2(static_cast<uint32_t>(cp), static_cast<uint32_t>(size));
    auto it = _advances.find(key);
    if (it != _advances.end())
        return it->second;
    double adv = 0;
    int minx, maxx, miny, maxy, a;
    if (TTF_Font* face = _face(size, 0))
        if (TTF_GlyphMetrics32(face, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &a) == 0)
            adv = a;
    return _advances[key] = adv;
}

double Font::kerning(char32_t a, char32_t b, int size) const {
    size = clamp_size(size);
    // Pairs with a space or control character are not kerned, which also spares them a cache
    // entry.
    if (a <= 0x20 || b <= 0x20)
        return 0;
    // Packed as 21 + 21 bits of code points and the size.
    uint64_t key = (static_cast<uint64_t>(a & 0x1FFFFF) << 43) | (static_cast<uint64_t>(b & 0x1FFFFF) << 22) |
                   static_cast<uint64_t>(size);
    auto it = _kerning.find(key);
    if (it != _kerning.end())
        return it->second;
    // The face's kerning may live in its OpenType positioning tables, which only the shaper applies: measure the
    // shaped pair and take off what the two glyphs span alone.
    double k = 0;
    TTF_Font* face = _face(size, 0);
    int minx_a, maxx_a, miny, maxy, adv_a, minx_b, maxx_b, adv_b;
    if (face && TTF_GlyphMetrics32(face, static_cast<Uint32>(a), &minx_a, &maxx_a, &miny, &maxy, &adv_a) == 0 &&
        TTF_GlyphMetrics32(face, static_cast<Uint32>(b), &minx_b, &maxx_b, &miny, &maxy, &adv_b) == 0) {
        std::string pair = encode_cp(a) + encode_cp(b);
        int w = 0, h = 0;
        // The shaped width runs from the first glyph's left edge, or the pen if that lies further
        // left, to the end of the second glyph. With w = 18, minx_a = -1, adv_a = 10, adv_b = 9
        // and maxx_b = 8, k is 18 - 1 - 10 - 9 = -2.
        if (TTF_SizeUTF8(face, pair.c_str(), &w, &h) == 0)
            k = w + std::min(0, minx_a) - adv_a - std::max(adv_b, maxx_b);
        // Limits the correction to a quarter of the size either way: at size 20, -5 to 5.
        k = std::clamp(k, -size / 4.0, size / 4.0);
    }
    return _kerning[key] = k;
}

// Measures the first line only, stopping at a newline. Each character is measured in the face that
// face_for picks, and kerning applies only between neighbours from the same face.
double Font::string_width(std::string_view text, int size) const {
    double width = 0;
    char32_t prev = 0;
    const Font* prev_face = nullptr;
    for (char32_t cp : utf8::decode(text)) {
        if (cp == '\n')
            break;
        const Font* face = face_for(cp);
        if (prev && face == prev_face)
            width += face->kerning(prev, cp, size);
        width += face->advance(cp, size);
        prev = cp;
        prev_face = face;
    }
    return width;
}

// The width is that of the widest line. The first line counts its full height and each further one
// a line step: with height 20 and line height 24, three lines give 20 + 2 × 24 = 68. Empty text is
// still one line high, and a trailing newline adds a line.
Vec2 Font::string_size(std::string_view text, int size) const {
    double width = 0;
    int lines = 1;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        width = std::max(width, string_width(text.substr(start, nl == std::string_view::npos ? nl : nl - start), size));
        if (nl == std::string_view::npos)
            break;
        ++lines;
        start = nl + 1;
    }
    return {width, height(size) + (lines - 1) * line_height(size)};
}

const Font::GlyphImage& Font::glyph_image(char32_t cp, int size, int outline) const {
    size = clamp_size(size);
    outline = std::clamp(outline, 0, 64);
    int raster = clamp_size(static_cast<int>(std::lround(size * g_oversampling)));
    // A requested outline keeps at least one pixel, as rounding could remove it: outline 1 at
    // factor 0.25 rounds to 0 and becomes 1. Outline 0 stays 0.
    int raster_outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * g_oversampling))) : 0;
    // A picture belongs to its nominal size as well as its raster size: size 10 at scale 2 and size 20 at scale 1
    // share a raster but not their placement in drawing units. 21 bits of code point, 11 of each size, 7 + 9 of
    // the outlines.
    uint64_t key = (static_cast<uint64_t>(cp & 0x1FFFFF) << 43) | (static_cast<uint64_t>(size) << 32) |
                   (static_cast<uint64_t>(raster) << 21) | (static_cast<uint64_t>(outline) << 14) |
                   static_cast<uint64_t>(raster_outline);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end())
        return it->second;
    GlyphImage image;
    TTF_Font* face = _face(raster, raster_outline);
    TTF_Font* plain = _face(raster, 0);
    int minx, maxx, miny, maxy, adv;
    // Spaces, control characters and glyphs that cannot be measured skip the drawing, and the
    // image is cached without an atlas page.
    if (face && plain && cp > 0x20 &&
        TTF_GlyphMetrics32(face, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) {
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (surface)
            SDL_FreeSurface(surface);
        if (argb) {
            SDL_LockSurface(argb);
            // The box starts inside out, so if no pixel has any alpha x1 stays below x0 and
            // nothing is added to the atlas.
            int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
            auto alpha_at = [&](int x, int y) {
                // Rows are stepped by pitch, in bytes, because a row may be padded beyond its
                // width. Alpha is the top byte of an ARGB8888 pixel.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                  static_cast<size_t>(y) * argb->pitch);
                return static_cast<uint8_t>(row[x] >> 24);
            };
            for (int y = 0; y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x)
                    if (alpha_at(x, y)) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            if (x1 >= x0) {
                // White glyph coverage, premultiplied.
                Image bitmap(x1 - x0 + 1, y1 - y0 + 1, true);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        uint8_t a = alpha_at(x, y);
                        uint8_t* p = bitmap.data() + (static_cast<size_t>(y - y0) * bitmap.width() + (x - x0)) * 4;
                        p[0] = p[1] = p[2] = p[3] = a;
                    }
                GlyphAtlas::Slot slot = GlyphAtlas::instance().add(bitmap);
                // SDL_ttf puts the surface's left edge at the pen (or at the glyph's ink when it starts left of
                // the pen) less the outline, and its top at the line's top less the outline.
                double origin_x = std::min(0, minx) - raster_outline;
                double origin_y = -TTF_FontAscent(plain) - raster_outline;
                double inv = 1.0 / g_oversampling;
                image.page = slot.page;
                Vec2 page_size = slot.page->size();
                image.uv0 = {slot.x / page_size.x, slot.y / page_size.y};
                image.uv1 = {(slot.x + slot.w) / page_size.x, (slot.y + slot.h) / page_size.y};
                // Adding the trimmed margin keeps the ink where it was on the untrimmed surface,
                // relative to the pen on the baseline with y downwards. With ascent 30, outline 2,
                // y0 = 5 and factor 2, the vertical offset is (-30 - 2 + 5) / 2 = -13.5 units.
                image.offset = Vec2(origin_x + x0, origin_y + y0) * inv;
                image.size = Vec2(slot.w, slot.h) * inv;
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return _glyphs[key] = image;
}
