#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/color.h"
#include "engine/ui/style_box.h"

class Font;

// A set of looks for controls: a default font and size, and items keyed by (control type, item name) — style boxes,
// colours, fonts, font sizes and whole-number constants. A control looks an item up in its own overrides, then in
// the themes of itself and its ancestors (nearest first), then in the default theme, then in the built-in
// fallback, so a screen installs one theme on its root and every plain control below it takes that look.
//
//     auto theme = std::make_shared<Theme>();
//     theme->set_style("Button", "normal", StyleBox::flat(Color::hex(0x24181c)));
//     theme->set_color("Label", "font_color", {0.94, 0.89, 0.82});
//     screen->set_theme(theme);
class Theme {
public:
    // The font and size of every control that finds no font item of its own; null / 0 when unset here.
    std::shared_ptr<Font> default_font;
    int default_font_size = 0;

    void set_style(std::string_view type, std::string_view name, const StyleBox& box);
    void set_color(std::string_view type, std::string_view name, const Color& color);
    void set_font(std::string_view type, std::string_view name, std::shared_ptr<Font> font);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_constant(std::string_view type, std::string_view name, int value);
    void clear_style(std::string_view type, std::string_view name);

    // The item, or null when this theme does not hold it.
    const StyleBox* style(std::string_view type, std::string_view name) const;
    const Color* color(std::string_view type, std::string_view name) const;
    const std::shared_ptr<Font>* font(std::string_view type, std::string_view name) const;
    const int* font_size(std::string_view type, std::string_view name) const;
    const int* constant(std::string_view type, std::string_view name) const;

    // The theme consulted after every ancestor's: the game installs its shared theme here or on screen roots.
    // Null by default.
    static void set_default(std::shared_ptr<Theme> theme);
    static const std::shared_ptr<Theme>& get_default();
    // The built-in looks of every control type, used when no other theme holds an item; 16 px text.
    static const Theme& fallback();
    // The font of last resort: the packed body font (assets/fonts/body.otf); null while it cannot be loaded.
    static const std::shared_ptr<Font>& fallback_font();

private:
    static std::string _key(std::string_view type, std::string_view name);

    std::unordered_map<std::string, StyleBox> _styles;
    std::unordered_map<std::string, Color> _colors;
    std::unordered_map<std::string, std::shared_ptr<Font>> _fonts;
    std::unordered_map<std::string, int> _font_sizes;
    std::unordered_map<std::string, int> _constants;
};
