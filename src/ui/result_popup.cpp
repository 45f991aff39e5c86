/*
 * Assembles result popups out of separately built blocks. create() stacks the banner, the caller's
 * blocks and the options in that order; the block builders each hand back a new control tree that
 * the caller owns until it is moved into a popup. Motion waits for the player: counters and the
 * lost flame hang a WhenShown node on their control, and NightTrack makes the same check in its
 * own update(). The tweens then write straight into labels, icons or the track's fill.
 */
#include "ui/result_popup.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/art.h"
#include "engine/core/easing.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/ui/center_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "ui/charm_icon.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"

namespace {

constexpr Color MEDAL_TEXT{1.0, 0.85, 0.45};
constexpr Color CHARM_TEXT{1.0, 0.5, 0.55};
constexpr Color SEGMENT{0.16, 0.13, 0.22};

// Runs its start once, the first frame its parent control is on screen with a size, then goes: the blocks animate
// when the player first sees them, not when they are built.
class WhenShown : public Node {
public:
    explicit WhenShown(std::function<void(Control&)> start) : Node("WhenShown"), _start(std::move(start)) {}
    void update(double dt) override {
        (void)dt;
        // Before layout has run the width is still 0, so the check is repeated each frame until
        // the control has a size and is on screen.
        auto* c = dynamic_cast<Control*>(parent());
        if (!c || !_start || c->size().x <= 0 || !UITheme::on_screen(*c))
            return;
        // The start is moved to a local, so it no longer depends on this node while it runs. A
        // moved-from std::function has no guaranteed state, hence the explicit null: free_later()
        // is deferred, and an update that still came in between would otherwise run the start
        // twice.
        auto start = std::move(_start);
        _start = nullptr;
        free_later();
        start(*c);
    }

private:
    std::function<void(Control&)> _start;
};

// The waiting node is a child of the control it watches, so the start needs no separate owner and
// receives the control as its argument.
void when_shown(Control& c, std::function<void(Control&)> start) {
    c.add<WhenShown>(std::move(start));
}

} // namespace

// ---- popup ----------------------------------------------------------------------------------------------------

std::unique_ptr<ModalPopup> ResultPopup::create(ResultBanner::Mood mood, std::string title, std::string subtitle,
                                                const Color& accent, int stars,
                                                std::vector<std::unique_ptr<Control>> blocks,
                                                std::vector<PopupOption> options) {
    // Title and text stay empty here because the banner, added first as content, shows both.
    std::unique_ptr<ModalPopup> popup = ModalPopup::create("", "", {}, false);
    popup->set_accent(accent);
    popup->add_content(ResultBanner::make(mood, std::move(title), std::move(subtitle), accent, stars));
    // Null blocks are skipped, so a builder that returns null for nothing to show, such as
    // medal_row, can be passed in without a test.
    for (std::unique_ptr<Control>& block : blocks)
        if (block)
            popup->add_content(std::move(block));
    for (PopupOption& o : options)
        popup->add_option(std::move(o));
    return popup;
}

// The result is never below 1. With a maximum of 100, a core at 100 earns 3, from 50 upwards 2,
// and at 49 just 1. Doubling the health instead of dividing by the maximum keeps a maximum of 0
// harmless; with 0 health that case counts as full.
int ResultPopup::night_stars(double core_hp, double core_max) {
    if (core_hp >= core_max)
        return 3;
    if (core_hp * 2 >= core_max)
        return 2;
    return 1;
}

// The number a counter shows partway. The cubic ease-out runs fast first: at progress 0.5 it is at
// 0.875, so 200 reads 175. Clamping makes progress 1 land on the value itself; the trip through
// double is exact up to 2^53.
int64_t ResultPopup::counted(int64_t value, double progress) {
    const double eased = ease(Trans::Cubic, Ease::Out, std::clamp(progress, 0.0, 1.0));
    return static_cast<int64_t>(std::llround(static_cast<double>(value) * eased));
}

// ---- medal line and tiles -------------------------------------------------------------------------------------

std::unique_ptr<HBoxContainer> ResultPopup::medal_row(int64_t medals, int64_t charms) {
    // Null instead of an empty row, which would still take up a place and a gap in the popup.
    if (medals <= 0 && charms <= 0)
        return nullptr;
    auto row = std::make_unique<HBoxContainer>();
    row->name = "MedalRow";
    row->alignment = BoxAlign::Center;
    row->set_separation(14);
    row->mouse_filter = MouseFilter::Ignore;
    // Captures row by reference, which holds because it is called in this function alone, before
    // row is returned.
    auto part = [&row](std::unique_ptr<Control> icon, std::string text, const Color& colour) {
        auto* p = row->add<HBoxContainer>();
        p->set_separation(8);
        p->mouse_filter = MouseFilter::Ignore;
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        p->add_child(std::move(icon));
        Label* l = UITheme::add_to(*p, UITheme::make_heading(std::move(text), 22, colour, HAlign::Left));
        l->size_flags_v = SIZE_SHRINK_CENTER;
    };
    // Each reward is tested by itself, so one that is zero or negative leaves no "+0" beside the
    // other.
    if (medals > 0)
        part(MedalIcon::make(32), Loc::tf("+%d %s", medals, Loc::t("Huân Chương")), MEDAL_TEXT);
    if (charms > 0)
        part(CharmIcon::make(30), Loc::tf("+%d %s", charms, Loc::t("Huyết Ngọc")), CHARM_TEXT);
    return row;
}

std::unique_ptr<HBoxContainer> ResultPopup::stat_tiles(const std::vector<StatTile>& tiles) {
    auto row = std::make_unique<HBoxContainer>();
    row->name = "StatTiles";
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    for (size_t i = 0; i < tiles.size(); i++) {
        const StatTile& t = tiles[i];
        auto* panel = row->add<PanelContainer>();
        panel->size_flags_h = SIZE_EXPAND_FILL;
        panel->mouse_filter = MouseFilter::Ignore;
        panel->set_style_override("panel",
                                  UITheme::box(UITheme::PANEL_LIGHT.darkened(0.25), t.color.darkened(0.55), 2, 14, 8));
        auto* col = panel->add<VBoxContainer>();
        col->set_separation(0);
        col->mouse_filter = MouseFilter::Ignore;
        auto* icon_box = col->add<CenterContainer>();
        icon_box->mouse_filter = MouseFilter::Ignore;
        icon_box->add_child(Icon::make(t.icon, 34));

        // Positive integers count up from 0. Anything else stands at its final text at once:
        // strings as given, other numbers rounded (12.6 shows 13), and remaining JSON types as an
        // empty value.
        const bool counts = t.value.is_number_integer() && t.value.get<int64_t>() > 0;
        std::string shown;
        if (counts)
            shown = "0";
        else if (t.value.is_string())
            shown = t.value.get<std::string>();
        else if (t.value.is_number())
            shown = std::to_string(static_cast<int64_t>(std::llround(t.value.get<double>())));
        Label* value = UITheme::add_to(*col, UITheme::make_heading(shown, 30, t.color, HAlign::Center));
        value->name = "Value";
        Label* label = UITheme::add_to(*col, UITheme::make_label(t.label, 16, UITheme::TEXT_DIM, HAlign::Center));
        label->autowrap = AutowrapMode::WordSmart;
        if (!counts)
            continue;
        const int64_t target = t.value.get<int64_t>();
        // The delay grows with the tile's place in the row, so the counters start from left to
        // right. Tiles that don't count still use up their step.
        const double wait = COUNT_WAIT + COUNT_STEP * static_cast<double>(i);
        // A handle rather than a pointer, because the label may be gone by the time a tween step
        // runs; the step then does nothing.
        Handle<Label> value_h(value);
        // Captures copies: the start runs long after this loop, when the reference to the tile may
        // no longer be valid.
        when_shown(*panel, [value_h, target, wait](Control& owner) {
            auto tw = Tween::create(&owner);
            tw->tween_interval(wait);
            tw->tween_method(
                [value_h, target](double p) {
                    if (Label* l = value_h.get())
                        l->text = std::to_string(ResultPopup::counted(target, p));
                },
                0.0, 1.0, COUNT_TIME);
        });
    }
    return row;
}

// ---- resources ------------------------------------------------------------------------------------------------

std::unique_ptr<Label> ResultPopup::section_title(std::string text) {
    std::unique_ptr<Label> l = UITheme::make_label(std::move(text), 15, UITheme::TEXT_DIM);
    l->set_font(Art::bold_font());
    l->uppercase = true;
    return l;
}

std::unique_ptr<VBoxContainer> ResultPopup::resource_block(std::string title, const Json& resources,
                                                           const std::string& sign) {
    auto col = std::make_unique<VBoxContainer>();
    col->name = "ResourceBlock";
    col->set_separation(6);
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*col, section_title(std::move(title)));
    auto* flow = col->add<FlowContainer>();
    flow->set_h_separation(8);
    flow->set_v_separation(6);
    flow->mouse_filter = MouseFilter::Ignore;
    // Goes by the game's key list, not by the JSON, so chips keep a fixed order and unknown keys
    // are ignored. The index also picks the colour, so RESOURCE_KEYS and RESOURCE_COLORS must stay
    // in the same order.
    for (size_t i = 0; i < GameState::RESOURCE_KEYS.size(); i++) {
        const std::string key(GameState::RESOURCE_KEYS[i]);
        const int64_t amount = json::get_int(resources, key, 0);
        // Losses are passed as positive amounts with their sign apart: 40 with "-" shows "-40",
        // whereas an amount of -40 gets no chip.
        if (amount <= 0)
            continue;
        // Just the exact text "+" gives the resource's own colour; any other sign uses the accent
        // tone.
        const Color colour = sign == "+" ? GameState::RESOURCE_COLORS[i] : UITheme::ACCENT.lightened(0.25);
        auto* chip = flow->add<PanelContainer>();
        chip->name = "Chip";
        chip->mouse_filter = MouseFilter::Ignore;
        StyleBox box = UITheme::box(UITheme::PANEL_LIGHT.darkened(0.2), colour.darkened(0.45), 2, 20, 6);
        box.set_margin(Side::Left, 10);
        box.set_margin(Side::Right, 14);
        chip->set_style_override("panel", box);
        auto* row = chip->add<HBoxContainer>();
        row->set_separation(6);
        row->mouse_filter = MouseFilter::Ignore;
        std::unique_ptr<Icon> icon = Icon::make(key, 26);
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        row->add_child(std::move(icon));
        Label* l =
            UITheme::add_to(*row, UITheme::make_heading(sign + std::to_string(amount), 22, colour, HAlign::Left));
        l->size_flags_v = SIZE_SHRINK_CENTER;
    }
    // Keeps the title from standing over nothing when no resource made a chip.
    if (flow->child_count() == 0)
        UITheme::add_to(*flow, UITheme::make_label(Loc::t("Không có"), 18, UITheme::TEXT_DIM));
    return col;
}

std::unique_ptr<HBoxContainer> ResultPopup::side_by_side(std::unique_ptr<Control> a, std::unique_ptr<Control> b) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(16);
    row->mouse_filter = MouseFilter::Ignore;
    // Goes over pointers to the two arguments since a unique_ptr cannot be copied into the list.
    // If one is null, the other expands over the whole row.
    for (std::unique_ptr<Control>* c : {&a, &b}) {
        if (!*c)
            continue;
        (*c)->size_flags_h = SIZE_EXPAND_FILL;
        row->add_child(std::move(*c));
    }
    return row;
}

// ---- hope and progress ----------------------------------------------------------------------------------------

std::unique_ptr<VBoxContainer> ResultPopup::hope_row(int hope, int max_hope, bool just_lost) {
    auto col = std::make_unique<VBoxContainer>();
    col->name = "HopeRow";
    col->set_separation(4);
    col->mouse_filter = MouseFilter::Ignore;
    auto* row = col->add<HBoxContainer>();
    row->alignment = BoxAlign::Center;
    row->set_separation(18);
    row->mouse_filter = MouseFilter::Ignore;
    for (int i = 0; i < std::max(max_hope, 0); i++) {
        Icon* flame = UITheme::add_to(*row, Icon::make("hope", 46));
        // Scaling works around the pivot, and the size is not known until layout, so the pivot is
        // centred again at every resize.
        flame->resized.connect(flame, [flame] { flame->center_pivot(); });
        if (i < hope)
            continue;
        // Flames below hope stay lit. With 1 left of 3 and a fresh loss, flame 1 goes out before
        // the player's eyes while flame 2 is dim from the start; without a fresh loss both are dim
        // at once.
        if (i != hope || !just_lost) {
            flame->tint = DIM_FLAME;
            continue;
        }
        when_shown(*flame, [](Control& f) {
            Control* c = &f;
            auto grow = Tween::create(c);
            // After 0.45 s the flame swells for 0.15 s and then shrinks. parallel() lets the
            // dimming begin with the shrinking, at 0.6 s, and it ends last, at 1.2 s.
            grow->tween_interval(0.45);
            grow->tween_property([c](Vec2 s) { c->scale = s; }, Vec2(1, 1), Vec2(1.35, 1.35), 0.15);
            grow->tween_property([c](Vec2 s) { c->scale = s; }, Vec2(1.35, 1.35), Vec2(0.9, 0.9), 0.35);
            grow->parallel().tween_property([c](Color t) { c->tint = t; }, Color{1, 1, 1, 1}, DIM_FLAME, 0.6);
        });
    }
    const Color colour = hope <= 1 ? UITheme::ACCENT.lightened(0.3) : UITheme::WARN;
    Label* l = UITheme::add_to(
        *col, UITheme::make_label(Loc::tf("Hy Vọng còn %d/%d", hope, max_hope), 20, colour, HAlign::Center));
    l->name = "HopeLabel";
    return col;
}

std::unique_ptr<VBoxContainer> ResultPopup::night_track(int done, int total, const Color& accent) {
    auto col = std::make_unique<VBoxContainer>();
    col->name = "NightTrackBlock";
    col->set_separation(6);
    col->mouse_filter = MouseFilter::Ignore;
    auto* header = col->add<HBoxContainer>();
    header->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*header, section_title(Loc::t("Tiến độ chiến dịch")));
    // An empty control that takes the spare width and so pushes the count to the right edge.
    auto* push = header->add<Control>();
    push->size_flags_h = SIZE_EXPAND_FILL;
    push->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*header,
                    UITheme::make_heading(Loc::tf("%d/%d đêm", done, total), 18, accent.lightened(0.2), HAlign::Right));
    auto* track = col->add<NightTrack>();
    track->done = done;
    track->total = total;
    track->accent = accent;
    track->custom_minimum_size = {CONTENT_W, 22};
    return col;
}

ResultPopup::NightTrack::NightTrack() {
    name = "NightTrack";
    mouse_filter = MouseFilter::Ignore;
}

// The latest night won is the one that animates: with done = 3, segments 0 and 1 are full, segment
// 2 follows fill and the rest are empty. With done = 0 no index matches and the track stays empty.
double ResultPopup::NightTrack::filled(int i) const {
    if (i < done - 1)
        return 1;
    if (i == done - 1)
        return fill;
    return 0;
}

// Splits the width left after the gaps, of which there is one fewer than segments. A total below 1
// is treated as 1 to avoid dividing by zero. The 4 units kept free above and below make a bar 14
// high in a track of 22.
Rect2 ResultPopup::NightTrack::segment(int i, Vec2 sz) const {
    const int n = std::max(total, 1);
    const double w = (sz.x - GAP * (n - 1)) / n;
    return {{i * (w + GAP), 4}, {w, sz.y - 8}};
}

void ResultPopup::NightTrack::update(double dt) {
    _time += dt;
    // _started makes this happen once; without it every frame on screen would start another tween
    // on fill.
    if (!_started && size().x > 0 && UITheme::on_screen(*this)) {
        _started = true;
        auto tw = Tween::create(this);
        tw->tween_interval(WAIT);
        tw->tween_property([this](double f) { fill = f; }, 0.0, 1.0, FILL)
            .with_trans(Trans::Cubic)
            .with_ease(Ease::Out);
    }
    // Redrawn every frame, also after the fill has ended, because the outline of the next night
    // keeps pulsing.
    redraw();
}

void ResultPopup::NightTrack::draw(Canvas& canvas) {
    const Vec2 sz = size();
    if (sz.x <= 0 || total <= 0)
        return;
    for (int i = 0; i < total; i++) {
        const Rect2 r = segment(i, sz);
        canvas.draw_rect(r, SEGMENT);
        const double f = filled(i);
        if (f > 0) {
            const Rect2 part{r.position, {r.size.x * f, r.size.y}};
            canvas.draw_rect(part, accent);
            // A lighter strip along the top of the filled part, never taller than the bar itself.
            canvas.draw_rect({part.position, {part.size.x, std::min(3.0, part.size.y)}}, accent.lightened(0.4));
        }
        // Marks the night to come: with done = 3 that is the fourth segment. A finished campaign
        // has none.
        if (i == done && done < total)
            canvas.draw_rect(r, accent.with_alpha(0.4 + 0.4 * std::sin(4 * _time)), false, 2, true);
        // The final night carries a dot from the start, which turns from the theme's accent to
        // white once every night is done. It comes last so that it lies over the fill and the
        // outline.
        if (i == total - 1)
            canvas.draw_circle(r.center(), 5, done < total ? UITheme::ACCENT : UITheme::WHITE, true, 1, true);
    }
}

// ---- texts ----------------------------------------------------------------------------------------------------

std::unique_ptr<PanelContainer> ResultPopup::quote(std::string text, const Color& accent, bool stripe) {
    auto panel = std::make_unique<PanelContainer>();
    panel->name = "Quote";
    panel->mouse_filter = MouseFilter::Ignore;
    StyleBox box = UITheme::box(UITheme::PANEL_LIGHT.darkened(0.3), accent.darkened(0.4), 0, 12, 14);
    // The left side alone gets a border, which makes the stripe.
    if (stripe)
        box.set_border(Side::Left, 5);
    panel->set_style_override("panel", box);
    Label* l = UITheme::add_to(*panel, UITheme::make_label(Loc::tf("“%s”", text), 21, UITheme::TEXT, HAlign::Center));
    l->autowrap = AutowrapMode::Word;
    // Wrapping text needs a width to break at; the 40 taken off leaves room for the panel's
    // margins.
    l->custom_minimum_size.x = CONTENT_W - 40;
    return panel;
}

std::unique_ptr<Label> ResultPopup::note(std::string text, const Color& colour, int size) {
    std::unique_ptr<Label> l = UITheme::make_note(std::move(text), size, colour);
    // As wide as the popup's content, so that long notes wrap there and not at some narrower
    // width.
    l->custom_minimum_size.x = CONTENT_W;
    return l;
}
