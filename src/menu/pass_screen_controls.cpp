// PassScreen, the drawn controls: the track's nodes, cell overlays and row labels, the seal buttons, the tier
// slider and the premium popup's offer panels.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/pass_screen.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "ui/skin_preview.h"
#include "ui/ui_theme.h"
#include "ui/widget_art.h"

namespace {

// Paints the custom controls of the pass screen with canvas calls and turns pointer input on the
// tier slider into a number of tiers. Each draw() reads public fields set from outside, such as
// col, premium or disabled, and works in the control's own coordinates with y growing downwards.
// Pulsing controls keep a clock, _t, that update() advances, and UITheme::anim_due decides when
// they redraw. The slider's input goes from pixel to value, is stored, and is then announced
// through changed_value. The offer panel differs in being a container: a factory builds its slots
// as child widgets and leaves a footer for the caller to fill.
constexpr Color UNLIT{0.22, 0.2, 0.24};
constexpr Color OUTLINE_DARK{0, 0, 0, 0.8};

// The corners run clockwise from the top and the first is not repeated. That suits draw_polygon,
// while an outline needs the first point appended again to close it.
std::vector<Vec2> diamond(Vec2 c, double r) {
    return {c + Vec2(0, -r), c + Vec2(r, 0), c + Vec2(0, r), c + Vec2(-r, 0)};
}

// The outline goes down before the fill; in the other order its inner half would cover the
// letters.
void outlined(Canvas& canvas, const Font* font, Vec2 at, const std::string& text, int size, int outline,
              const Color& outline_col, const Color& col, HAlign align = HAlign::Left, double width = -1) {
    canvas.draw_string_outline(font, at, text, size, outline, outline_col, align, width);
    canvas.draw_string(font, at, text, size, col, align, width);
}

// Text centred on x with its baseline at y.
void centred(Canvas& canvas, const Font* font, double x, double y, const std::string& text, int size, int outline,
             const Color& outline_col, const Color& col) {
    // Without a font the width counts as 0, so the text would start at x instead of being centred
    // on it.
    const double w = font ? font->string_width(text, size) : 0;
    outlined(canvas, font, {x - w / 2, y}, text, size, outline, outline_col, col);
}

// A font size from top down to bottom, one step at a time, until text fits width.
int fitted(const Font* font, const std::string& text, int top, int bottom, double width) {
    int size = top;
    // The search stops at bottom even if the text is still too wide, so a caller can get a size
    // that overflows. Without a font nothing is measured and top comes back.
    while (font && size > bottom && font->string_width(text, size) > width)
        --size;
    return size;
}

// Splits on the space character alone and drops empty pieces, so doubled, leading or trailing
// spaces give no blank lines in SideLabel.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // After a trailing space start equals text.size(), which substr still accepts: it yields an
    // empty word that is dropped, and the failed find then ends the loop.
    while (start <= text.size()) {
        const size_t sp = text.find(' ', start);
        std::string w = text.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
        if (!w.empty())
            out.push_back(std::move(w));
        if (sp == std::string::npos)
            break;
        start = sp + 1;
    }
    return out;
}

// Does nothing when there is no Sfx instance, so callers need no check of their own.
void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

} // namespace

// ---- TrackNode ------------------------------------------------------------------------------------------------

PassScreen::TrackNode::TrackNode() {
    name = "TrackNode";
    mouse_filter = MouseFilter::Ignore;
}

// Each node paints its own two halves of the track, from the cell's edges to its centre, and
// neighbouring cells join up into one line. The left half follows reached and the right half
// next_reached, so next_reached has to match the next node's reached or the link changes colour
// midway. The lines are drawn first because the diamond must cover their inner ends.
void PassScreen::TrackNode::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Vec2 c = s * 0.5;
    if (!first)
        canvas.draw_line({0, c.y}, c, reached ? col : UNLIT, 6);
    if (!last)
        canvas.draw_line(c, {s.x, c.y}, next_reached ? col : UNLIT, 6);
    if (reached)
        WidgetArt::glow(canvas, Rect2(c - Vec2(40, 40), {80, 80}), col.with_alpha(0.35));
    const std::vector<Vec2> d = diamond(c, 22);
    canvas.draw_polygon(d, reached ? col.darkened(0.5) : Color{0.1, 0.09, 0.11}, true);
    std::vector<Vec2> ring = d;
    ring.push_back(d.front());
    canvas.draw_polyline(ring, reached ? col.lightened(0.2) : Color{0.38, 0.34, 0.38}, 2.5, true);
    const std::shared_ptr<Font> bold = Art::bold_font();
    // The y passed here is a baseline, so the number is lowered by 0.36 of its size, 6.84 px, to
    // look vertically centred in the diamond.
    centred(canvas, bold.get(), c.x, c.y + 0.36 * 19, std::to_string(n), 19, 5, OUTLINE_DARK,
            reached ? UITheme::WHITE : UITheme::TEXT_DIM);
}

// ---- CellOverlay ----------------------------------------------------------------------------------------------

PassScreen::CellOverlay::CellOverlay() {
    name = "CellOverlay";
    mouse_filter = MouseFilter::Ignore;
}

void PassScreen::CellOverlay::update(double dt) {
    // The clock runs only on the throttled frames, so the pulse slows to about half speed and stops off screen.
    if (glow && UITheme::anim_due(*this)) {
        _t += dt;
        redraw();
    }
}

// The four flags are independent and their layers stack in this order. A cell that is both dim and
// claimed is darkened twice: black at 0.35 and then at 0.5 leaves about a third of the brightness,
// 0.65 * 0.5 = 0.325. The check mark comes after both, so it stays bright.
void PassScreen::CellOverlay::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Rect2 inner(2, 2, s.x - 4, s.y - 4);
    const Vec2 c = s * 0.5;
    if (dim)
        canvas.draw_rect(inner, {0, 0, 0, 0.35});
    if (claimed) {
        canvas.draw_rect(inner, {0, 0, 0, 0.5});
        canvas.draw_circle(c, 22, {0.1, 0.35, 0.15, 0.95}, true, 1, true);
        canvas.draw_circle(c, 22, UITheme::GOOD, false, 2.5, true);
        canvas.draw_polyline({c + Vec2(-10, 0), c + Vec2(-3, 8), c + Vec2(11, -8)}, UITheme::WHITE, 4, true);
    }
    if (locked) {
        const Vec2 b(s.x - 20, 20);
        canvas.draw_circle(b, 15, {0.05, 0.03, 0.03, 0.85}, true, 1, true);
        // With y pointing down, the angles from PI to TAU trace the upper half of the circle,
        // which makes the shackle. The body is drawn next and begins 1 px below the arc's ends.
        canvas.draw_arc(b + Vec2(0, -3), 6, PI, TAU, 12, {1.0, 0.85, 0.45}, 2.5, true);
        canvas.draw_rect(Rect2(b + Vec2(-7, -2), {14, 11}), {1.0, 0.8, 0.35});
        canvas.draw_circle(b + Vec2(0, 3), 1.8, {0.2, 0.1, 0.0}, true, 1, true);
    }
    if (glow) {
        // a swings between 0 and 1, so the rim's alpha below stays between 0.5 and 1 and the
        // border never fades out completely. One swing takes about 1.57 of _t.
        const double a = 0.5 + 0.5 * std::sin(4 * _t);
        StyleBox rim = StyleBox::flat({0, 0, 0, 0});
        rim.draw_center = false;
        rim.border_color = col.lightened(0.3).with_alpha(0.5 + 0.5 * a);
        rim.set_border_all(3);
        rim.set_radius_all(12);
        rim.draw(canvas, Rect2(Vec2(), s));
        const std::shared_ptr<Font> bold = Art::bold_font();
        const std::string tab = Loc::t("NHẬN");
        // The 16 extra pixels are 8 px of padding on either side, which is why the text below
        // starts 8 px in from the tab's left edge.
        const double tw = (bold ? bold->string_width(tab, 14) : 0) + 16;
        canvas.draw_rect(Rect2(c.x - tw / 2, 4, tw, 20), {0.6, 0.08, 0.1, 0.95});
        canvas.draw_string(bold.get(), {c.x - tw / 2 + 8, 19}, tab, 14, UITheme::WHITE);
    }
}

// ---- SideLabel ------------------------------------------------------------------------------------------------

PassScreen::SideLabel::SideLabel() {
    name = "SideLabel";
    mouse_filter = MouseFilter::Ignore;
}

// Stacks the words of text one per line inside a tinted box, with a crown above them on the
// premium row.
void PassScreen::SideLabel::draw(Canvas& canvas) {
    const Vec2 s = size();
    StyleBox box = UITheme::box(col.darkened(0.75).with_alpha(0.95), col.darkened(0.2), 2, 10, 0);
    box.set_border_all(2);
    box.draw(canvas, Rect2(4, 6, s.x - 8, s.y - 12));
    if (premium) {
        const Vec2 b(s.x / 2, 34);
        // Seven points from the base's left end over three tips to its right end. The base lies at
        // y 34 and the middle tip at y 14.
        canvas.draw_polygon({b + Vec2(-16, 0), b + Vec2(-18, -16), b + Vec2(-8, -8), b + Vec2(0, -20), b + Vec2(8, -8),
                             b + Vec2(18, -16), b + Vec2(16, 0)},
                            col, true);
    }
    const std::shared_ptr<Font> bold = Art::bold_font();
    const std::vector<std::string> lines = words(text);
    // The box is inset 4 px on each side, and a further 14 px keeps the words off its border.
    const double room = s.x - 8 - 14;
    // Lines are 22 px apart, so each extra line raises the first baseline by 11 and the block
    // stays centred. Three words in a height of 200 give 100 - 22 + 4 = 82, then 104 and 126. The
    // premium row starts 8 px lower to leave room for the crown.
    double y = s.y / 2 - (static_cast<double>(lines.size()) - 1) * 11 + (premium ? 12 : 4);
    int size = 16;
    for (const std::string& w : lines) {
        if (bold && bold->string_width(w, size) > room)
            size = 14;
        centred(canvas, bold.get(), s.x / 2, y, w, size, 5, OUTLINE_DARK, col.lightened(0.25));
        y += 22;
    }
}

// ---- SealButton -----------------------------------------------------------------------------------------------

std::unique_ptr<PassScreen::SealButton> PassScreen::SealButton::make(std::string label, std::string sub,
                                                                     const Color& colour) {
    auto b = std::make_unique<SealButton>();
    b->label = std::move(label);
    b->sub = std::move(sub);
    b->col = colour;
    // The sound is tied to button_down, so it plays as the button goes down and not when it is
    // released.
    b->button_down.connect(b.get(), [] { play("click"); });
    return b;
}

PassScreen::SealButton::SealButton() {
    name = "SealButton";
    focus_mode = FocusMode::None;
    // The inherited button looks are blanked, because draw() paints every state itself and a style
    // box would show along with the plate.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        set_style_override(look, StyleBox::empty());
}

// The title size that fits with 14 px free on either side, between 28 and 14. At a width of 200
// the label has 172 px.
int PassScreen::SealButton::label_size(double width) const {
    const std::shared_ptr<Font> title = Art::title_font();
    return fitted(title.get(), label, 28, 14, width - 28);
}

// The clock advances on every update and only the redraw is throttled, so the glow and the drips
// keep their pace however rarely they are painted. CellOverlay's clock, by contrast, stops between
// its due frames.
void PassScreen::SealButton::update(double dt) {
    _t += dt;
    if (UITheme::anim_due(*this))
        redraw();
}

void PassScreen::SealButton::draw(Canvas& canvas) {
    const double w = size().x;
    // The plate is 10 px shorter than the control, which leaves a strip under it for the drips.
    const double h = size().y - 10;
    if (w <= 0 || h <= 0)
        return;
    const ButtonDrawMode mode = draw_mode();
    // The offset o is added to everything drawn below, so the whole seal sinks 1.5 px together
    // while held. A new layer needs it too, or it would stay behind.
    const Vec2 o = (mode == ButtonDrawMode::Pressed || mode == ButtonDrawMode::HoverPressed) ? Vec2(0, 1.5) : Vec2();
    const Color base = disabled ? Color{0.35, 0.3, 0.32} : col;
    const Color bronze = disabled ? Color{0.4, 0.36, 0.34} : Color{0.86, 0.62, 0.3};
    if (glow && !disabled)
        WidgetArt::glow(canvas, Rect2(Vec2(-20, -16) + o, {w + 40, h + 32}),
                        base.with_alpha(0.3 + 0.15 * std::sin(2.5 * _t)));
    // A rectangle with its corners cut by 12 px, listed clockwise from the top left.
    std::vector<Vec2> plate{{12, 0}, {w - 12, 0}, {w, 12}, {w, h - 12}, {w - 12, h}, {12, h}, {0, h - 12}, {0, 12}};
    for (Vec2& p : plate)
        p += o;
    std::vector<Vec2> shadow = plate;
    for (Vec2& p : shadow)
        p += Vec2(2, 4);
    canvas.draw_polygon(shadow, {0, 0, 0, 0.5}, true);
    std::vector<Color> shades;
    // One shade per corner, from light at the top to dark at the bottom. With h at 60, a corner at
    // y 12 is mixed at 0.2. Taking o.y off again keeps the shading the same when the plate is
    // pressed.
    for (const Vec2& p : plate)
        shades.push_back(base.darkened(0.45).lerp(base.darkened(0.82), std::clamp((p.y - o.y) / h, 0.0, 1.0)));
    canvas.draw_polygon(plate, shades, {}, nullptr, true);
    // Four drips sit at 38, 55, 72 and 89 percent of the width, and the 2.1 phase step keeps them
    // from moving in unison. Their length runs from 4 to 11; starting at h - 1, the longest column
    // ends at h + 10, the control's bottom edge when not pressed.
    for (int k = 0; k < 4; k++) {
        const double x = w * (0.38 + 0.17 * k);
        const double len = 4 + 7 * (0.5 + 0.5 * std::sin(1.4 * _t + 2.1 * k));
        canvas.draw_rect(Rect2(x - 1.6 + o.x, h - 1 + o.y, 3.2, len), base.darkened(0.25));
        canvas.draw_circle(Vec2(x, h - 1 + len) + o, 2.6, base.darkened(0.2), true, 1, true);
    }
    std::vector<Vec2> ring = plate;
    ring.push_back(plate.front());
    // The wide dark stroke must come before the bronze one: 5 px under 2 px leaves a dark rim of
    // 1.5 px on both sides of the metal line.
    canvas.draw_polyline(ring, {0.15, 0.04, 0.03}, 5, true);
    canvas.draw_polyline(ring, bronze, 2, true);
    canvas.draw_line(Vec2(14, 3) + o, Vec2(w - 14, 3) + o, {1, 0.85, 0.7, 0.25}, 1.5, true);

    const std::shared_ptr<Font> title = Art::title_font();
    const int size = label_size(w);
    // A label on its own is centred, so at size 28 its baseline lies 9.8 px below the middle. With
    // a second line it moves to 2 px above the middle, and the sub text's baseline lands 22 px
    // further down.
    const double base_y = sub.empty() ? h / 2 + 0.35 * size : h / 2 - 2;
    centred(canvas, title.get(), w / 2 + o.x, base_y + o.y, label, size, 7, {0.1, 0.01, 0.02},
            disabled ? UITheme::TEXT_DIM : Color{1.0, 0.9, 0.75});
    if (!sub.empty()) {
        const std::shared_ptr<Font> bold = Art::bold_font();
        const int sub_size = fitted(bold.get(), sub, 15, 10, w - 28);
        centred(canvas, bold.get(), w / 2 + o.x, base_y + 22 + o.y, sub, sub_size, 4, OUTLINE_DARK,
                disabled ? Color{0.6, 0.55, 0.5} : Color{1.0, 0.84, 0.42});
    }
}

// ---- TierSlider -----------------------------------------------------------------------------------------------

PassScreen::TierSlider::TierSlider() {
    name = "TierSlider";
    mouse_filter = MouseFilter::Stop;
}

// Stores v as given: it neither clamps nor emits changed_value. Callers must pass a value from 1
// to max_value and refresh dependent widgets themselves.
void PassScreen::TierSlider::set_value(int64_t v) {
    _value = v;
    redraw();
}

// Values that get a mark: every one up to 15, every fifth up to 40, every tenth beyond that, and
// both ends in any case. A maximum of 43 gives 1, 10, 20, 30, 40, 43; a maximum below 1 gives an
// empty list.
std::vector<int64_t> PassScreen::TierSlider::ticks(int64_t max_value) {
    const int64_t step = max_value <= 15 ? 1 : (max_value <= 40 ? 5 : 10);
    std::vector<int64_t> out;
    for (int64_t v = 1; v <= max_value; v++)
        if (v == 1 || v == max_value || v % step == 0)
            out.push_back(v);
    return out;
}

// Maps a value to the track's x, with 34 px kept free at both ends for the knob. A width of 580
// and a maximum of 11 give a track from 34 to 546, steps of 51.2, and 290 for the value 6.
double PassScreen::TierSlider::position_of(int64_t v) const {
    const double x0 = 34, x1 = size().x - 34;
    // With a single value there is no span to divide, and max_value - 1 would be zero.
    if (max_value <= 1)
        return x0;
    return x0 + (x1 - x0) * static_cast<double>(v - 1) / static_cast<double>(max_value - 1);
}

// The inverse of position_of, rounded to the nearest value. On that same track x = 300 gives t of
// about 0.52, 5.2 steps, rounded to 5, so the value is 6. Points beyond the ends are clamped to 1
// or max_value, and a track narrower than 1 px counts as 1 to keep the division defined.
int64_t PassScreen::TierSlider::value_at(double x) const {
    const double x0 = 34, x1 = size().x - 34;
    const double t = std::clamp((x - x0) / std::max(1.0, x1 - x0), 0.0, 1.0);
    return 1 + static_cast<int64_t>(std::round(t * static_cast<double>(std::max<int64_t>(0, max_value - 1))));
}

// A press anywhere on the control moves the knob there at once, and motion with the button held
// keeps following the pointer.
void PassScreen::TierSlider::gui_input(InputEvent& event) {
    const bool press = event.type == InputType::PointerDown && event.button == 1;
    const bool drag = event.type == InputType::PointerMotion && event.pressed && event.button == 1;
    if (!press && !drag)
        return;
    event.handled = true;
    const int64_t v = value_at(event.position.x);
    // Moving within one step ends here, so a slow drag does not repeat the click or the signal.
    // The event has already been marked as handled.
    if (v == _value)
        return;
    // The value must be stored before the signal goes out: the listener in _open_buy_tiers ignores
    // the argument and reads value() back.
    set_value(v);
    play("click");
    changed_value.emit(v);
}

void PassScreen::TierSlider::draw(Canvas& canvas) {
    const Vec2 s = size();
    const double y = 0.55 * s.y;
    const double x0 = 34, x1 = s.x - 34;
    const double kx = position_of(_value);
    canvas.draw_line({x0, y + 3}, {x1, y + 3}, {0, 0, 0, 0.5}, 14, true);
    canvas.draw_line({x0, y}, {x1, y}, {0.16, 0.12, 0.14}, 12, true);
    // At value 1 the knob stands on x0 and the filled part has no length, so it is left out.
    if (kx > x0) {
        canvas.draw_line({x0, y}, {kx, y}, col.darkened(0.15), 12, true);
        canvas.draw_line({x0, y - 3}, {kx, y - 3}, {1, 1, 1, 0.2}, 2, true);
    }
    const std::shared_ptr<Font> bold = Art::bold_font();
    for (int64_t v : ticks(max_value)) {
        const double x = position_of(v);
        canvas.draw_line({x, y + 9}, {x, y + 16}, {0.85, 0.62, 0.3, 0.8}, 2, true);
        const std::string n = std::to_string(v);
        const double w = bold ? bold->string_width(n, 13) : 0;
        canvas.draw_string(bold.get(), {x - w / 2, y + 32}, n, 13, UITheme::TEXT_DIM);
    }
    // The knob is drawn after the ticks because its diamond reaches 24 px below the track and has
    // to cover the mark beneath it, which spans 9 to 16 px.
    const Vec2 k(kx, y);
    WidgetArt::glow(canvas, Rect2(k - Vec2(46, 46), {92, 92}), col.with_alpha(0.45));
    const std::vector<Vec2> d = diamond(k, 24);
    canvas.draw_polygon(d, col.darkened(0.35), true);
    std::vector<Vec2> ring = d;
    ring.push_back(d.front());
    canvas.draw_polyline(ring, {1.0, 0.84, 0.42}, 3, true);
    centred(canvas, bold.get(), k.x, k.y + 7, std::to_string(_value), 20, 5, OUTLINE_DARK, UITheme::WHITE);
}

// ---- OfferPanel -----------------------------------------------------------------------------------------------

PassScreen::OfferPanel::OfferPanel() {
    name = "OfferPanel";
    clip_contents = true;
    // The top margin of 64 keeps the content below the title ribbon, which draw() paints down to y
    // 52.
    set_margins(12, 64, 12, 12);
}

// Builds a column of slot grid, stretching gap and footer. The footer pointer refers to a child
// the panel owns, so it is valid only as long as the panel lives. Fewer than one column is raised
// to one.
std::unique_ptr<PassScreen::OfferPanel> PassScreen::OfferPanel::make(bool premium, std::string title, int columns,
                                                                     const std::vector<Json>& slots) {
    auto p = std::make_unique<OfferPanel>();
    p->premium = premium;
    p->title = std::move(title);
    auto* col = p->add<VBoxContainer>();
    col->set_separation(10);
    auto* grid = col->add<GridContainer>();
    grid->name = "Slots";
    grid->columns = std::max(1, columns);
    grid->set_h_separation(8);
    grid->set_v_separation(8);
    grid->size_flags_h = SIZE_SHRINK_CENTER;
    for (const Json& s : slots)
        grid->add_child(_slot(s, premium));
    // The gap takes up all spare height and so pushes the footer to the bottom, which lines up the
    // footers of panels with different numbers of slots when they share a height.
    auto* gap = col->add<Control>();
    gap->size_flags_v = SIZE_EXPAND_FILL;
    gap->mouse_filter = MouseFilter::Ignore;
    p->footer = col->add<VBoxContainer>();
    p->footer->name = "Footer";
    p->footer->set_separation(4);
    return p;
}

// Builds one cell from a record that either names an item or holds reward amounts with a caption
// in cap. Skins get a SkinPreview; other items and plain amounts go through reward_visual.
std::unique_ptr<Control> PassScreen::OfferPanel::_slot(const Json& s, bool premium) {
    const Color accent = premium ? GOLD : STEEL;
    auto box = std::make_unique<PanelContainer>();
    box->name = "OfferSlot";
    box->clip_contents = true;
    box->mouse_filter = MouseFilter::Ignore;
    box->custom_minimum_size = {SLOT_W, IMG_H + TXT_H + 12};
    StyleBox style = UITheme::box({0.04, 0.03, 0.04, 0.82}, accent.with_alpha(0.55), 2, 10, 2);
    style.set_margin(Side::Bottom, 6);
    box->set_style_override("panel", style);
    auto* col = box->add<VBoxContainer>();
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    const std::string item = json::get_string(s, "item", "");
    if (!item.empty() && LiveOps::item_type(item) == "skin") {
        auto preview = std::make_unique<SkinPreview>();
        preview->skin = LiveOps::item_value(item);
        preview->corner = 8;
        preview->custom_minimum_size = {0, IMG_H};
        preview->mouse_filter = MouseFilter::Ignore;
        col->add_child(std::move(preview));
    } else {
        auto* picture = col->add<CenterContainer>();
        picture->custom_minimum_size = {0, IMG_H};
        picture->mouse_filter = MouseFilter::Ignore;
        // Works on a copy since s is const. The cap entry is caption text and not a reward, and
        // medals are dropped when charms are present so that the picture does not show both.
        Json r = s;
        if (r.is_object()) {
            r.erase("cap");
            if (r.contains("charms") && r.contains("medals"))
                r.erase("medals");
        }
        picture->add_child(reward_visual(r, 58));
    }
    // An item's own name wins over cap, and a record with neither gets an empty caption. Amounts
    // are tinted with the accent, items are white.
    const std::string caption = item.empty() ? json::get_string(s, "cap", "") : LiveOps::item_name(item);
    std::unique_ptr<Label> text =
        UITheme::make_label(caption, 13, item.empty() ? accent.lightened(0.35) : UITheme::WHITE, HAlign::Center);
    text->name = "SlotCaption";
    text->vertical_alignment = VAlign::Center;
    text->autowrap = AutowrapMode::WordSmart;
    text->custom_minimum_size = {SLOT_W - 8, TXT_H};
    col->add_child(std::move(text));
    return box;
}

void PassScreen::OfferPanel::update(double dt) {
    _t += dt;
    if (UITheme::anim_due(*this))
        redraw();
}

void PassScreen::OfferPanel::draw(Canvas& canvas) {
    const double w = size().x, h = size().y;
    if (w <= 0 || h <= 0)
        return;
    const Color top = premium ? Color{0.42, 0.08, 0.1} : Color{0.2, 0.2, 0.24};
    const Color bottom = premium ? Color{0.16, 0.05, 0.03} : Color{0.07, 0.07, 0.09};
    // One colour per corner, upper two then lower two, which blends into a vertical gradient.
    canvas.draw_polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, {top, top, bottom, bottom});
    const Color border = premium ? GOLD : Color{0.5, 0.52, 0.6};
    if (premium) {
        const Vec2 c(w / 2, 120);
        // The rays are 14 thin triangles from a shared centre, each 0.14 radians wide at a spacing
        // of about 0.45. They turn by 0.15 radians per unit of _t, so a full turn takes about 42.
        for (int k = 0; k < 14; k++) {
            const double a = TAU * k / 14.0 + 0.15 * _t;
            canvas.draw_polygon({c, c + Vec2(std::cos(a - 0.07), std::sin(a - 0.07)) * 420,
                                 c + Vec2(std::cos(a + 0.07), std::sin(a + 0.07)) * 420},
                                {1.0, 0.75, 0.3, 0.06}, true);
        }
        WidgetArt::glow(canvas, Rect2(c - Vec2(180, 140), {360, 280}), {1.0, 0.6, 0.2, 0.25});
        // The factors 71 and 113 scatter the sparks without random numbers, so each frame finds
        // them where the last one left off. Spark 2 starts from 142, 226 before wrapping, then
        // drifts right and up. Two crossed slivers make each star.
        for (int k = 0; k < 8; k++) {
            const Vec2 p(WidgetArt::wrap(71 * k + 12 * _t, w), WidgetArt::wrap(113 * k - 20 * _t, h));
            const Color sp{1, 0.95, 0.7, 0.5 + 0.5 * std::sin(3 * _t + k)};
            canvas.draw_polygon({p + Vec2(0, -4), p + Vec2(1, 0), p + Vec2(0, 4), p + Vec2(-1, 0)}, sp, true);
            canvas.draw_polygon({p + Vec2(-4, 0), p + Vec2(0, 1), p + Vec2(4, 0), p + Vec2(0, -1)}, sp, true);
        }
    }
    StyleBox frame = StyleBox::flat({0, 0, 0, 0});
    frame.draw_center = false;
    frame.border_color = border;
    frame.set_border_all(3);
    frame.set_radius_all(12);
    if (premium) {
        frame.shadow_color = {1.0, 0.6, 0.2, 0.35};
        frame.shadow_size = 12;
    }
    frame.draw(canvas, Rect2(0, 0, w, h));
    // Both short sides are notched: the points at height 32 lie 12 px further in than the corners.
    const std::vector<Vec2> ribbon{{10, 12}, {w - 10, 12}, {w - 22, 32}, {w - 10, 52}, {10, 52}, {22, 32}};
    canvas.draw_polygon(ribbon, premium ? Color{0.6, 0.12, 0.1} : Color{0.32, 0.33, 0.4}, true);
    std::vector<Vec2> ring = ribbon;
    ring.push_back(ribbon.front());
    canvas.draw_polyline(ring, border, 2, true);
    if (premium) {
        // Drawn after the ribbon because the crown's base, at y 14, overlaps the ribbon's top edge
        // at y 12.
        const Vec2 b(w / 2, 14);
        canvas.draw_polygon({b + Vec2(-14, 0), b + Vec2(-16, -14), b + Vec2(-7, -7), b + Vec2(0, -17), b + Vec2(7, -7),
                             b + Vec2(16, -14), b + Vec2(14, 0)},
                            GOLD, true);
    }
    const std::shared_ptr<Font> font = Art::title_font();
    centred(canvas, font.get(), w / 2, 32 + 0.35 * 26, title, 26, 7, {0.08, 0.02, 0.02},
            premium ? Color{1.0, 0.9, 0.6} : Color{0.92, 0.93, 1.0});
}
