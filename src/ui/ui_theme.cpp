/*
 * Builds the look and feedback that screens share: one theme created on first use, and factories
 * that return labels, buttons, cards and cost rows ready to be added to a tree. Style boxes come
 * from one helper, so borders, corners and shadows match. The button factory also wires in the
 * press and refusal animations, and cards are built on top of a button, so they inherit both. Each
 * button's running tweens live in a small state object shared by its signal handlers. The last
 * helpers are for per-frame callers, which roll a counter or ask whether a widget is worth
 * animating now.
 */
#include "ui/ui_theme.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/art.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/platform/display.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "ui/icon.h"

namespace {

// Without an Sfx service this does nothing, so widgets work silently.
void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

std::shared_ptr<Theme> build_theme() {
    auto t = std::make_shared<Theme>();
    t->default_font = Art::body_font();
    t->default_font_size = UITheme::FONT_NORMAL;

    const Color light = UITheme::PANEL_LIGHT;
    t->set_style("Button", "normal", UITheme::box(light, UITheme::BORDER, 2, 12, 12, true));
    t->set_style("Button", "hover", UITheme::box(light.lightened(0.08), UITheme::TECH, 2, 12, 12, true));
    // Pressed and disabled name only the two colours, so width, corners, padding and shadow fall
    // to the defaults of box().
    t->set_style("Button", "pressed", UITheme::box(light.darkened(0.2), UITheme::ACCENT));
    t->set_style("Button", "disabled", UITheme::box({0.08, 0.07, 0.1}, {0.18, 0.15, 0.22}));
    // An empty box, together with a focus font colour equal to the normal one, means focus alone
    // does not change how a button looks.
    t->set_style("Button", "focus", StyleBox::empty());
    t->set_color("Button", "font_color", UITheme::TEXT);
    t->set_color("Button", "font_focus_color", UITheme::TEXT);
    t->set_color("Button", "font_hover_color", {1, 1, 1});
    t->set_color("Button", "font_pressed_color", {1, 1, 1});
    t->set_color("Button", "font_hover_pressed_color", {1, 1, 1});
    t->set_color("Button", "font_disabled_color", {0.4, 0.37, 0.45});

    StyleBox panel = UITheme::box(UITheme::PANEL, UITheme::BORDER, 2, 18, 24, true);
    // Replaces the smaller shadow box() has just set; its offset of 3 downwards is kept.
    panel.shadow_size = 18;
    panel.shadow_color = {0, 0, 0, 0.6};
    t->set_style("PanelContainer", "panel", panel);
    t->set_style("Panel", "panel", UITheme::box(UITheme::PANEL, UITheme::BORDER, 2, 0, 0));

    t->set_color("Label", "font_color", UITheme::TEXT);

    // One box serves all three grabber states, so the bar does not react to hovering or dragging.
    // With a border width of 0, box() adds no thicker bottom edge either.
    const StyleBox grabber = UITheme::box(UITheme::BORDER, UITheme::BORDER, 0, 4, 0);
    t->set_style("VScrollBar", "grabber", grabber);
    t->set_style("VScrollBar", "grabber_highlight", grabber);
    t->set_style("VScrollBar", "grabber_pressed", grabber);
    t->set_style("VScrollBar", "scroll", UITheme::box({0, 0, 0, 0.2}, {0, 0, 0, 0}, 0, 4, 0));
    return t;
}

// Every widget below root lets the pointer through, so a tap anywhere on a card is the card's own.
void let_taps_through(Node* root) {
    // The root keeps its own filter. Only children present at the time of the call are reached, so
    // this has to run after the tree is filled. Nodes that are not Controls are still walked
    // through, since Controls may sit below them.
    for (size_t i = 0; i < root->child_count(); i++) {
        Node* n = root->child(i);
        if (auto* c = dynamic_cast<Control*>(n))
            c->mouse_filter = MouseFilter::Ignore;
        let_taps_through(n);
    }
}

} // namespace

const std::shared_ptr<Theme>& UITheme::get_theme() {
    // Built once and never changed afterwards: every screen shares it.
    static const std::shared_ptr<Theme> theme = build_theme();
    return theme;
}

// The bottom border is 2 thicker than the others, which gives the box a raised edge: a width of 2
// becomes 4 at the bottom, while 0 stays 0 all round.
StyleBox UITheme::box(const Color& bg, const Color& border, double border_width, double radius, double padding,
                      bool shadow) {
    StyleBox s = StyleBox::flat(bg);
    s.border_color = border;
    s.set_border_all(border_width);
    if (border_width > 0)
        s.set_border(Side::Bottom, border_width + 2);
    if (shadow) {
        s.shadow_size = 6;
        s.shadow_offset = {0, 3};
        s.shadow_color = {0, 0, 0, 0.45};
    } else {
        s.shadow_size = 0;
    }
    s.set_radius_all(radius);
    s.set_margin_all(padding);
    s.anti_aliased = true;
    return s;
}

// ---- labels ---------------------------------------------------------------------------------------------------

std::unique_ptr<Label> UITheme::make_label(std::string text, int size, const Color& colour, HAlign align) {
    auto label = std::make_unique<Label>(std::move(text));
    label->set_font_size(size);
    label->set_font_color(colour);
    label->horizontal_alignment = align;
    // Lets a label lie on top of a button without taking the pointer from it.
    label->mouse_filter = MouseFilter::Ignore;
    return label;
}

std::unique_ptr<Label> UITheme::make_heading(std::string text, int size, const Color& colour, HAlign align) {
    auto label = make_label(std::move(text), size, colour, align);
    label->set_font(Art::bold_font());
    label->set_outline(4, {0, 0, 0, 0.7});
    return label;
}

std::unique_ptr<Label> UITheme::make_title(std::string text, int size, const Color& colour, HAlign align) {
    auto label = make_label(std::move(text), size, colour, align);
    label->set_font(Art::title_font());
    label->set_outline(title_outline(size), {0, 0, 0, 0.85});
    return label;
}

std::unique_ptr<Label> UITheme::make_note(std::string text, int size, const Color& colour) {
    auto label = make_label(std::move(text), size, colour);
    label->autowrap = AutowrapMode::WordSmart;
    return label;
}

// The outline grows with the text but never drops below 4: sizes up to 34 give 4, 35 gives 5 and
// 70 gives 10. The division is whole-number.
int UITheme::title_outline(int size) {
    return std::max(4, size / 7);
}

// ---- buttons --------------------------------------------------------------------------------------------------

std::unique_ptr<Button> UITheme::make_button(std::string text, double min_height, const Color& accent, bool content) {
    // Two different widgets come out of here. Without content the result is a FantasyButton whose
    // look follows from the accent; with content it is a plain Button, coloured by style
    // overrides, that the caller fills with children.
    if (!content) {
        std::unique_ptr<FantasyButton> b =
            FantasyButton::make(std::move(text), min_height, _kind_for(accent), false, FONT_NORMAL);
        // Fills its cell but asks for no width: in a row it takes space only when set to expand.
        b->size_flags_h = SIZE_FILL;
        b->custom_minimum_size.x = 0;
        b->set_tint_color(accent);
        _press_anim(*b, PRESS_SCALE);
        _disabled_feedback(*b);
        FantasyButton* raw = b.get();
        // Scaling works about the pivot, so it has to follow the size whenever layout changes it.
        b->resized.connect(raw, [raw] { raw->center_pivot(); });
        return b;
    }
    auto b = std::make_unique<Button>(std::move(text));
    b->custom_minimum_size = {0, min_height};
    b->focus_mode = FocusMode::None;
    // A fully transparent accent means no accent, and the theme's own styles stay. The disabled
    // style is not overridden in either case, so disabled buttons look alike whatever their
    // accent.
    if (accent.a > 0) {
        b->set_style_override("normal", box(accent.darkened(0.6), accent.darkened(0.1), 2, 12, 12, true));
        b->set_style_override("hover", box(accent.darkened(0.45), accent.lightened(0.2), 2, 12, 12, true));
        b->set_style_override("pressed", box(accent.darkened(0.75), accent));
    }
    b->pressed.connect(b.get(), [] { play("click"); });
    _press_anim(*b, CONTENT_PRESS_SCALE);
    _disabled_feedback(*b);
    return b;
}

std::unique_ptr<Button> UITheme::make_card(std::unique_ptr<Control> icon, std::string title,
                                           std::vector<std::unique_ptr<Control>> lines, const Color& accent,
                                           double min_height, const Color& title_colour) {
    std::unique_ptr<Button> card = make_button("", min_height, accent, true);
    // Besides cutting off overflow, this makes on_screen() test widgets inside the card against
    // the card's rectangle too.
    card->clip_contents = true;
    auto* row = card->add<HBoxContainer>();
    row->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The right and bottom offsets are negative because they are measured inwards from the far
    // edges: a 300 × 80 card leaves a row of 280 × 66.
    row->offset[0] = 10;
    row->offset[1] = 6;
    row->offset[2] = -10;
    row->offset[3] = -8;
    row->set_separation(10);
    // The icon is optional; without it the column takes the whole row.
    if (icon) {
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        row->add_child(std::move(icon));
    }
    auto* column = row->add<VBoxContainer>();
    column->size_flags_h = SIZE_EXPAND_FILL;
    column->alignment = BoxAlign::Center;
    column->set_separation(2);
    Label* heading = add_to(*column, make_heading(std::move(title), 19, title_colour, HAlign::Left));
    heading->autowrap = AutowrapMode::WordSmart;
    // Wrapping text can shrink to a very narrow column, so the heading keeps at least 120 units. A
    // larger minimum is left alone.
    heading->custom_minimum_size.x = std::max(heading->custom_minimum_size.x, 120.0);
    for (std::unique_ptr<Control>& line : lines) {
        // Null entries are skipped, so a caller can pass a line that does not apply as null.
        if (!line)
            continue;
        if (auto* l = dynamic_cast<Label*>(line.get()); l && l->autowrap != AutowrapMode::Off)
            l->custom_minimum_size.x = std::max(l->custom_minimum_size.x, 120.0);
        column->add_child(std::move(line));
    }
    // Has to come after the last child is added, or later ones would catch taps meant for the
    // card.
    let_taps_through(card.get());
    return card;
}

std::unique_ptr<HBoxContainer> UITheme::make_cost_row(const Json& cost, int size) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(4);
    row->mouse_filter = MouseFilter::Ignore;
    // Holdings are read once, while the row is built. The colours do not follow later changes, so
    // the row must be rebuilt when resources change.
    const GameState* run = GameState::get();
    bool any = false;
    // Walking the known keys rather than the cost fixes the display order and ignores keys in the
    // cost that are not resources.
    for (size_t i = 0; i < GameState::RESOURCE_KEYS.size(); i++) {
        const std::string_view key = GameState::RESOURCE_KEYS[i];
        const int64_t amount = json::get_int(cost, key, 0);
        if (amount <= 0)
            continue;
        any = true;
        // With no game state the player counts as holding nothing, so each price shows as
        // unaffordable. For a price of 50, holding 50 gives the resource's own colour and holding
        // 30 the lightened accent.
        const int64_t held = run ? run->get_res(key) : 0;
        const Color colour = held >= amount ? GameState::RESOURCE_COLORS[i] : ACCENT.lightened(0.25);
        add_to(*row, Icon::make(std::string(key), size + 2));
        add_to(*row, make_heading(std::to_string(amount), size, colour, HAlign::Left));
        // The spacer sets pairs apart: an icon and its number are 4 apart, but the next icon
        // follows after 4 + 4 + 4 = 12.
        auto* gap = row->add<Control>();
        gap->custom_minimum_size = {4, 0};
        gap->mouse_filter = MouseFilter::Ignore;
    }
    // Reached when no known resource has a positive amount, which includes an empty cost.
    if (!any)
        add_to(*row, make_heading(Loc::t("Miễn phí"), size, GOOD));
    for (size_t i = 0; i < row->child_count(); i++)
        if (auto* c = dynamic_cast<Control*>(row->child(i)))
            c->size_flags_v = SIZE_SHRINK_CENTER;
    return row;
}

// Compares with a small tolerance because the channels are fractional numbers. Alpha counts as
// well, so a faded copy of a colour is not the same colour.
bool UITheme::same_colour(const Color& a, const Color& b) {
    constexpr double EPS = 0.00001;
    return std::abs(a.r - b.r) <= EPS && std::abs(a.g - b.g) <= EPS && std::abs(a.b - b.b) <= EPS &&
           std::abs(a.a - b.a) <= EPS;
}

FantasyButton::Kind UITheme::_kind_for(const Color& accent) {
    // Tested first, so a transparent accent gets the normal look whatever its other channels hold.
    if (accent.a <= 0)
        return FantasyButton::Kind::NORMAL;
    if (same_colour(accent, ACCENT))
        return FantasyButton::Kind::PRIMARY;
    // GOOD's own palette is never picked here: a green accent wears the ember look.
    if (same_colour(accent, GOOD) || same_colour(accent, WARN))
        return FantasyButton::Kind::EMBER;
    return FantasyButton::Kind::TINT;
}

// ---- feedback -------------------------------------------------------------------------------------------------

void UITheme::_press_anim(Button& button, double p) {
    // Shared by both handlers and kept alive by them after this call returns. It lets a release
    // stop the tween its press began, so two tweens never write the scale at once.
    struct State {
        std::shared_ptr<Tween> scale;
        std::shared_ptr<Tween> flash;
    };
    auto state = std::make_shared<State>();
    Button* b = &button;
    // The connections die with the button, so the pointer in them never outlives it.
    button.button_down.connect(b, [b, state, p] {
        if (!b->is_inside_tree())
            return;
        if (state->scale)
            state->scale->kill();
        b->center_pivot();
        // Starts from the current scale, so a press that interrupts a release carries on without a
        // jump.
        state->scale = Tween::create(b);
        state->scale->tween_property([b](Vec2 s) { b->scale = s; }, b->scale, Vec2(p, p), 0.08)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
    });
    button.button_up.connect(b, [b, state] {
        if (state->scale)
            state->scale->kill();
        // The button may leave the tree while held. No tween is started then, so its size is
        // restored at once.
        if (!b->is_inside_tree()) {
            b->scale = {1, 1};
            return;
        }
        state->scale = Tween::create(b);
        state->scale->tween_property([b](Vec2 s) { b->scale = s; }, b->scale, Vec2(1, 1), 0.16)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
        // Checked after the scale tween starts: a button disabled while held still returns to full
        // size, but does not flash.
        if (b->disabled)
            return;
        if (state->flash)
            state->flash->kill();
        const Color bright{1.35, 1.3, 1.2, 1};
        // The flash takes over own_tint and ends at plain white, whatever tint was there before.
        b->own_tint = bright;
        state->flash = Tween::create(b);
        state->flash->tween_property([b](Color c) { b->own_tint = c; }, bright, Color{1, 1, 1, 1}, 0.22);
    });
}

void UITheme::_disabled_feedback(Button& button) {
    struct State {
        std::shared_ptr<Tween> shake;
        // Where the button stands when no shake moves it: a shake that interrupts another starts from here,
        // not from wherever the first one had taken it.
        double rest_x = 0;
    };
    auto state = std::make_shared<State>();
    Button* b = &button;
    button.gui_event.connect(b, [b, state](const InputEvent& e) {
        if (e.type != InputType::PointerDown || e.button != 1 || !b->disabled)
            return;
        play("denied");
        // Example with a resting x of 100: a second tap while the button is at 107 keeps 100 as
        // the rest position. Once the shake has finished, x is read afresh, so a move by layout in
        // between is respected.
        if (state->shake && state->shake->is_running())
            state->shake->kill();
        else
            state->rest_x = b->position.x;
        const double x = state->rest_x;
        auto set_x = [b](double v) { b->position.x = v; };
        b->position.x = x;
        state->shake = Tween::create(b);
        // The four legs run one after another, each starting where the last ended: from 100 to
        // 108, 94, 104 and back to 100 in 0.16 seconds.
        state->shake->tween_property(set_x, x, x + 8, 0.04);
        state->shake->tween_property(set_x, x + 8, x - 6, 0.04);
        state->shake->tween_property(set_x, x - 6, x + 4, 0.04);
        state->shake->tween_property(set_x, x + 4, x, 0.04);
    });
}

// ---- animation helpers ----------------------------------------------------------------------------------------

double UITheme::animate_counter(Label& label, double shown, int64_t target, double delta) {
    // Meant to be called every frame, with the returned value passed back as shown. The text is
    // not written once the rounded value equals the target, so a label must already show its
    // number when no roll is needed.
    const double goal = static_cast<double>(target);
    if (std::round(shown) == goal) {
        // A roll that ends here leaves the label at its normal size.
        label.scale = {1, 1};
        return goal;
    }
    // Closes a share of the gap each frame, but at least 1, so the end does not crawl. From 0 to
    // 100 with a delta of 0.016 the step is 16, then 13.44. The clamp below stops it from passing
    // the target.
    const double step = std::max(1.0, std::abs(goal - shown) * 10 * delta);
    const double next = shown < goal ? std::min(goal, shown + step) : std::max(goal, shown - step);
    label.text = std::to_string(static_cast<int64_t>(std::round(next)));
    // Enlarged about the number's own middle, not the box's: a left- or right-aligned number in a wide box grows
    // in place and never over the icon beside it.
    const Font* font = label.get_font();
    // Measured at the fitted font size, so a number shrunk to fit its box still gives its true
    // drawn width.
    const double drawn = font ? font->string_width(label.shown_text(), label.fitted_font_size(label.size().x)) : 0;
    double middle = label.size().x / 2;
    // For a number 40 wide in a box of 200, the pivot is at 20 when left-aligned, 180 when
    // right-aligned and 100 otherwise.
    if (label.horizontal_alignment == HAlign::Left)
        middle = std::min(middle, drawn / 2);
    else if (label.horizontal_alignment == HAlign::Right)
        middle = std::max(middle, label.size().x - drawn / 2);
    label.pivot_offset = {middle, label.size().y / 2};
    const double s = std::abs(goal - next) > 0.5 ? 1.12 : 1.0;
    label.scale = {s, s};
    return next;
}

bool UITheme::on_screen(const Control& widget) {
    if (!widget.is_inside_tree() || !widget.is_visible_in_tree())
        return false;
    const Gui* gui = widget.gui();
    // The margin of 60 used below keeps widgets just outside the view active: one that ends 50
    // above the edge still counts, one 70 away does not.
    const Rect2 view = gui ? gui->view_rect : Display::visible_rect();
    const Rect2 rect = widget.global_rect();
    if (!rect.intersects(view.grow(60)))
        return false;
    // Scrolled out of a scroll view (or out of any clipping parent) it shows nothing either.
    for (Node* n = widget.parent(); n; n = n->parent())
        if (auto* c = dynamic_cast<const Control*>(n); c && c->clip_contents && !rect.intersects(c->global_rect().grow(60)))
            return false;
    return true;
}

bool UITheme::anim_due(const Control& widget, int every) {
    const Tree* tree = widget.tree();
    if (!tree)
        return false;
    // Raising the interval to at least 1 avoids a division by zero.
    const uint64_t n = static_cast<uint64_t>(std::max(every, 1));
    // Adding the id spreads the work, so widgets sharing an interval do not all update on one
    // frame. With an interval of 3, id 2 is due on frame 10 and id 3 on frame 12. The costlier
    // visibility test comes last and runs only on due frames.
    return (tree->frame_count() + widget.id()) % n == 0 && on_screen(widget);
}
