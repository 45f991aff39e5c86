#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

class Texture;
struct _TTF_Font;

// A font face loaded from a file (TrueType or OpenType), usable at any pixel size and outline width. SDL_ttf
// rasterises each glyph once per (face, size, outline) into the shared glyph atlas. Characters the face lacks
// come from the fallback faces (symbols, emoji). Layout metrics are taken at the nominal size; glyph pictures are
// rasterised at size × oversampling so that text stays sharp on a scaled window. Main thread only.
class Font {
public:
    // The face of a file, loaded on first request and kept for the program's life; null when the file is missing
    // or unreadable, and the miss is remembered too.
    static std::shared_ptr<Font> load(const std::string& path);
    // load() of a path inside the packed content.
    static std::shared_ptr<Font> load_content(std::string_view rel);
    // Faces asked, in order, for characters a face does not have.
    static void set_fallbacks(std::vector<std::shared_ptr<Font>> faces);
    static const std::vector<std::shared_ptr<Font>>& fallbacks();
    // The packed content's fallback faces: DejaVu Sans, Symbola (symbols and emoji), then CJK punctuation.
    static void use_content_fallbacks();
    // Screen pixels per drawing unit for glyph pictures (1 by default; the window sets its scale).
    static void set_oversampling(double factor);
    static double oversampling();

    class Key {
        friend class Font;
        Key() = default;
    };
    Font(Key, std::string path, std::string bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return _path; }
    // Metrics at a pixel size: above the baseline, below it (positive), and the distance between baselines.
    double ascent(int size) const;
    double descent(int size) const;
    double height(int size) const;
    double line_height(int size) const;
    // Width of one line of text (newlines end it) and the size of the whole text, one line per newline.
    double string_width(std::string_view text, int size) const;
    Vec2 string_size(std::string_view text, int size) const;
    bool has_glyph(char32_t cp) const;

    // The face that draws cp: this one, else the first fallback that has it, else this one (its missing-glyph box).
    const Font* face_for(char32_t cp) const;
    // Advance of cp drawn by this face (no fallback).
    double advance(char32_t cp, int size) const;
    // Extra space between a and b, both of this face.
    double kerning(char32_t a, char32_t b, int size) const;

    // The picture of cp in this face: its page and UV rectangle, and its place and size in drawing units
    // relative to the pen on the baseline. An empty picture (a space) has no page.
    struct GlyphImage {
        std::shared_ptr<Texture> page;
        Vec2 uv0, uv1;
        Vec2 offset;
        Vec2 size;
    };
    const GlyphImage& glyph_image(char32_t cp, int size, int outline) const;

private:
    _TTF_Font* _face(int pixel_size, int outline) const;

    struct Metrics {
        double ascent = 0, descent = 0, line_height = 0;
    };
    const Metrics& _metrics(int size) const;

    std::string _path;
    std::string _bytes;
    mutable std::map<std::pair<int, int>, _TTF_Font*> _faces;
    mutable std::unordered_map<int, Metrics> _metric_cache;
    mutable std::unordered_map<uint64_t, double> _advances;
    mutable std::unordered_map<uint64_t, double> _kerning;
    mutable std::unordered_map<char32_t, bool> _provided;
    mutable std::unordered_map<uint64_t, GlyphImage> _glyphs;
};
