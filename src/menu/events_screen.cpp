// EventsScreen, the frame and the shared statics: the five tabs with their dots, showing and rebuilding a tab,
// the shared celebration, the hand-over of a tab and an event, and the reward icons, coins, painted looks and
// countdown texts that every live-ops page uses.

#include "menu/events_screen.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/charm_icon.h"
#include "ui/fortune_wheel.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/item_preview.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/reward_popup.h"
#include "ui/skin_preview.h"
#include "ui/toast.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

// Used by coin_icon when LiveOps has no row for the event id. It equals the starting colour of
// CoinDot::col in the header.
constexpr Color COIN_DEFAULT{1.0, 0.8, 0.3};
// Height of the shade strip. _overlay_art starts its label 40 above the bottom edge, so 46 keeps
// the whole label strip on the shade; raise both together.
constexpr double FOOT_H = 46;

// Splits at the first colon only: "a:b:c" gives "a" here and "b:c" from after_colon. Text without
// a colon comes back whole.
std::string before_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? v : v.substr(0, at);
}

// The counterpart of before_colon. Without a colon it returns an empty string, so the two together
// never duplicate the text.
std::string after_colon(const std::string& v) {
    const size_t at = v.find(':');
    return at == std::string::npos ? "" : v.substr(at + 1);
}

// A painted picture shown whole at the centre of its square, keeping its aspect.
class FittedArt : public Control {
public:
    std::shared_ptr<Texture> image;
    void draw(Canvas& canvas) override {
        // Also guards the divisions below against an image with a zero side.
        if (!image || image->width() <= 0 || image->height() <= 0)
            return;
        const Vec2 s = size();
        // The smaller ratio wins so that neither side overflows. A 200x100 image in an 80x80
        // square gets k = min(0.4, 0.8) = 0.4, is drawn 80x32 and starts at y = 24.
        const double k = std::min(s.x / image->width(), s.y / image->height());
        const Vec2 d(image->width() * k, image->height() * k);
        canvas.draw_texture_rect(image, Rect2((s - d) * 0.5, d));
    }
};

// The dark foot under a label laid over a picture: transparent at its top, black at 0.9 at the bottom.
class FootShade : public Control {
public:
    void draw(Canvas& canvas) override {
        const Vec2 s = size();
        const Color clear{0, 0, 0, 0};
        const Color dark{0, 0, 0, 0.9};
        // Colours pair with corners by position: the first two corners are the top edge, the last
        // two the bottom. Reordering one list without the other turns the gradient.
        canvas.draw_polygon({{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}}, {clear, clear, dark, dark});
    }
};

// A frame of border colour over everything, without fill.
class Rim : public Control {
public:
    Color col;
    void draw(Canvas& canvas) override {
        StyleBox box = UITheme::box({0, 0, 0, 0}, col, 2, 10, 0);
        box.set_border_all(2);
        box.draw(canvas, Rect2(Vec2(), size()));
    }
};

// Sets the filter on this one control; its children keep their own, so a composite control has to
// silence its parts itself.
void ignore_mouse(Control& c) {
    c.mouse_filter = MouseFilter::Ignore;
}

} // namespace

// ---- the drawn coin -------------------------------------------------------------------------------------------

EventsScreen::CoinDot::CoinDot() {
    name = "CoinDot";
    mouse_filter = MouseFilter::Ignore;
}

void EventsScreen::CoinDot::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Vec2 c = s * 0.5;
    // 0.45 of the shorter side leaves a margin of a twentieth of that side around the disc. At
    // size 40 the radius is 18, and the discs below have radii 18, 14.76 and 9.
    const double r = 0.45 * std::min(s.x, s.y);
    if (r <= 0)
        return;
    // Painted from back to front. Each smaller disc covers the middle of the one before, which
    // leaves the darkened colour visible only as a rim.
    canvas.draw_circle(c, r, col.darkened(0.45), true, 1, true);
    canvas.draw_circle(c, 0.82 * r, col, true, 1, true);
    canvas.draw_circle(c, 0.5 * r, col.lightened(0.35), true, 1, true);
    canvas.draw_circle(c + Vec2(-0.3 * r, -0.3 * r), 0.18 * r, {1, 1, 1, 0.8}, true, 1, true);
}

std::unique_ptr<Control> EventsScreen::coin_icon(std::string_view event_id, double size) {
    if (std::shared_ptr<Texture> art = ItemPreview::art("coin_" + std::string(event_id))) {
        auto icon = std::make_unique<FittedArt>();
        icon->name = "CoinArt";
        icon->image = std::move(art);
        icon->custom_minimum_size = {size, size};
        ignore_mouse(*icon);
        return icon;
    }
    auto dot = std::make_unique<CoinDot>();
    const EventRow* row = LiveOps::event_row(event_id);
    // An unknown event id yields no row, so the pointer is tested before its colour is read.
    dot->col = row ? row->ecoin : COIN_DEFAULT;
    dot->custom_minimum_size = {size, size};
    return dot;
}

// ---- painted looks --------------------------------------------------------------------------------------------

std::string EventsScreen::_look_key(std::string_view item) {
    // The prefix keeps the two kinds of key apart. A "skin" with value "x" gives "skin_x"; a
    // "tskin" with value "a:tower_b" gives "tskin_a_b", and so does "a:b".
    const std::string type = LiveOps::item_type(item);
    const std::string value = LiveOps::item_value(item);
    if (type == "skin")
        return "skin_" + value;
    if (type != "tskin")
        return "";
    std::string tower = after_colon(value);
    // The 6 below is the length of "tower_"; change the two together.
    if (tower.starts_with("tower_"))
        tower = tower.substr(6);
    return "tskin_" + before_colon(value) + "_" + tower;
}

std::unique_ptr<Control> EventsScreen::fill_art(std::string_view item) {
    if (item.empty())
        return nullptr;
    const std::string key = _look_key(item);
    // Stops both for item kinds without a key and for a key that has no texture, so the caller
    // gets null instead of an empty card.
    if (key.empty() || !HeroPortrait::_ui_tex(key))
        return nullptr;
    const std::string type = LiveOps::item_type(item);
    const std::string value = LiveOps::item_value(item);
    auto card = std::make_unique<SkinPreview>();
    card->name = "FillArt";
    // A tower look's value is a pair and the preview wants only the part before the colon. A skin
    // set's value is already the skin, and its art_key stays at the default.
    card->skin = type == "tskin" ? before_colon(value) : value;
    if (type == "tskin")
        card->art_key = key;
    card->corner = 9;
    card->mouse_filter = MouseFilter::Ignore;
    return card;
}

void EventsScreen::_overlay_art(Control& host, std::unique_ptr<Control> art, std::unique_ptr<Control> label,
                                const Color& border) {
    // Children are added from back to front: art, foot, label, rim. The order matters, because the
    // shade must lie over the art but under the text, and the rim over all of them. Art and label
    // may each be null; foot and rim are added regardless.
    host.clip_contents = true;
    if (art) {
        art->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 2);
        ignore_mouse(*art);
        host.add_child(std::move(art));
    }
    auto* foot = host.add<FootShade>();
    foot->name = "Foot";
    foot->anchor[0] = 0;
    foot->anchor[2] = 1;
    // With both vertical anchors on the host's bottom edge, the negative top offset alone gives
    // the strip its height, whatever the height of the host.
    foot->anchor[1] = foot->anchor[3] = 1;
    foot->offset[1] = -FOOT_H;
    ignore_mouse(*foot);
    if (label) {
        label->anchor[0] = 0;
        label->anchor[2] = 1;
        label->anchor[1] = label->anchor[3] = 1;
        label->offset[0] = 3;
        label->offset[2] = -3;
        // The label fills the band from 40 to 4 above the bottom edge, so it is 36 high.
        label->offset[1] = -40;
        label->offset[3] = -4;
        ignore_mouse(*label);
        // Text and stacks are pushed to the bottom of that band in different ways. Any other
        // control keeps its own alignment.
        if (auto* text = dynamic_cast<Label*>(label.get())) {
            text->vertical_alignment = VAlign::Bottom;
            text->set_outline(4, {0, 0, 0, 0.9});
        } else if (auto* stack = dynamic_cast<BoxContainer*>(label.get())) {
            stack->alignment = BoxAlign::End;
        }
        host.add_child(std::move(label));
    }
    auto* rim = host.add<Rim>();
    rim->name = "Rim";
    rim->col = border;
    rim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ignore_mouse(*rim);
}

// ---- reward icons ---------------------------------------------------------------------------------------------

std::unique_ptr<Control> EventsScreen::_reward_icon(const Json& r, double size) {
    // The order of the tests is the priority: a record with both an item and medals shows the
    // item. The charm is the fallback, so a record with neither shows it too.
    const std::string item = json::get_string(r, "item", "");
    if (!item.empty()) {
        const LiveOpsItem* row = LiveOps::find_item(item);
        // An item id without a row leaves type and value empty, so it passes every branch below
        // and ends at the tower pictogram.
        const std::string type = row ? row->type : "";
        const std::string value = row ? row->value : "";
        if (type == "frame") {
            const Profile* profile = Profile::get();
            // The portrait needs a hero even before a profile exists, hence the fixed fallback.
            std::unique_ptr<HeroPortrait> p = HeroPortrait::make(profile ? profile->hero() : "storm", size);
            p->frame_override = value;
            return p;
        }
        if (type == "tskin")
            return TowerIcon::tskin_visual(before_colon(value), after_colon(value), size);
        if (type == "skin") {
            auto p = std::make_unique<SkinPreview>();
            p->skin = value;
            p->single = true;
            p->custom_minimum_size = {size, size};
            p->mouse_filter = MouseFilter::Ignore;
            return p;
        }
        if (row && ItemPreview::art(item))
            return ItemPreview::make(item, {size, size});
        return Icon::make("tower", size);
    }
    if (json::get_int(r, "medals", 0) > 0)
        return MedalIcon::make(size);
    return CharmIcon::make(size);
}

// ---- countdowns -----------------------------------------------------------------------------------------------

std::string EventsScreen::_hms(int64_t seconds) {
    // A deadline already passed gives a negative count, which is shown as 00:00:00.
    const int64_t n = std::max<int64_t>(0, seconds);
    return fmt("%02d:%02d:%02d", n / 3600, (n % 3600) / 60, n % 60);
}

std::string EventsScreen::_dhm(int64_t seconds) {
    const int64_t n = std::max<int64_t>(0, seconds);
    const int64_t d = n / 86400;
    // Minutes and seconds are dropped from one day on. 180000 seconds give 2 days and 7200 / 3600
    // = 02 hours, while 86399 still reads 23:59:59.
    if (d > 0)
        return Loc::tf("%d ngày %02d giờ", d, (n % 86400) / 3600);
    return _hms(n);
}

// ---- the frame ------------------------------------------------------------------------------------------------

EventsScreen::EventsScreen() {
    name = "EventsScreen";
}

std::string EventsScreen::_title() const {
    return Loc::t("Sự Kiện");
}

int EventsScreen::tab_of(std::string_view event_id) {
    // The kinds here are the same numbers that _build passes to events_claimable for the red dots
    // of these tabs.
    switch (LiveOps::event_kind(event_id)) {
    case 2:
        return TAB_WEEKEND;
    case 3:
        return TAB_FESTIVAL;
    default:
        return TAB_WEEKLY;
    }
}

// Null when the wheel is gone, for example after its page was rebuilt; callers have to check.
FortuneWheel* EventsScreen::wheel_view() const {
    return _wheel_view.get();
}

HBoxContainer* EventsScreen::tab_row() const {
    return _tabs.get();
}

// The chosen tab lives in GameState, not in the screen, so it outlasts this object. It is clamped
// on reading because the stored number may lie outside the tabs.
int EventsScreen::tab() const {
    const GameState* gs = GameState::get();
    return gs ? std::clamp(gs->menu.events_tab, 0, TAB_COUNT - 1) : 0;
}

void EventsScreen::_build() {
    GameState* gs = GameState::get();
    // A screen that sent the player here to an event (the tower looks' "go to the event") opens on its tab.
    const Transition* t = Transition::get();
    // The handover is read only if the transition was heading for this screen. Both fields must be
    // set before tab() is read and the pages are built further down.
    if (gs && t && t->target() == GameState::SCENE_EVENTS) {
        const std::string event = json::get_string(t->handover(), "focus_event", "");
        if (!event.empty()) {
            gs->menu.focus_event = event;
            gs->menu.events_tab = tab_of(event);
        }
    }

    std::unique_ptr<HBoxContainer> tabs = make_tabs(
        {Loc::t("Điểm Danh"), Loc::t("Vòng Quay"), Loc::t("Hằng Tuần"), Loc::t("Cuối Tuần"), Loc::t("Lễ Hội")},
        [this](int i) { _show(i); });
    tabs->name = "EventTabs";
    // The handle has to be taken before the next line moves the row's ownership into the header.
    _tabs = tabs.get();
    HBoxContainer* row = UITheme::add_to(*header, std::move(tabs));
    // Indexed by tab, so the entries must stay in the order of the TAB_ constants, as must the
    // titles above and the page builders below.
    const std::function<bool()> dots[TAB_COUNT] = {
        [] { return LiveOps::can_checkin(); }, [] { return LiveOps::can_spin_free(); },
        [] { return LiveOps::events_claimable(1); }, [] { return LiveOps::events_claimable(2); },
        [] { return LiveOps::events_claimable(3); }};
    for (size_t k = 0; k < row->child_count() && k < TAB_COUNT; k++)
        if (auto* tab_button = dynamic_cast<Control*>(row->child(k))) {
            tab_button->name = "Tab" + std::to_string(k);
            RedDot::watch(tab_button, dots[k], this);
        }

    // The current tab is opened before the list of all five builders is handed over for
    // prebuilding.
    _show(tab());
    prebuild_pages({[this] { _checkin(); }, [this] { _wheel(); }, [this] { _weekly_page(); },
                    [this] { _weekend_page(); }, [this] { _festival_page(); }});
}

void EventsScreen::_show(int i) {
    // Clamped before it is stored, styled or captured, so the rest of the method sees only 0 to 4.
    i = std::clamp(i, 0, TAB_COUNT - 1);
    if (GameState* gs = GameState::get())
        gs->menu.events_tab = i;
    if (HBoxContainer* row = _tabs.get())
        for (size_t k = 0; k < row->child_count(); k++)
            if (auto* b = dynamic_cast<Button*>(row->child(k)))
                style_tab(*b, static_cast<int>(k) == i);
    _refresh_charms();
    // The builder captures the clamped i by value, so it stays valid after this method returns.
    open_page(i, [this, i] {
        switch (i) {
        case TAB_CHECKIN:
            _checkin();
            break;
        case TAB_WHEEL:
            _wheel();
            break;
        case TAB_WEEKLY:
            _weekly_page();
            break;
        case TAB_WEEKEND:
            _weekend_page();
            break;
        // Reached only by TAB_FESTIVAL, as i is clamped; a new tab needs its own case or it would
        // show the festival page.
        default:
            _festival_page();
            break;
        }
    });
}

// Without a sound service the call does nothing, so callers need no check; _toast treats a missing
// Toast the same way.
void EventsScreen::_play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

void EventsScreen::_toast(const std::string& title, const std::string& sub) {
    if (Toast* t = Toast::get())
        t->show_message(title, sub);
}

void EventsScreen::_style_all(Button& button, const StyleBox& box) {
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        button.set_style_override(look, box);
}

void EventsScreen::_refresh_charms() {
    _refresh_medals();
}

// Call it after the operation that granted the rewards, since the popup is made from the receipt
// taken here. Achievements are checked before the save so that whatever the check changes in the
// profile is written with it.
void EventsScreen::_celebrate() {
    _play("research");
    open_popup(RewardPopup::make(LiveOps::take_receipt()));
    if (Profile* profile = Profile::get()) {
        profile->check_achievements();
        profile->save();
    }
}

void EventsScreen::update(double dt) {
    MenuScreen::update(dt);
    // A rebuild of the pages while the wheel turned took the wheel away: the spin is over all the same.
    if (_spinning && !_wheel_view.get())
        _spin_over(false);
    // The preselected event's card, scrolled to once its page has been laid out.
    if (Control* card = _focus_card.get(); card && _scroll && card->size().y > 0 && card->is_visible_in_tree()) {
        // Cleared first so that the scroll happens once; otherwise every frame would pull the
        // player back to the card.
        _focus_card = Handle<Control>();
        if (content) {
            // Both positions move together with the scrolling, so their difference is the card's
            // place inside the content. A card at 340 with the content at 100 gives 240 and
            // scrolls to 230, leaving 10 above it; near the top the result is held at 0.
            const double top = card->global_rect().position.y - content->global_rect().position.y;
            _scroll->set_scroll_vertical(static_cast<int>(std::max(0.0, top - 10)));
        }
    }
}
