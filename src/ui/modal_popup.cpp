/*
 * Builds a popup as one control tree, a dim and a centred panel holding a column, and runs it from
 * entering the screen to being freed. The add methods fill the column through _insert, which keeps
 * the footer last. On entering, dim and panel turn transparent; update starts the opening tween
 * once a later frame has come and no transition hides the screen. Buttons and taps lead to close,
 * while on_exit covers a popup freed from outside. Both set _closing before they emit closed,
 * which keeps that signal to one emission.
 */
#include "ui/modal_popup.h"

#include "art/art.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/fantasy_button.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TITLE_COLOUR{1.0, 0.82, 0.55};
constexpr Color DIM_COLOUR{0, 0, 0, 0.6};

// The panel: the frame, then the ornaments over it and under the contents.
class PopupPanel : public PanelContainer {
public:
    // Set by make_bare; the frame itself goes separately, through the panel's style override.
    bool bare = false;
    void draw(Canvas& canvas) override {
        PanelContainer::draw(canvas);
        if (!bare)
            ModalPopup::draw_ornaments(canvas, size());
    }
};

// Corners run top, right, bottom, left. hx and hy are half extents, so 10 and 6 give a shape 20
// wide and 12 high.
std::vector<Vec2> diamond(Vec2 c, double hx, double hy) {
    return {c + Vec2(0, -hy), c + Vec2(hx, 0), c + Vec2(0, hy), c + Vec2(-hx, 0)};
}

// Starts at the node itself, so it is true for a popup queued for freeing directly as well as for
// one whose layer or page is queued. Leaving the tree with nothing queued gives false.
bool freed_with_ancestor(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (n->is_queued_for_free())
            return true;
    return false;
}

} // namespace

ModalPopup::ModalPopup() {
    name = "ModalPopup";
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    mouse_filter = MouseFilter::Stop;
    set_theme(UITheme::get_theme());

    auto* dim = add<ColorRect>(DIM_COLOUR);
    dim->name = "Dim";
    dim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The dim and the centring container let the pointer through, so a tap beside the panel ends
    // in the popup's own gui_input.
    dim->mouse_filter = MouseFilter::Ignore;
    _dim = dim;

    auto* centre = add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    centre->mouse_filter = MouseFilter::Ignore;

    auto* panel = centre->add<PopupPanel>();
    panel->name = "Panel";
    panel->custom_minimum_size = {MIN_WIDTH, 0};
    // Keeps taps on the panel from counting as taps beside it; tap_anywhere_to_close lifts this.
    panel->mouse_filter = MouseFilter::Stop;
    panel->set_style_override("panel", frame_style(FantasyButton::BRONZE));
    _panel = panel;

    auto* column = panel->add<VBoxContainer>();
    column->name = "Column";
    column->set_separation(14);
    _column = column;
}

std::unique_ptr<ModalPopup> ModalPopup::create(std::string title, std::string body, std::vector<PopupOption> options,
                                               bool can_dismiss) {
    auto popup = std::make_unique<ModalPopup>();
    popup->dismissable = can_dismiss;
    VBoxContainer* column = popup->column();
    if (!title.empty()) {
        Label* t = UITheme::add_to(
            *column, UITheme::make_heading(std::move(title), UITheme::FONT_LARGE + 2, TITLE_COLOUR, HAlign::Center));
        t->autowrap = AutowrapMode::WordSmart;
        popup->_title = t;
    }
    if (!body.empty()) {
        Label* b = UITheme::add_to(*column, UITheme::make_label(std::move(body), 26, UITheme::TEXT));
        b->autowrap = AutowrapMode::WordSmart;
        b->custom_minimum_size.x = 590;
    }
    if (can_dismiss) {
        Button* close = UITheme::add_to(*column, UITheme::make_button(Loc::t("Đóng"), CLOSE_HEIGHT));
        close->name = "Close";
        ModalPopup* raw = popup.get();
        close->pressed.connect(raw, [raw] { raw->close(); });
        popup->_close = close;
    }
    // The close button is already in the column, so _insert lifts each option above it. With
    // title, body and "Đóng" at 0 to 2, the first option lands at 2, the second at 3, and "Đóng"
    // ends at 4.
    for (PopupOption& o : options)
        popup->add_option(std::move(o));
    return popup;
}

// ---- parts ----------------------------------------------------------------------------------------------------

Control* ModalPopup::dim() const {
    return _dim.get();
}

PanelContainer* ModalPopup::panel() const {
    return _panel.get();
}

VBoxContainer* ModalPopup::column() const {
    return _column.get();
}

Button* ModalPopup::close_button() const {
    return _close.get();
}

Label* ModalPopup::title_label() const {
    return _title.get();
}

void ModalPopup::_insert(std::unique_ptr<Control> widget) {
    VBoxContainer* col = column();
    if (!col || !widget)
        return;
    Control* raw = widget.get();
    col->add_child(std::move(widget));
    // Whatever is added after creation goes above "Đóng" (or the tap hint), which stays last.
    Control* footer = _close.get() ? static_cast<Control*>(_close.get()) : static_cast<Control*>(_hint.get());
    // The footer's index means something only while it sits in this column. Without a footer the
    // widget stays where add_child put it, at the end.
    if (footer && footer->parent() == col)
        col->move_child(raw, footer->index_in_parent());
}

// ---- building -------------------------------------------------------------------------------------------------

Button* ModalPopup::add_option(PopupOption option) {
    std::unique_ptr<Button> b = UITheme::make_button(option.text, OPTION_HEIGHT, option.accent);
    b->disabled = !option.enabled;
    Button* raw = b.get();
    Handle<ModalPopup> self(this);
    // The option moves into the handler here, so its text, accent and enabled flag have to be read
    // before this line.
    raw->pressed.connect(raw, [self, option = std::move(option)] {
        if (ModalPopup* p = self.get())
            p->_option_pressed(option);
    });
    _insert(std::move(b));
    return raw;
}

void ModalPopup::_option_pressed(const PopupOption& option) {
    // close emits closed at once, so the host's clean-up has already run when the callback starts.
    // With keep_open set, the callback runs on a popup that is still open.
    if (!option.keep_open)
        close();
    // The popup still exists until the end of the frame, so the callback may read its widgets.
    if (option.callback)
        option.callback();
}

HBoxContainer* ModalPopup::add_option_row(PopupOption left, PopupOption right) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(14);
    Handle<ModalPopup> self(this);
    for (PopupOption* o : {&left, &right}) {
        Button* b = UITheme::add_to(*row, UITheme::make_button(o->text, OPTION_HEIGHT, o->accent));
        b->size_flags_h = SIZE_EXPAND_FILL;
        // These buttons bypass _option_pressed, so enabled and keep_open have no effect in a row.
        // The callback is copied because left and right end with this call, and it runs even if
        // the popup is gone.
        b->pressed.connect(b, [self, callback = o->callback] {
            if (ModalPopup* p = self.get())
                p->close();
            if (callback)
                callback();
        });
    }
    HBoxContainer* raw = row.get();
    _insert(std::move(row));
    return raw;
}

Control* ModalPopup::add_content(std::unique_ptr<Control> widget) {
    Control* raw = widget.get();
    _insert(std::move(widget));
    return raw;
}

void ModalPopup::set_header_icon(std::unique_ptr<Control> widget) {
    Label* title = _title.get();
    VBoxContainer* col = column();
    // Only a popup with a title has a header to put the icon in.
    if (!title || !col || title->parent() != col || !widget)
        return;
    auto* row = col->add<HBoxContainer>();
    row->alignment = BoxAlign::Center;
    row->set_separation(12);
    // The row takes the title's place while the title is still in the column, since its index is
    // needed for that. With title and body at 0 and 1, the row goes to 0, the title slips to 1 and
    // then leaves, and the body is back at 1.
    col->move_child(row, title->index_in_parent());
    row->add_child(std::move(widget));
    std::unique_ptr<Node> moved = col->remove_child(title);
    row->add_child(std::move(moved));
    title->autowrap = AutowrapMode::Off;
    title->horizontal_alignment = HAlign::Left;
    title->size_flags_v = SIZE_SHRINK_CENTER;
}

void ModalPopup::set_accent(const Color& colour) {
    PanelContainer* p = panel();
    if (!p)
        return;
    // Starts from plain bronze each time, so repeated calls replace the accent instead of mixing.
    // make_bare writes the same override, so the later of the two calls decides the frame.
    StyleBox frame = frame_style(FantasyButton::BRONZE.lerp(colour, 0.35));
    frame.shadow_size = 30;
    frame.shadow_color = colour.darkened(0.4).with_alpha(0.5);
    p->set_style_override("panel", frame);
}

void ModalPopup::make_bare() {
    _bare = true;
    if (auto* p = dynamic_cast<PopupPanel*>(panel())) {
        p->bare = true;
        p->set_style_override("panel", StyleBox::empty());
        p->custom_minimum_size.x = 0;
    }
    // Only hidden: it still marks the end of the column for _insert, and dismissable is left as it
    // was, so a tap beside the panel can still close the popup.
    if (Button* c = _close.get())
        c->visible = false;
}

void ModalPopup::tap_anywhere_to_close() {
    dismissable = true;
    if (Button* c = _close.get()) {
        c->visible = false;
        c->free_later();
        // The button lives on until the end of the frame, so the handle is cleared now; otherwise
        // _insert would keep using it as the footer instead of the hint.
        _close.reset();
    }
    // Taps on the panel now pass through to gui_input like those beside it.
    if (PanelContainer* p = panel())
        p->mouse_filter = MouseFilter::Ignore;
    // A repeated call adds no second hint.
    if (_hint.get() || !column())
        return;
    Label* hint = UITheme::add_to(
        *column(), UITheme::make_label(Loc::t("Chạm vào bất kỳ đâu để đóng"), 16, UITheme::TEXT_DIM, HAlign::Center));
    _hint = hint;
    auto pulse = Tween::create(hint);
    pulse->set_loops(0);
    auto alpha = [hint](double a) { hint->tint.a = a; };
    // The two steps end at the alpha they began with, so the loop repeats without a jump.
    pulse->tween_property(alpha, 1.0, 0.4, 0.8);
    pulse->tween_property(alpha, 0.4, 1.0, 0.8);
}

// ---- closing --------------------------------------------------------------------------------------------------

void ModalPopup::close() {
    if (_closing || is_queued_for_free())
        return;
    // Set before the signal, so a listener that calls close again returns at once and on_exit
    // stays silent later.
    _closing = true;
    Handle<ModalPopup> self(this);
    closed.emit();
    // A listener may have destroyed the popup during the emit, hence the check through the handle.
    if (ModalPopup* p = self.get())
        p->free_later();
}

void ModalPopup::on_exit() {
    // A host that clears its popup layer by freeing it still gets its clean-up run (un-pause, highlights, the
    // next popup of a chain). A scene change frees nothing on purpose and sends nothing.
    if (!_closing && freed_with_ancestor(this)) {
        _closing = true;
        closed.emit();
    }
}

void ModalPopup::gui_input(InputEvent& event) {
    // Presses and releases that reach the popup itself fell beside the panel (or anywhere, once any tap closes).
    if ((event.type != InputType::PointerDown && event.type != InputType::PointerUp) || event.button != 1)
        return;
    // Both halves of a tap are consumed even when the popup cannot be dismissed, so neither is
    // left for the screen beneath. Closing waits for the release, while the popup is still there
    // to take it.
    event.handled = true;
    if (event.type == InputType::PointerUp && dismissable)
        close();
}

// ---- opening --------------------------------------------------------------------------------------------------

void ModalPopup::on_enter() {
    if (Sfx* sfx = Sfx::get())
        sfx->play("popup");
    // Both stay invisible until update starts the tween, so the panel is not seen at full scale
    // before it grows in.
    if (Control* d = dim())
        d->tint.a = 0;
    if (PanelContainer* p = panel())
        p->tint.a = 0;
    _opening = true;
    _entered_frame = tree() ? tree()->frame_count() : 0;
}

void ModalPopup::update(double dt) {
    (void)dt;
    // Wait for one layout so that the panel has its final size, then grow it in about its centre.
    if (!_opening || !tree() || tree()->frame_count() <= _entered_frame)
        return;
    // A popup that opens with its screen grows once the player can see it.
    if (const Transition* t = Transition::get(); t && t->hides_screen())
        return;
    // Cleared before the tween starts, so it starts once per entry. A popup entering in frame 10
    // gets here in frame 11 at the earliest, or later while a transition hides the screen.
    _opening = false;
    PanelContainer* p = panel();
    if (!p)
        return;
    // The pivot comes from the current size, which is why this waits for the layout; taken
    // earlier, the panel would grow about the wrong point.
    p->center_pivot();
    p->scale = {0.86, 0.86};
    Handle<Control> dim_h(dim());
    Handle<PanelContainer> panel_h(p);
    auto tw = Tween::create(this);
    tw->set_parallel(true);
    // The dim's own colour holds its 0.6 alpha: its tint takes it from nothing to that.
    tw->tween_property(
        [dim_h](double a) {
            if (Control* d = dim_h.get())
                d->tint.a = a;
        },
        0.0, 1.0, 0.18);
    tw->tween_property(
        [panel_h](double a) {
            if (PanelContainer* q = panel_h.get())
                q->tint.a = a;
        },
        0.0, 1.0, 0.16);
    // Back with Ease::Out carries the scale slightly past 1 before it settles. Running in
    // parallel, the fades of 0.16 and 0.18 are over before this 0.22 growth ends.
    tw->tween_property(
          [panel_h](Vec2 s) {
              if (PanelContainer* q = panel_h.get())
                  q->scale = s;
          },
          Vec2(0.86, 0.86), Vec2(1, 1), 0.22)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
}

// ---- drawing --------------------------------------------------------------------------------------------------

StyleBox ModalPopup::frame_style(const Color& border) {
    StyleBox s = StyleBox::flat({0.07, 0.05, 0.055, 0.98});
    s.border_color = border;
    s.set_border_all(3);
    s.set_radius_all(6);
    s.corner_detail = 2;
    // Clears the ornaments: the inner rule lies 9 in from the edge and the corner diamonds reach 8
    // further, to 17, short of 26.
    s.set_margin_all(26);
    s.shadow_size = 24;
    s.shadow_offset = {0, 0};
    s.shadow_color = {0, 0, 0, 0.7};
    s.anti_aliased = true;
    return s;
}

void ModalPopup::draw_ornaments(Canvas& canvas, Vec2 size) {
    const double W = size.x, H = size.y;
    // A panel of 640 by 300 gives an inner rule of 622 by 282. At 18 or less in either direction
    // nothing is left to draw.
    const Rect2 inner{9, 9, W - 18, H - 18};
    if (inner.size.x <= 0 || inner.size.y <= 0)
        return;
    const Color bronze = FantasyButton::BRONZE;
    canvas.draw_rect(inner, {0, 0, 0, 0.5}, false, 2, true);
    canvas.draw_rect(inner.grow(-1.5), bronze.with_alpha(0.22), false, 1, true);
    // Centred, as 0.15 is left on each side of 0.7. It starts 40 above the panel and reaches 50
    // into it; at width 640 it spans 96 to 544.
    canvas.draw_texture_rect(Art::glow_texture(), {0.15 * W, -40, 0.7 * W, 90}, {0.9, 0.35, 0.15, 0.12});
    const Vec2 corners[] = {
        inner.position, {inner.end().x, inner.position.y}, inner.end(), {inner.position.x, inner.end().y}};
    for (Vec2 c : corners) {
        canvas.draw_polygon(diamond(c, 8, 8), bronze, true);
        canvas.draw_polygon(diamond(c, 3.5, 3.5), Color{0.6, 0.08, 0.1}, true);
    }
    // Middle ornaments for the top and bottom rules, drawn later so that they cover the rule.
    for (double y : {inner.position.y, inner.end().y}) {
        const Vec2 m{W / 2, y};
        canvas.draw_line(m - Vec2(60, 0), m + Vec2(60, 0), bronze, 2, true);
        canvas.draw_polygon(diamond(m, 10, 6), bronze, true);
    }
}
