/*
 * Breaks text into lines and places their glyphs. The constructor runs _layout, which first
 * collects index ranges per paragraph, then shapes each kept range into a Line and shortens it
 * with an ellipsis where asked. Measuring while wrapping and shaping afterwards add up advances
 * and kerning in the same way. The ranges index the decoded code points, not UTF-8 bytes.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/render/font.h"

namespace {

constexpr char32_t ELLIPSIS = 0x2026;

bool is_space(char32_t c) {
    return c == ' ' || c == 0x3000 || c == 0xA0 || c == '\t';
}

} // namespace

TextLayout::TextLayout(const Font* font, std::string_view text, int size, const TextOptions& options)
    : _font(font), _size(size), _options(options) {
    if (!_font)
        return;
    // The line step must be known before _layout runs, because the total height is computed from
    // it.
    _ascent = _font->ascent(size);
    _line_step = _font->line_height(size) + options.line_spacing;
    _layout(text);
}

void TextLayout::_shape(const std::u32string& text, size_t from, size_t to, Line& line) const {
    line.glyphs.clear();
    double x = 0;
    char32_t prev = 0;
    const Font* prev_face = nullptr;
    std::u32string chars;
    for (size_t i = from; i < to; ++i) {
        char32_t cp = text[i] == '\t' ? U' ' : text[i];
        if (cp < 0x20)
            continue;
        const Font* face = _font->face_for(cp);
        // Kerning applies only between neighbours of the same face; where a fallback face takes
        // over, the pen just moves by the advance.
        if (prev && face == prev_face)
            x += face->kerning(prev, cp, _size);
        line.glyphs.push_back({cp, face, x});
        x += face->advance(cp, _size);
        prev = cp;
        prev_face = face;
        chars.push_back(cp);
    }
    line.width = x;
    line.text = utf8::encode(chars);
}

// Drops characters from the end until the rest and the ellipsis fit, shaping the line again each
// time since kerning changes its width. With a limit of 100 and an ellipsis 12 wide, the text may
// take up to 88. If nothing fits, the ellipsis stands alone, even when wider than the limit.
void TextLayout::_fit_ellipsis(Line& line, const std::u32string& text, size_t from, size_t to) const {
    const Font* dot_face = _font->face_for(ELLIPSIS);
    bool has_ellipsis = dot_face->has_glyph(ELLIPSIS);
    std::u32string tail = has_ellipsis ? std::u32string(1, ELLIPSIS) : std::u32string(U"...");
    double tail_w = 0;
    for (char32_t c : tail)
        tail_w += _font->face_for(c)->advance(c, _size);
    double limit = _options.max_width;
    size_t end = to;
    while (true) {
        // Trailing spaces never stand before the ellipsis.
        while (end > from && is_space(text[end - 1]))
            --end;
        _shape(text, from, end, line);
        // A negative limit means unbounded: the whole line stays and the ellipsis only marks that
        // further lines were dropped.
        if (limit < 0 || line.width + tail_w <= limit || end == from)
            break;
        --end;
    }
    double x = line.width;
    for (char32_t c : tail) {
        const Font* face = _font->face_for(c);
        line.glyphs.push_back({c, face, x});
        x += face->advance(c, _size);
    }
    line.width = x;
    line.text += utf8::encode(tail);
}

void TextLayout::_layout(std::string_view source) {
    std::u32string text = utf8::decode(source);
    const double limit = _options.max_width;
    const bool wraps = _options.wrap != TextWrap::None && limit >= 0;
    struct Range {
        size_t from, to;
    };
    std::vector<Range> ranges;

    size_t para = 0;
    // The bound is inclusive so that empty text, or text ending in a newline, still yields an
    // empty last line.
    while (para <= text.size()) {
        size_t end = text.find(U'\n', para);
        if (end == std::u32string::npos)
            end = text.size();
        if (!wraps) {
            ranges.push_back({para, end});
        } else {
            size_t start = para;
            while (true) {
                double x = 0;
                char32_t prev = 0;
                const Font* prev_face = nullptr;
                size_t last_space = std::u32string::npos;
                size_t i = start;
                size_t cut = end;
                for (; i < end; ++i) {
                    char32_t cp = text[i] == '\t' ? U' ' : text[i];
                    const Font* face = _font->face_for(cp);
                    double k = prev && face == prev_face ? face->kerning(prev, cp, _size) : 0;
                    double right = x + k + face->advance(cp, _size);
                    bool space = is_space(cp);
                    // A space never triggers a break itself, so it may hang over the limit; it is
                    // trimmed before shaping.
                    if (space) {
                        last_space = i;
                    } else if (right > limit && i > start) {
                        if (_options.wrap == TextWrap::Arbitrary) {
                            cut = i;
                            break;
                        }
                        if (last_space != std::u32string::npos) {
                            cut = last_space;
                            break;
                        }
                        if (_options.wrap == TextWrap::WordSmart) {
                            cut = i;
                            break;
                        }
                        // Word: an overlong word runs on to the next space.
                    }
                    x = right;
                    prev = cp;
                    prev_face = face;
                }
                if (i >= end) {
                    ranges.push_back({start, end});
                    break;
                }
                ranges.push_back({start, cut});
                start = cut;
                // Spaces at the break are swallowed, so a paragraph that ends in them gets no
                // extra blank line.
                while (start < end && is_space(text[start]))
                    ++start;
                if (start >= end)
                    break;
            }
        }
        if (end >= text.size())
            break;
        para = end + 1;
    }

    size_t keep = ranges.size();
    bool dropped = false;
    if (_options.max_lines > 0 && keep > static_cast<size_t>(_options.max_lines)) {
        keep = static_cast<size_t>(_options.max_lines);
        dropped = true;
    }
    _truncated = dropped;
    _lines.resize(keep);
    for (size_t i = 0; i < keep; ++i) {
        Range r = ranges[i];
        size_t to = r.to;
        // Spaces where a line wrapped take no room.
        if (wraps)
            while (to > r.from && is_space(text[to - 1]))
                --to;
        _shape(text, r.from, to, _lines[i]);
        bool text_goes_on = dropped && i + 1 == keep;
        // Without wrapping, or with one overlong word, any line can be too wide, so the ellipsis
        // is not confined to the last one.
        bool too_wide = limit >= 0 && _lines[i].width > limit;
        if (_options.ellipsis && (text_goes_on || too_wide)) {
            _fit_ellipsis(_lines[i], text, r.from, to);
            _truncated = true;
        }
    }
    double widest = 0;
    for (const Line& line : _lines)
        widest = std::max(widest, line.width);
    double height = _lines.empty() ? 0 : _font->height(_size) + (static_cast<double>(_lines.size()) - 1) * _line_step;
    _size_px = {widest, height};
}

double TextLayout::box_width() const {
    return _options.max_width >= 0 ? _options.max_width : _size_px.x;
}

double TextLayout::line_offset(size_t i) const {
    if (i >= _lines.size())
        return 0;
    // Negative when a line overflows the box: 120 in a box of 100 gives -10 centred and -20
    // right-aligned, so the excess sticks out on both sides or on the left.
    double room = box_width() - _lines[i].width;
    switch (_options.align) {
    case HAlign::Center:
        return room * 0.5;
    case HAlign::Right:
        return room;
    case HAlign::Left:
    default:
        return 0;
    }
}
