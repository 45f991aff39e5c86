/*
 * Turns pointer and key input into press signals and draws the look that matches the state. A
 * pointer press is remembered by its pointer number until that pointer is released or cancelled;
 * _release() then ends the hold and passes a completed press to _fire(), which keys call directly.
 * Signal handlers may destroy the button, so code that runs after an emit first checks a Handle or
 * touches no member. Measuring and drawing share _layout(), so the text wraps alike in both.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/handle.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

// The platform layer's key numbering (SDL key codes).
constexpr int KEY_RETURN = 13;
constexpr int KEY_SPACE = 32;
constexpr int KEY_KP_ENTER = 0x40000058;

} // namespace

Button::Button() {
    focus_mode = FocusMode::Click;
}

Button::Button(std::string button_text) : text(std::move(button_text)) {
    focus_mode = FocusMode::Click;
}

// The state changes before the signal goes out, so a handler reads the new value, and nothing of
// the button is used after the emit.
void Button::set_pressed(bool on) {
    if (!toggle_mode || _toggled == on)
        return;
    _toggled = on;
    redraw();
    toggled.emit(on);
}

// Unlike set_pressed() this does not ask for toggle mode, so the state can be set before the mode
// is switched on.
void Button::set_pressed_no_signal(bool on) {
    if (_toggled == on)
        return;
    _toggled = on;
    redraw();
}

// In toggle mode only the stored state counts; draw_mode() also shows a toggle as down while it is
// being held.
bool Button::is_pressed() const {
    if (toggle_mode)
        return _toggled;
    return is_held() && (is_hovered() || keep_pressed_outside);
}

// Disabled wins over everything else. A button held with the pointer outside shows Pressed if
// keep_pressed_outside is set and Normal otherwise, unless it is toggled on.
ButtonDrawMode Button::draw_mode() const {
    if (disabled)
        return ButtonDrawMode::Disabled;
    bool down = (is_held() && (is_hovered() || keep_pressed_outside)) || (toggle_mode && _toggled);
    if (down)
        return is_hovered() ? ButtonDrawMode::HoverPressed : ButtonDrawMode::Pressed;
    return is_hovered() ? ButtonDrawMode::Hover : ButtonDrawMode::Normal;
}

// A negative width means no limit: the wrap mode is then not applied, which is how
// get_minimum_size() measures the natural width.
TextLayout Button::_layout(double width) const {
    TextOptions o;
    o.max_width = width;
    o.align = alignment;
    if (width >= 0) {
        switch (autowrap) {
        case AutowrapMode::Arbitrary:
            o.wrap = TextWrap::Arbitrary;
            break;
        case AutowrapMode::Word:
            o.wrap = TextWrap::Word;
            break;
        case AutowrapMode::WordSmart:
            o.wrap = TextWrap::WordSmart;
            break;
        case AutowrapMode::Off:
            break;
        }
    }
    return TextLayout(get_font(), text, get_font_size(), o);
}

Vec2 Button::get_minimum_size() const {
    Vec2 m = get_style("normal").minimum_size();
    const Font* font = get_font();
    if (text.empty() || !font)
        return m;
    const int size = get_font_size();
    Vec2 t = _layout(-1).size();
    // Text that may be cut or wrapped asks for no width of its own. Otherwise a text 40.2 wide in
    // a style that needs 16 gives 57.
    bool narrow = clip_text || autowrap != AutowrapMode::Off;
    m.x += narrow ? 0.0 : std::ceil(t.x);
    m.y += std::ceil(std::max(t.y, font->height(size)));
    return m;
}

double Button::get_minimum_height_for_width(double width) const {
    StyleBox s = get_style("normal");
    const Font* font = get_font();
    if (!font)
        return s.minimum_size().y;
    // Held at 0 because a negative width would switch wrapping off in _layout().
    double inner = std::max(0.0, width - s.minimum_size().x);
    return s.minimum_size().y + std::ceil(std::max(_layout(inner).size().y, font->height(get_font_size())));
}

// The fields are public and have no setters, so a change is noticed by comparing this signature
// with the one last drawn. A new field that affects the look must be added here, or its changes
// will not cause a redraw by themselves.
void Button::layout_update() {
    std::string sig = text + '|' + std::to_string(static_cast<int>(alignment)) +
                      std::to_string(static_cast<int>(autowrap)) + (clip_text ? "c" : "") + (disabled ? "d" : "") +
                      (toggle_mode ? "t" : "");
    if (sig != _drawn) {
        _drawn = std::move(sig);
        redraw();
    }
}

void Button::draw(Canvas& canvas) {
    // Runs on_draw first, so the style box and text cover what it paints.
    Visual::draw(canvas);
    const Rect2 box{{0, 0}, size()};
    const ButtonDrawMode mode = draw_mode();
    const char* style_name = "normal";
    const char* color_name = "font_color";
    switch (mode) {
    case ButtonDrawMode::Normal:
        // The focus colour replaces only the normal one; hover, pressed and disabled colours take
        // precedence.
        if (has_focus())
            color_name = "font_focus_color";
        break;
    case ButtonDrawMode::Hover:
        style_name = "hover";
        color_name = "font_hover_color";
        break;
    case ButtonDrawMode::Pressed:
        style_name = "pressed";
        color_name = "font_pressed_color";
        break;
    case ButtonDrawMode::HoverPressed:
        style_name = "pressed";
        color_name = "font_hover_pressed_color";
        break;
    case ButtonDrawMode::Disabled:
        style_name = "disabled";
        color_name = "font_disabled_color";
        break;
    }
    StyleBox style = get_style(style_name);
    style.draw(canvas, box);
    if (has_focus() && focus_mode != FocusMode::None)
        get_style("focus").draw(canvas, box);

    const Font* font = get_font();
    if (text.empty() || !font)
        return;
    Rect2 content = style.content_rect(box);
    TextLayout layout = _layout(content.size.x);
    // Centres the text vertically on a whole pixel: content 30 high starting at 5 with text 17
    // high gives 11.5, rounded to 12. Text taller than the content sticks out equally above and
    // below, apart from the rounding.
    double y = std::round(content.position.y + (content.size.y - layout.size().y) / 2);
    Vec2 pos{content.position.x, y};
    int outline = get_constant("outline_size");
    // The outline goes down first so that the letters lie on top of it.
    if (outline > 0)
        canvas.draw_text(layout, pos, get_color("font_outline_color"), outline);
    canvas.draw_text(layout, pos, get_color(color_name));
}

void Button::_release(bool inside) {
    // Let go before the signal, so a button_up handler already sees the button as not held.
    _held_pointer = -1;
    redraw();
    // A handler may free the button at once (taking it out of its parent): nothing of it is touched after that.
    Handle<Button> self(this);
    button_up.emit();
    // The handle must be tested first, since the other tests read members. A handler that disables
    // the button or queues it for freeing also stops the press here.
    if (!self.get() || !inside || disabled || is_queued_for_free())
        return;
    _fire();
}

// Both the toggled handler and on_pressed() may destroy the button, so the handle is checked after
// each.
void Button::_fire() {
    Handle<Button> self(this);
    if (toggle_mode) {
        _toggled = !_toggled;
        toggled.emit(_toggled);
        if (!self.get())
            return;
    }
    on_pressed();
    if (self.get())
        pressed.emit();
}

void Button::gui_input(InputEvent& event) {
    switch (event.type) {
    case InputType::PointerDown:
        // The first pointer owns the press; further ones are ignored until it lets go.
        if (event.button != 1 || disabled || is_held())
            break;
        _held_pointer = event.pointer;
        redraw();
        event.handled = true;
        // Last on purpose: the handler may free the button, and nothing after it uses a member.
        button_down.emit();
        break;
    case InputType::PointerUp:
        // disabled is not tested here, so a button disabled in mid-press still ends its hold;
        // _release() then keeps it from firing.
        if (event.button != 1 || !is_held() || event.pointer != _held_pointer)
            break;
        event.handled = true;
        _release(has_point(event.position));
        break;
    case InputType::PointerCancel:
        if (is_held() && event.pointer == _held_pointer) {
            event.handled = true;
            // Passing false ends the hold without completing the press, wherever the pointer is.
            _release(false);
        }
        break;
    case InputType::PointerMotion:
        if (is_held())
            event.handled = true;
        break;
    case InputType::Key:
        // Keys act on the way down and need focus. They skip the held state, so neither
        // button_down nor button_up is emitted.
        if (event.pressed && !disabled && has_focus() &&
            (event.key == KEY_RETURN || event.key == KEY_SPACE || event.key == KEY_KP_ENTER)) {
            event.handled = true;
            _fire();
        }
        break;
    default:
        break;
    }
}
