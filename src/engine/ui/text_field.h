#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"

// A one-line text entry (names, gift codes). Pressing it takes the keyboard focus, and the Gui starts the
// platform's text input (the on-screen keyboard on phones) while it keeps it; typed text (kept NFC), the input
// method's composition (shown underlined at the caret until committed), the caret keys, a selection made by
// dragging, shift with the caret keys or select-all, copy, cut and paste through the system clipboard (Ctrl+C, Ctrl+X, Ctrl+V), and a maximum length in code points are handled here. Looks (theme
// type "TextField"): style boxes "normal", "focus" and "read_only"; colours "font_color", "font_placeholder_color",
// "caret_color", "selection_color"; constants "caret_width" and "minimum_character_width".
class TextField : public Control {
public:
    TextField();

    // Replaces the text (invalid UTF-8 mended, control characters dropped, cut to max_length) and puts the caret
    // at its end; emits nothing.
    void set_text(std::string_view text);
    std::string text() const;
    // Code points.
    int length() const { return static_cast<int>(_text.size()); }

    std::string placeholder;
    // Most code points the player may enter; 0 for no limit. Applies to typing and pasting, and cuts set_text.
    int max_length = 0;
    bool editable = true;
    HAlign alignment = HAlign::Left;

    // Caret position in code points (0 .. length()).
    int caret() const { return _caret; }
    void set_caret(int position);
    void select(int from, int to);
    void select_all() { select(0, length()); }
    void deselect();
    bool has_selection() const { return _anchor >= 0 && _anchor != _caret; }
    int selection_from() const;
    int selection_to() const;
    std::string selected_text() const;
    // Inserts text at the caret in place of the selection as typing would (one line, NFC, cut to the room
    // max_length leaves); what Ctrl+V does with the clipboard's text. Emits text_changed when anything changed.
    void paste(std::string_view text);

    // Text being composed by the input method, not yet part of the text; never more than the room max_length
    // leaves.
    std::string composition() const;

    // After every change the player makes, with the new text.
    Signal<const std::string&> text_changed;
    // When the player presses Enter, with the text.
    Signal<const std::string&> text_submitted;

    Vec2 get_minimum_size() const override;
    void draw(Canvas& canvas) override;
    void gui_input(InputEvent& event) override;
    void update(double dt) override;
    bool wants_text_input() const override { return editable; }
    std::string_view theme_type() const override { return "TextField"; }

protected:
    void focus_changed() override;

private:
    void _insert(const std::u32string& text);
    void _erase_selection();
    // Code points that may still be added in place of the selection (-1: no limit).
    int _room() const;
    void _changed();
    void _move_caret(int to, bool extend);
    // Caret index nearest to an x in the control's units.
    int _index_at(double x) const;
    // x of each caret position of the shown text (text with the composition at the caret), from its start.
    std::vector<double> _caret_xs(const std::u32string& shown) const;

    std::u32string _text;
    std::u32string _composition;
    int _caret = 0;
    // Other end of the selection, or -1 without one.
    int _anchor = -1;
    bool _dragging = false;
    bool _shift = false;
    bool _ctrl = false;
    double _blink = 0;
    bool _caret_on = true;
    // Horizontal scroll that keeps the caret in view, and the shift of a short text by its alignment (as drawn).
    double _scroll_x = 0;
    double _align_x = 0;
};
