/*
 * Creates a TextField, sets its limits and layout, then replaces its style boxes, font and colours
 * through overrides on that one field. The caller receives it without a parent and owns it until
 * handing it on.
 */
#include "ui/text_entry.h"

#include "art/art.h"
#include "engine/ui/text_field.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color FIELD_FILL{0.04, 0.03, 0.05, 0.96};
constexpr Color FIELD_FOCUS{1.0, 0.8, 0.4};

} // namespace

std::unique_ptr<TextField> TextEntry::make(std::string placeholder, int max_length) {
    auto field = std::make_unique<TextField>();
    field->name = "TextEntry";
    field->placeholder = std::move(placeholder);
    field->max_length = max_length;
    field->alignment = HAlign::Center;
    // No minimum width is asked for; the expand-fill flag lets the parent container stretch the
    // field.
    field->custom_minimum_size = {0, HEIGHT};
    field->size_flags_h = SIZE_EXPAND_FILL;
    StyleBox normal = UITheme::box(FIELD_FILL, UITheme::BORDER, 2, 10, 14);
    StyleBox focus = UITheme::box(FIELD_FILL, FIELD_FOCUS, 2, 10, 14);
    // The focused box differs from the normal one in its border colour and this soft glow.
    focus.shadow_color = FIELD_FOCUS.with_alpha(0.3);
    focus.shadow_size = 8;
    field->set_style_override("normal", normal);
    field->set_style_override("focus", focus);
    // A read-only field looks like an idle one.
    field->set_style_override("read_only", normal);
    field->set_font_override("font", Art::body_font());
    field->set_font_size_override("font_size", FONT_SIZE);
    field->set_color_override("font_color", UITheme::TEXT);
    field->set_color_override("font_placeholder_color", UITheme::TEXT_DIM.with_alpha(0.8));
    field->set_color_override("caret_color", FIELD_FOCUS);
    field->set_color_override("selection_color", FIELD_FOCUS.with_alpha(0.35));
    return field;
}
