#pragma once

#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

// Which look a button shows.
enum class ButtonDrawMode { Normal, Hover, Pressed, HoverPressed, Disabled };

// A pressable control with a text. Looks (theme type "Button"): style boxes "normal", "hover", "pressed",
// "disabled" and "focus" (drawn over the others while focused), font colours "font_color", "font_hover_color",
// "font_pressed_color", "font_hover_pressed_color", "font_focus_color", "font_disabled_color", and an outline.
//
// A press that begins on the button emits button_down; any release of that press emits button_up, wherever the
// pointer is; pressed follows only when the release is inside. A cancelled press emits button_up and no pressed.
// In toggle mode a completed press flips the toggle (toggled, then pressed). A disabled button still receives its
// pointer events (gui_event), takes them from what lies beneath, and emits nothing.
class Button : public Control {
public:
    Button();
    explicit Button(std::string button_text);

    std::string text;
    HAlign alignment = HAlign::Center;
    // The text never widens the button and is cut at its edges.
    bool clip_text = false;
    // Wraps the text inside the button; its height then follows its width.
    AutowrapMode autowrap = AutowrapMode::Off;
    bool disabled = false;
    bool toggle_mode = false;
    // Keeps the pressed look while the held pointer is outside.
    bool keep_pressed_outside = false;

    // Toggle state; set_pressed emits toggled when it changes (only in toggle mode).
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);
    bool is_toggled() const { return _toggled; }
    // Held down (and over it), or toggled on in toggle mode.
    bool is_pressed() const;
    // A pointer press that began on the button is still held.
    bool is_held() const { return _held_pointer >= 0; }
    ButtonDrawMode draw_mode() const;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

    Vec2 get_minimum_size() const override;
    bool has_height_for_width() const override { return autowrap != AutowrapMode::Off && !text.empty(); }
    double get_minimum_height_for_width(double width) const override;
    void draw(Canvas& canvas) override;
    void gui_input(InputEvent& event) override;
    std::string_view theme_type() const override { return "Button"; }

protected:
    void layout_update() override;
    bool clips_to_rect() const override { return clip_contents || clip_text; }
    void hover_changed() override { redraw(); }
    // Called when a press completes, after any toggle and before pressed is emitted.
    virtual void on_pressed() {}

private:
    void _release(bool inside);
    // A completed press: flips the toggle in toggle mode, then on_pressed and pressed.
    void _fire();
    TextLayout _layout(double width) const;

    // The pointer holding the button down, or -1.
    int _held_pointer = -1;
    bool _toggled = false;
    std::string _drawn;
};
