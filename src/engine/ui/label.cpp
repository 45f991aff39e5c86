/*
 * Measures and draws text that can be wrapped, shrunk or trimmed to a width. The size queries and
 * draw() share _layout(), which picks the font size and keeps the last few results; a negative
 * width means unlimited. layout_update() asks for a redraw only when the signature of the label's
 * look differs from the one noted before.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/render/font.h"

namespace {

// Different widths are asked for in turn, such as -1 for the minimum size and the real width for
// height and drawing.
constexpr size_t CACHE_SIZE = 4;

TextWrap wrap_of(AutowrapMode m) {
    switch (m) {
    case AutowrapMode::Arbitrary:
        return TextWrap::Arbitrary;
    case AutowrapMode::Word:
        return TextWrap::Word;
    case AutowrapMode::WordSmart:
        return TextWrap::WordSmart;
    case AutowrapMode::Off:
        break;
    }
    return TextWrap::None;
}

// A value's bytes: the signature is only ever compared, so no number needs turning into text.
template <class T> void append_bytes(std::string& s, const T& v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

} // namespace

Label::Label() {
    mouse_filter = MouseFilter::Ignore;
}

Label::Label(std::string label_text) : text(std::move(label_text)) {
    mouse_filter = MouseFilter::Ignore;
}

void Label::set_outline(int px, const Color& c) {
    set_constant_override("outline_size", px);
    set_color_override("font_outline_color", c);
}

std::string Label::shown_text() const {
    return uppercase ? utf8::upper(text) : text;
}

int Label::fitted_font_size(double width) const {
    const int size = get_font_size();
    const Font* font = get_font();
    if (!shrink_to_fit || width < 0 || autowrap != AutowrapMode::Off || !font || text.empty())
        return size;
    const std::string shown = shown_text();
    auto widest = [&](int px) { return font->string_size(shown, px).x; };
    const double full = widest(size);
    if (full <= width)
        return size;
    const int floor = std::max(MIN_FIT_SIZE, size / 2);
    // Widths grow about linearly with the size: start from the proportional guess and step down to an exact fit.
    int px = std::clamp(static_cast<int>(size * width / std::max(1.0, full)), floor, size);
    // At most one of the two loops moves: if a larger size fits, the second has nothing left to
    // do.
    while (px < size && widest(px + 1) <= width)
        px++;
    while (px > floor && widest(px) > width)
        px--;
    return px;
}

TextLayout Label::layout_for_width(double width) const {
    return _layout(width);
}

// The reference points into _cache, and the next call may reorder or drop entries, so use it
// before asking for another layout.
const TextLayout& Label::_layout(double width) const {
    const Font* font = get_font();
    const int size = fitted_font_size(width);
    TextOptions o;
    o.max_width = width;
    o.wrap = width >= 0 ? wrap_of(autowrap) : TextWrap::None;
    o.align = horizontal_alignment;
    o.ellipsis = width >= 0 && text_overrun == OverrunBehavior::TrimEllipsis;
    o.line_spacing = get_constant("line_spacing");
    // Asked for by every layout pass: a layout made before is found by comparing what it was made from.
    for (size_t i = 0; i < _cache.size(); i++) {
        const CachedLayout& c = _cache[i];
        if (c.font == font && c.size == size && c.width == width && c.options.wrap == o.wrap &&
            c.options.align == o.align && c.options.ellipsis == o.ellipsis && c.uppercase == uppercase &&
            c.options.line_spacing == o.line_spacing && c.text == text) {
            // Moves the hit to the front and keeps the others in order, so that the last entry is
            // the least recently used: a hit on C turns A B C D into C A B D.
            if (i != 0)
                std::rotate(_cache.begin(), _cache.begin() + static_cast<std::ptrdiff_t>(i),
                            _cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return _cache.front().layout;
        }
    }
    TextLayout layout(font, shown_text(), size, o);
    // Stores the text as set, with the uppercase flag beside it, so a later lookup needs no case
    // conversion.
    _cache.insert(_cache.begin(), {font, size, width, o, uppercase, text, std::move(layout)});
    if (_cache.size() > CACHE_SIZE)
        _cache.pop_back();
    return _cache.front().layout;
}

Vec2 Label::get_minimum_size() const {
    const Font* font = get_font();
    if (!font)
        return {};
    const int size = get_font_size();
    // Width -1 measures the text unwrapped, untrimmed and at its full font size.
    Vec2 s = _layout(-1).size();
    // An empty label still holds one line, so rows of texts keep their height while a text is blank.
    double one_line = font->height(size);
    double h = std::max(s.y, one_line);
    // Each of these modes copes with less room than the text needs, so the label asks for no width
    // of its own.
    bool narrow =
        clip_text || shrink_to_fit || text_overrun == OverrunBehavior::TrimEllipsis || autowrap != AutowrapMode::Off;
    return {narrow ? 0.0 : std::ceil(s.x), std::ceil(h)};
}

double Label::get_minimum_height_for_width(double width) const {
    const Font* font = get_font();
    if (!font)
        return 0;
    // The one-line floor uses the unshrunk size, so a row does not get lower when its text is
    // shrunk to fit.
    return std::ceil(std::max(_layout(std::max(0.0, width)).size().y, font->height(get_font_size())));
}

std::string Label::_signature() const {
    std::string s;
    append_bytes(s, get_font());
    append_bytes(s, get_font_size());
    const char flags[] = {static_cast<char>(horizontal_alignment),
                          static_cast<char>(vertical_alignment),
                          static_cast<char>(autowrap),
                          static_cast<char>(text_overrun),
                          uppercase,
                          clip_text,
                          shrink_to_fit};
    s.append(flags, sizeof flags);
    append_bytes(s, get_color("font_color"));
    append_bytes(s, get_color("font_outline_color"));
    append_bytes(s, get_constant("outline_size"));
    append_bytes(s, get_constant("line_spacing"));
    // The text goes last because it is the only part of varying length; with fixed sizes before
    // it, two different states cannot give the same bytes.
    s += text;
    return s;
}

void Label::layout_update() {
    std::string sig = _signature();
    if (sig != _drawn) {
        _drawn = std::move(sig);
        redraw();
    }
}

void Label::draw(Canvas& canvas) {
    Visual::draw(canvas);
    const Vec2 s = size();
    const TextLayout& layout = _layout(s.x);
    if (layout.lines().empty())
        return;
    double text_h = layout.size().y;
    double y = 0;
    // Negative when the text is taller than the box: 30 in a box of 20 starts at -5 and overflows
    // equally above and below.
    if (vertical_alignment == VAlign::Center)
        y = std::round((s.y - text_h) / 2);
    else if (vertical_alignment == VAlign::Bottom)
        y = std::round(s.y - text_h);
    int outline = get_constant("outline_size");
    // The outline is drawn first so that the fill covers its inner part.
    if (outline > 0)
        canvas.draw_text(layout, {0, y}, get_color("font_outline_color"), outline);
    canvas.draw_text(layout, {0, y}, get_color("font_color"));
}
