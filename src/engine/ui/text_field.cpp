/*
 * Edits one line of text held as UTF-32 code points, so the caret, the selection ends and the
 * maximum length all count in the same unit. gui_input() turns pointer, text and key events into
 * caret moves or edits; typed and pasted text goes through clean() and _insert(), and the player's
 * edits end in _changed(), which redraws and emits text_changed. draw() splices the composition in
 * at the caret and stores _scroll_x and _align_x. _index_at() reads both to map a press to an
 * index, so hit-testing follows the last drawn frame.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/platform/os.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

// The platform layer's key numbering (SDL key codes).
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_DELETE = 127;
constexpr int KEY_A = 'a';
constexpr int KEY_C = 'c';
constexpr int KEY_V = 'v';
constexpr int KEY_X = 'x';
// SDL gives a key without a character its scancode with bit 30 set: scancode 0x4F becomes
// 0x4000004F.
constexpr int KEY_RIGHT = 0x4000004F;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_HOME = 0x4000004A;
constexpr int KEY_END = 0x4000004D;
constexpr int KEY_KP_ENTER = 0x40000058;
constexpr int KEY_LCTRL = 0x400000E0;
constexpr int KEY_LSHIFT = 0x400000E1;
constexpr int KEY_RCTRL = 0x400000E4;
constexpr int KEY_RSHIFT = 0x400000E5;

// How long the caret stays on, then off, in the unit of update()'s dt; a full cycle takes 1.1.
constexpr double BLINK = 0.55;

// Typed text as NFC code points, without control characters (a field holds one line).
std::u32string clean(std::string_view text) {
    std::u32string out;
    // Mending comes first so that normalising and decoding get valid UTF-8. The filter drops both
    // control ranges, 0x00-0x1f and 0x7f-0x9f, so "a\tb" becomes "ab".
    for (char32_t c : utf8::decode(utf8::nfc(utf8::sanitize(text))))
        if (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0))
            out.push_back(c);
    return out;
}

// Pasted text: a line break or tab becomes a space, since a copied name often carries one at its end.
std::string one_line(std::string_view text) {
    // Has to run before clean(), which would drop the break and join the words: "a\nb" becomes "a
    // b", not "ab". Replacing byte by byte works because UTF-8 never uses these values inside a
    // longer sequence.
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return out;
}

} // namespace

TextField::TextField() {
    focus_mode = FocusMode::Click;
    mouse_filter = MouseFilter::Stop;
}

void TextField::set_text(std::string_view text) {
    _text = clean(text);
    if (max_length > 0 && _text.size() > static_cast<size_t>(max_length))
        _text.resize(static_cast<size_t>(max_length));
    _caret = length();
    _anchor = -1;
    _composition.clear();
    redraw();
}

std::string TextField::text() const {
    return utf8::encode(_text);
}

// The editable test sits here because _insert() has none of its own.
void TextField::paste(std::string_view text) {
    if (!editable)
        return;
    _insert(clean(one_line(text)));
}

std::string TextField::composition() const {
    return utf8::encode(_composition);
}

void TextField::set_caret(int position) {
    _caret = std::clamp(position, 0, length());
    _anchor = -1;
    redraw();
}

// from becomes the fixed end and to the caret, so from may be the larger one; selection_from() and
// selection_to() put them in order.
void TextField::select(int from, int to) {
    from = std::clamp(from, 0, length());
    to = std::clamp(to, 0, length());
    _anchor = from;
    _caret = to;
    redraw();
}

void TextField::deselect() {
    _anchor = -1;
    redraw();
}

// Without a selection both ends are the caret, so their difference is 0 and _room() needs no
// special case.
int TextField::selection_from() const {
    return has_selection() ? std::min(_anchor, _caret) : _caret;
}

int TextField::selection_to() const {
    return has_selection() ? std::max(_anchor, _caret) : _caret;
}

std::string TextField::selected_text() const {
    if (!has_selection())
        return "";
    return utf8::encode(
        _text.substr(static_cast<size_t>(selection_from()), static_cast<size_t>(selection_to() - selection_from())));
}

// Emits nothing: _insert() goes on to add text first, and the other callers follow it with
// _changed().
void TextField::_erase_selection() {
    if (!has_selection())
        return;
    int a = selection_from(), b = selection_to();
    _text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    _caret = a;
    _anchor = -1;
}

// The selection counts as free, since an insert replaces it: with max_length 10, length 8 and 3
// selected, 10 - (8 - 3) leaves 5. The floor of 0 covers a max_length lowered below the present
// length, which must not be read as the -1 for no limit.
int TextField::_room() const {
    if (max_length <= 0)
        return -1;
    return std::max(0, max_length - (length() - (selection_to() - selection_from())));
}

void TextField::_insert(const std::u32string& text) {
    if (text.empty())
        return;
    std::u32string add = text;
    // Measured before the selection is erased, because _room() already counts it as free. With no
    // room, or nothing to insert, the selection stays as it was.
    if (int room = _room(); room >= 0) {
        if (room == 0)
            return;
        if (add.size() > static_cast<size_t>(room))
            add.resize(static_cast<size_t>(room));
    }
    _erase_selection();
    _text.insert(static_cast<size_t>(_caret), add);
    _caret += static_cast<int>(add.size());
    _changed();
}

void TextField::_changed() {
    _caret_on = true;
    _blink = 0;
    redraw();
    // Emitted last, so a listener sees the finished text and caret and may call back into the
    // field.
    text_changed.emit(text());
}

void TextField::_move_caret(int to, bool extend) {
    to = std::clamp(to, 0, length());
    if (extend) {
        // The first extending step pins the anchor where the caret was; later steps move only the
        // caret, so the selection can grow or shrink past its start.
        if (_anchor < 0)
            _anchor = _caret;
    } else {
        _anchor = -1;
    }
    _caret = to;
    _caret_on = true;
    _blink = 0;
    redraw();
}

// Returns one more entry than there are characters: entry i is the left edge of character i and
// the last is the line's full width. Without a font or a line every entry is 0, so callers may
// index it regardless.
std::vector<double> TextField::_caret_xs(const std::u32string& shown) const {
    std::vector<double> xs(shown.size() + 1, 0.0);
    const Font* font = get_font();
    if (!font)
        return xs;
    TextLayout layout(font, utf8::encode(shown), get_font_size());
    if (layout.lines().empty())
        return xs;
    const auto& line = layout.lines().front();
    for (size_t i = 0; i < shown.size(); i++)
        xs[i] = i < line.glyphs.size() ? line.glyphs[i].x : line.width;
    xs[shown.size()] = line.width;
    return xs;
}

int TextField::_index_at(double x) const {
    Rect2 content = get_style("normal").content_rect({{0, 0}, size()});
    std::vector<double> xs = _caret_xs(_text);
    // Undoes the offset draw() applies: with content at 10, a scroll of 30 and no alignment shift,
    // a press at 50 lies 70 into the text.
    double local = x - content.position.x - _align_x + _scroll_x;
    int best = 0;
    double best_d = 1e300;
    for (size_t i = 0; i < xs.size(); i++) {
        double d = std::abs(xs[i] - local);
        // The strict comparison gives a tie to the earlier position.
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Vec2 TextField::get_minimum_size() const {
    Vec2 m = get_style("normal").minimum_size();
    const Font* font = get_font();
    if (!font)
        return m;
    const int size = get_font_size();
    // Room for a number of "M" widths, not for the actual text, so typing never changes the
    // field's minimum size.
    m.x += std::ceil(get_constant("minimum_character_width") * font->string_width("M", size));
    m.y += std::ceil(font->height(size));
    return m;
}

void TextField::update(double dt) {
    if (!has_focus())
        return;
    _blink += dt;
    if (_blink >= BLINK) {
        // Keeps the remainder so the rhythm doesn't drift: a total of 0.6 leaves 0.05. A long
        // frame still toggles the caret only once.
        _blink = std::fmod(_blink, BLINK);
        _caret_on = !_caret_on;
        redraw();
    }
}

void TextField::focus_changed() {
    _caret_on = true;
    _blink = 0;
    if (!has_focus()) {
        // Losing focus discards the composition instead of committing it. The modifier flags
        // follow press and release events, so a release that never arrives here would leave them
        // set.
        _composition.clear();
        _dragging = false;
        _shift = _ctrl = false;
    }
}

void TextField::gui_input(InputEvent& event) {
    switch (event.type) {
    case InputType::PointerDown:
        if (event.button != 1)
            break;
        event.handled = true;
        if (!has_focus())
            grab_focus();
        // _move_caret() drops the old selection and restarts the blink; only then is the anchor
        // set, so that dragging selects from the pressed position.
        _move_caret(_index_at(event.position.x), false);
        _anchor = _caret;
        _dragging = true;
        break;
    case InputType::PointerMotion:
        if (_dragging) {
            event.handled = true;
            int at = _index_at(event.position.x);
            if (at != _caret) {
                _caret = at;
                redraw();
            }
        }
        break;
    case InputType::PointerUp:
    case InputType::PointerCancel:
        if (_dragging) {
            event.handled = true;
            _dragging = false;
            // After a press without a drag the anchor must go: typing would move the caret away
            // from it and has_selection() would become true.
            if (_anchor == _caret)
                _anchor = -1;
        }
        break;
    case InputType::Text:
        if (!editable)
            break;
        event.handled = true;
        // Committed text takes the place of the composition, so that is cleared before the insert.
        _composition.clear();
        _insert(clean(event.text));
        break;
    case InputType::TextEditing:
        if (!editable)
            break;
        event.handled = true;
        // Each event replaces the whole composition. _text stays untouched, so text_changed is not
        // emitted until the commit.
        _composition = clean(event.text);
        // What the field shows never runs past its maximum length, not even before the commit.
        if (int room = _room(); room >= 0 && _composition.size() > static_cast<size_t>(room))
            _composition.resize(static_cast<size_t>(room));
        redraw();
        break;
    case InputType::Key: {
        const int k = event.key;
        // Modifiers are tracked before the pressed test below, because their releases count too;
        // the event stays unhandled.
        if (k == KEY_LSHIFT || k == KEY_RSHIFT) {
            _shift = event.pressed;
            break;
        }
        if (k == KEY_LCTRL || k == KEY_RCTRL) {
            _ctrl = event.pressed;
            break;
        }
        if (!event.pressed)
            break;
        // While composing, the input method owns the editing keys.
        if (!_composition.empty())
            break;
        // Assumed handled until the last branch takes it back. A plain "a" without Ctrl ends
        // there, as does Backspace in a read-only field.
        event.handled = true;
        if (k == KEY_BACKSPACE && editable) {
            if (has_selection()) {
                _erase_selection();
                _changed();
            } else if (_caret > 0) {
                _text.erase(static_cast<size_t>(_caret - 1), 1);
                _caret--;
                _changed();
            }
        } else if (k == KEY_DELETE && editable) {
            if (has_selection()) {
                _erase_selection();
                _changed();
            } else if (_caret < length()) {
                _text.erase(static_cast<size_t>(_caret), 1);
                _changed();
            }
        } else if (k == KEY_LEFT) {
            // Without Shift, an arrow key collapses a selection to its own side: with 2 to 5
            // selected, Left goes to 2 and Right to 5. Stepping past either end of the text is
            // clamped by _move_caret().
            _move_caret(has_selection() && !_shift ? selection_from() : _caret - 1, _shift);
        } else if (k == KEY_RIGHT) {
            _move_caret(has_selection() && !_shift ? selection_to() : _caret + 1, _shift);
        } else if (k == KEY_HOME) {
            _move_caret(0, _shift);
        } else if (k == KEY_END) {
            _move_caret(length(), _shift);
        } else if (k == KEY_A && _ctrl) {
            select_all();
        } else if ((k == KEY_C || k == KEY_X) && _ctrl) {
            if (has_selection()) {
                Os::set_clipboard_text(selected_text());
                // Copying works in a read-only field too, where Ctrl+X copies and removes nothing.
                if (k == KEY_X && editable) {
                    _erase_selection();
                    _changed();
                }
            }
        } else if (k == KEY_V && _ctrl) {
            paste(Os::clipboard_text());
        } else if (k == KEY_RETURN || k == KEY_KP_ENTER) {
            text_submitted.emit(text());
        } else if (k == KEY_ESCAPE) {
            release_focus();
        } else {
            event.handled = false;
        }
        break;
    }
    default:
        break;
    }
}

void TextField::draw(Canvas& canvas) {
    Visual::draw(canvas);
    const Rect2 box{{0, 0}, size()};
    // Read-only wins over focus, so a focused field that can't be edited keeps its read-only look.
    const char* style_name = !editable ? "read_only" : (has_focus() ? "focus" : "normal");
    get_style(style_name).draw(canvas, box);
    const Font* font = get_font();
    if (!font)
        return;
    const int fsize = get_font_size();
    // Margins come from "normal" whichever style is drawn, as in _index_at() and
    // get_minimum_size(), so the text doesn't jump on focus and presses land where it is drawn.
    const Rect2 content = get_style("normal").content_rect(box);
    const double h = font->height(fsize);
    const double top = std::round(content.position.y + (content.size.y - h) / 2);
    const double baseline = top + font->ascent(fsize);

    if (_text.empty() && _composition.empty()) {
        if (!placeholder.empty()) {
            TextOptions o;
            o.max_width = content.size.x;
            o.align = alignment;
            o.ellipsis = true;
            TextLayout layout(font, placeholder, fsize, o);
            canvas.draw_text(layout, {content.position.x, top}, get_color("font_placeholder_color"));
        }
    }

    std::u32string shown = _text;
    shown.insert(static_cast<size_t>(_caret), _composition);
    std::vector<double> xs = _caret_xs(shown);
    const double full = xs.back();
    // The caret shows after the composition: "abcd" with the caret at 2 and "xy" composed is drawn
    // as "abxycd" with the caret at 4.
    const size_t caret_at = static_cast<size_t>(_caret) + _composition.size();
    // Scroll just enough to keep the caret inside; a text that fits is aligned instead.
    double align_x = 0;
    if (full <= content.size.x) {
        _scroll_x = 0;
        if (alignment == HAlign::Center)
            align_x = std::round((content.size.x - full) / 2);
        else if (alignment == HAlign::Right)
            align_x = content.size.x - full;
    } else {
        double cx = xs[caret_at];
        // In a box 100 wide, a caret at 130 with no scroll moves the scroll to 30; a caret then
        // going back to 20 moves it to 20.
        if (cx - _scroll_x > content.size.x)
            _scroll_x = cx - content.size.x;
        if (cx - _scroll_x < 0)
            _scroll_x = cx;
        // After a deletion the old scroll may reach too far; the clamp keeps the text's end from
        // leaving a gap at the right edge.
        _scroll_x = std::clamp(_scroll_x, 0.0, full - content.size.x);
    }
    _align_x = align_x;
    const double x0 = content.position.x + align_x - _scroll_x;
    auto at = [&](size_t i) { return x0 + xs[i]; };

    if (has_selection() && has_focus()) {
        size_t a = static_cast<size_t>(selection_from()), b = static_cast<size_t>(selection_to());
        // Selection indices refer to _text, so they shift when the composition lies before them.
        // The caret is always one end of the selection, so the composition never falls inside it:
        // 1 to 3 with the caret at 1 and "xy" composed becomes 3 to 5.
        if (static_cast<int>(a) >= _caret) {
            a += _composition.size();
            b += _composition.size();
        }
        double sx0 = std::max(at(a), content.position.x), sx1 = std::min(at(b), content.end().x);
        if (sx1 > sx0)
            canvas.draw_rect({{sx0, top}, {sx1 - sx0, h}}, get_color("selection_color"));
    }

    // Only the characters wholly inside the box are drawn, so nothing spills over the frame.
    size_t first = 0, last = shown.size();
    // The half unit of tolerance keeps a character whose edge misses the box by a rounding error.
    while (first < shown.size() && at(first) < content.position.x - 0.5)
        first++;
    while (last > first && at(last) > content.end().x + 0.5)
        last--;
    if (last > first) {
        std::string visible = utf8::encode(shown.substr(first, last - first));
        int outline = get_constant("outline_size");
        // The outline goes first so the fill lies on top of it.
        if (outline > 0)
            canvas.draw_string_outline(font, {at(first), baseline}, visible, fsize, outline,
                                       get_color("font_outline_color"));
        canvas.draw_string(font, {at(first), baseline}, visible, fsize, get_color("font_color"));
    }
    if (!_composition.empty()) {
        double u0 = std::max(at(static_cast<size_t>(_caret)), content.position.x);
        double u1 = std::min(at(caret_at), content.end().x);
        if (u1 > u0)
            canvas.draw_rect({{u0, top + h - 2}, {u1 - u0, 1}}, get_color("font_color"));
    }
    if (has_focus() && _caret_on && editable) {
        // Clamped so that the caret stays at the box's edge if its position falls slightly
        // outside.
        double cx = std::clamp(at(caret_at), content.position.x, content.end().x);
        double cw = std::max(1, get_constant("caret_width"));
        canvas.draw_rect({{cx, top}, {cw, h}}, get_color("caret_color"));
    }
}
