/*
 * Stores looks in one map per kind of value, keyed by control type and item name, and hands them
 * out as pointers that are null when nothing is set. Lookups search this theme alone and never
 * turn to another by themselves. Beside the per-object maps there are three shared objects: a
 * replaceable default theme, a built-in fallback theme and a fallback font, the last two created
 * on first use.
 */
#include "engine/ui/theme.h"

#include "engine/render/font.h"

namespace {

// Holds the default theme in a function-local static, so it exists whenever the first caller asks,
// whatever the order of static initialisation. The reference lets set_default() assign through it;
// the pointer is null until then.
std::shared_ptr<Theme>& default_theme() {
    static std::shared_ptr<Theme> theme;
    return theme;
}

// Margins are symmetric: margin_x goes to left and right (0 and 2), margin_y to top and bottom (1
// and 3). They are independent of the border, so a border drawn wider doesn't move the content.
StyleBox box(const Color& bg, const Color& border, double border_width, double radius, double margin_x,
             double margin_y) {
    StyleBox s = StyleBox::flat(bg);
    s.border_color = border;
    s.set_border_all(border_width);
    s.set_radius_all(radius);
    s.content_margin[0] = s.content_margin[2] = margin_x;
    s.content_margin[1] = s.content_margin[3] = margin_y;
    return s;
}

// Plain, neutral looks that keep every control usable before a game theme is installed.
Theme build_fallback() {
    Theme t;
    t.default_font_size = 16;

    const Color text{0.92, 0.92, 0.92};
    const Color dim{0.55, 0.55, 0.58};
    t.set_color("Label", "font_color", text);
    t.set_color("Label", "font_outline_color", {0, 0, 0, 1});
    t.set_constant("Label", "outline_size", 0);
    t.set_constant("Label", "line_spacing", 0);

    t.set_style("Button", "normal", box({0.2, 0.2, 0.23}, {0.32, 0.32, 0.36}, 1, 4, 10, 6));
    t.set_style("Button", "hover", box({0.26, 0.26, 0.3}, {0.45, 0.45, 0.5}, 1, 4, 10, 6));
    t.set_style("Button", "pressed", box({0.13, 0.13, 0.15}, {0.5, 0.5, 0.56}, 1, 4, 10, 6));
    t.set_style("Button", "disabled", box({0.16, 0.16, 0.18, 0.6}, {0.25, 0.25, 0.28, 0.6}, 1, 4, 10, 6));
    // With a clear fill and draw_center off, only the border shows, 2 wide where the other button
    // styles use 1. The margins match theirs.
    StyleBox focus = box({0, 0, 0, 0}, {0.6, 0.7, 0.95, 0.8}, 2, 4, 10, 6);
    focus.draw_center = false;
    t.set_style("Button", "focus", focus);
    t.set_color("Button", "font_color", text);
    t.set_color("Button", "font_hover_color", {1, 1, 1});
    t.set_color("Button", "font_pressed_color", {1, 1, 1});
    t.set_color("Button", "font_hover_pressed_color", {1, 1, 1});
    t.set_color("Button", "font_focus_color", text);
    t.set_color("Button", "font_disabled_color", {0.5, 0.5, 0.52, 0.8});
    t.set_color("Button", "font_outline_color", {0, 0, 0, 1});
    t.set_constant("Button", "outline_size", 0);

    t.set_style("Panel", "panel", box({0.12, 0.12, 0.14, 0.96}, {0, 0, 0, 0}, 0, 0, 0, 0));
    t.set_style("PanelContainer", "panel", box({0.12, 0.12, 0.14, 0.96}, {0.3, 0.3, 0.34}, 1, 6, 8, 8));

    t.set_constant("BoxContainer", "separation", 4);
    t.set_constant("GridContainer", "h_separation", 4);
    t.set_constant("GridContainer", "v_separation", 4);
    t.set_constant("FlowContainer", "h_separation", 4);
    t.set_constant("FlowContainer", "v_separation", 4);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        t.set_constant("MarginContainer", side, 0);

    // An empty style is still an entry: style() returns a box that draws nothing, not null.
    t.set_style("ScrollContainer", "panel", StyleBox::empty());
    for (const char* bar : {"VScrollBar", "HScrollBar"}) {
        t.set_style(bar, "scroll", box({0, 0, 0, 0.25}, {0, 0, 0, 0}, 0, 4, 0, 0));
        t.set_style(bar, "grabber", box({0.45, 0.45, 0.5}, {0, 0, 0, 0}, 0, 4, 0, 0));
        t.set_style(bar, "grabber_highlight", box({0.58, 0.58, 0.64}, {0, 0, 0, 0}, 0, 4, 0, 0));
        t.set_style(bar, "grabber_pressed", box({0.7, 0.7, 0.76}, {0, 0, 0, 0}, 0, 4, 0, 0));
        t.set_constant(bar, "thickness", 10);
    }

    t.set_style("TextField", "normal", box({0.08, 0.08, 0.1}, {0.32, 0.32, 0.36}, 1, 4, 10, 6));
    // Same margins as "normal" with a thicker border, so the focused field takes no more room.
    t.set_style("TextField", "focus", box({0.08, 0.08, 0.1}, {0.6, 0.7, 0.95}, 2, 4, 10, 6));
    t.set_style("TextField", "read_only", box({0.1, 0.1, 0.12}, {0.22, 0.22, 0.25}, 1, 4, 10, 6));
    t.set_color("TextField", "font_color", text);
    t.set_color("TextField", "font_placeholder_color", dim);
    t.set_color("TextField", "font_selected_color", {1, 1, 1});
    t.set_color("TextField", "caret_color", {0.95, 0.95, 0.95});
    t.set_color("TextField", "selection_color", {0.3, 0.45, 0.8, 0.6});
    t.set_color("TextField", "font_outline_color", {0, 0, 0, 1});
    t.set_constant("TextField", "outline_size", 0);
    t.set_constant("TextField", "caret_width", 2);
    t.set_constant("TextField", "minimum_character_width", 4);
    return t;
}

// Returns a pointer into the map itself, not a copy, so it must not be used after the entry is
// erased or the theme is gone. A missing key gives null and, unlike operator[], adds no entry.
template <class Map> auto* find_in(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// Joins both parts into one key, "Button" and "normal" giving "Button/normal". The slash keeps
// pairs such as "AB" with "C" and "A" with "BC" apart.
std::string Theme::_key(std::string_view type, std::string_view name) {
    std::string key;
    key.reserve(type.size() + name.size() + 1);
    key.append(type);
    key.push_back('/');
    key.append(name);
    return key;
}

void Theme::set_style(std::string_view type, std::string_view name, const StyleBox& box) {
    // Adds the entry or overwrites the one under the same key, as the other setters do; a pointer
    // obtained earlier from style() then sees the new value.
    _styles[_key(type, name)] = box;
}

void Theme::set_color(std::string_view type, std::string_view name, const Color& color) {
    _colors[_key(type, name)] = color;
}

void Theme::set_font(std::string_view type, std::string_view name, std::shared_ptr<Font> font) {
    _fonts[_key(type, name)] = std::move(font);
}

void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    _font_sizes[_key(type, name)] = size;
}

void Theme::set_constant(std::string_view type, std::string_view name, int value) {
    _constants[_key(type, name)] = value;
}

void Theme::clear_style(std::string_view type, std::string_view name) {
    // Afterwards style() returns null for this pair, which differs from storing an empty box.
    // Clearing an entry that isn't there does nothing.
    _styles.erase(_key(type, name));
}

const StyleBox* Theme::style(std::string_view type, std::string_view name) const {
    return find_in(_styles, _key(type, name));
}

const Color* Theme::color(std::string_view type, std::string_view name) const {
    return find_in(_colors, _key(type, name));
}

const std::shared_ptr<Font>* Theme::font(std::string_view type, std::string_view name) const {
    auto* f = find_in(_fonts, _key(type, name));
    // An entry holding a null font counts as missing, so a caller that gets a pointer can rely on
    // a font behind it.
    return f && *f ? f : nullptr;
}

const int* Theme::font_size(std::string_view type, std::string_view name) const {
    return find_in(_font_sizes, _key(type, name));
}

const int* Theme::constant(std::string_view type, std::string_view name) const {
    return find_in(_constants, _key(type, name));
}

// Takes a share in the theme and releases the previous one; passing null leaves no default.
void Theme::set_default(std::shared_ptr<Theme> theme) {
    default_theme() = std::move(theme);
}

// Refers to the shared slot, so a later set_default() shows through the reference; copy the
// pointer to hold on to one theme. It may be null.
const std::shared_ptr<Theme>& Theme::get_default() {
    return default_theme();
}

const std::shared_ptr<Font>& Theme::fallback_font() {
    // Asked again until found: the content folder may be set after the first control asked.
    static std::shared_ptr<Font> font;
    // Once a load succeeds the font is kept until the program ends and not loaded again. Until
    // then the returned pointer may be null, so callers have to test it.
    if (!font)
        font = Font::load_content("assets/fonts/body.otf");
    return font;
}

const Theme& Theme::fallback() {
    // Built on the first call and constant from then on, so references and pointers into it stay
    // valid until static objects are destroyed at exit.
    static const Theme theme = build_fallback();
    return theme;
}
