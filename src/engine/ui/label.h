#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/ui/control.h"

enum class VAlign { Top, Center, Bottom };
// How a label breaks its text into lines: not at all, anywhere, between words, or between words and inside a word
// that does not fit on a line by itself.
enum class AutowrapMode { Off, Arbitrary, Word, WordSmart };
enum class OverrunBehavior { NoTrimming, TrimEllipsis };

// A text. Its font, size and colours come from the theme (type "Label": "font", "font_size", "font_color",
// "font_outline_color", "outline_size", "line_spacing") or its overrides. Unwrapped, it needs the text's size;
// wrapped, its height follows the width it gets; clipped or trimmed, its text never widens it. Fields take effect
// at the next layout (in the same frame).
class Label : public Control {
public:
    Label();
    explicit Label(std::string label_text);

    std::string text;
    HAlign horizontal_alignment = HAlign::Left;
    VAlign vertical_alignment = VAlign::Top;
    AutowrapMode autowrap = AutowrapMode::Off;
    // The text never widens the label and is cut at its edges.
    bool clip_text = false;
    // A line that does not fit ends in an ellipsis (and the label no longer needs the text's width).
    OverrunBehavior text_overrun = OverrunBehavior::NoTrimming;
    // Shows the text upper-cased (Vietnamese-correct).
    bool uppercase = false;
    // An unwrapped text wider than the label is drawn smaller until it fits, down to half its size (and at least
    // MIN_FIT_SIZE); the text then never widens the label, and its height stays that of the full size.
    bool shrink_to_fit = false;
    static constexpr int MIN_FIT_SIZE = 10;

    // Shorthands for the usual overrides.
    void set_font(std::shared_ptr<Font> font) { set_font_override("font", std::move(font)); }
    void set_font_size(int px) { set_font_size_override("font_size", px); }
    void set_font_color(const Color& c) { set_color_override("font_color", c); }
    void set_outline(int px, const Color& c);

    // The text as shown (upper-cased when asked).
    std::string shown_text() const;
    // The text laid out for a width (below 0: unbounded), as the label would draw it.
    TextLayout layout_for_width(double width) const;
    // The font size the text is drawn at in a width: the theme's, or smaller when it shrinks to fit.
    int fitted_font_size(double width) const;

    Vec2 get_minimum_size() const override;
    bool has_height_for_width() const override { return autowrap != AutowrapMode::Off; }
    double get_minimum_height_for_width(double width) const override;
    void draw(Canvas& canvas) override;
    std::string_view theme_type() const override { return "Label"; }

protected:
    void layout_update() override;
    bool clips_to_rect() const override { return clip_contents || clip_text; }

private:
    // Everything the drawing depends on, to notice a change without setters.
    std::string _signature() const;

    // The text laid out for a width, from the cache: valid until the next layout is asked for.
    const TextLayout& _layout(double width) const;

    // A layout and everything it was made from.
    struct CachedLayout {
        const Font* font = nullptr;
        int size = 0;
        double width = 0;
        TextOptions options;
        bool uppercase = false;
        std::string text;
        TextLayout layout;
    };

    std::string _drawn;
    // The last few layouts (unbounded for the minimum size, the drawn width, widths asked by containers).
    mutable std::vector<CachedLayout> _cache;
};
