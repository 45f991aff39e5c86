#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/text_style.h"

class Font;

// A text broken into lines for a font and size: wrapping at the box width, explicit newlines, an ellipsis where
// the text is cut, and each line's offset for the alignment. Positions are in drawing units; line i has its
// baseline at ascent + i · line step below the layout's top.
class TextLayout {
public:
    struct Glyph {
        char32_t cp = 0;
        const Font* face = nullptr;
        // Pen position from the line's start.
        double x = 0;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        double width = 0;
        // The line's characters (UTF-8), with the ellipsis when it was cut.
        std::string text;
    };

    TextLayout() = default;
    // A null font lays out nothing.
    TextLayout(const Font* font, std::string_view text, int size, const TextOptions& options = {});

    const Font* font() const { return _font; }
    int font_size() const { return _size; }
    const TextOptions& options() const { return _options; }
    const std::vector<Line>& lines() const { return _lines; }
    // True when lines were dropped or a line was shortened to fit.
    bool truncated() const { return _truncated; }
    double ascent() const { return _ascent; }
    // Baseline to baseline.
    double line_step() const { return _line_step; }
    // Widest line and total height (the first line's full height plus a step per further line).
    Vec2 size() const { return _size_px; }
    // The box the lines are aligned in: max_width when set, else the widest line.
    double box_width() const;
    // x of line i from the box's left edge.
    double line_offset(size_t i) const;

private:
    void _layout(std::string_view text);
    void _shape(const std::u32string& text, size_t from, size_t to, Line& line) const;
    void _fit_ellipsis(Line& line, const std::u32string& text, size_t from, size_t to) const;

    const Font* _font = nullptr;
    int _size = 16;
    TextOptions _options;
    std::vector<Line> _lines;
    bool _truncated = false;
    double _ascent = 0;
    double _line_step = 0;
    Vec2 _size_px;
};
