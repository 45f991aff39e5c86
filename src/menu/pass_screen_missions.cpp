// PassScreen, the missions page and the purchases: the daily and weekly pass quests with their claims, the
// premium pass popup and the tier purchase by the slider, all paid in medals through LiveOps.

#include <algorithm>

#include "art/art.h"
#include "engine/core/format.h"
#include "engine/ui/center_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu/pass_screen.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/bar.h"
#include "ui/fantasy_button.h"
#include "ui/live_banner.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

// Builds the missions page and the two purchase popups from the current LiveOps state, and sends
// every claim or purchase back to LiveOps. The widgets are snapshots: they hold copies of quest
// records and numbers read while building. A successful action therefore ends by calling _show,
// with 1 after a claim and 0 after a purchase. LiveOps has the last word on each action, and a
// refusal leaves the page or popup as it is. Popup callbacks reach their widgets through handles,
// which they check before use.
constexpr Color SHORT{1.0, 0.55, 0.45};
constexpr Color REWARD_LINE{1.0, 0.85, 0.5};
constexpr Color PRICE{1.0, 0.86, 0.45};

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Without a Toast instance the message is dropped; the purchase it reports has already gone
// through by then.
void toast(const std::string& title, const std::string& sub) {
    if (Toast* t = Toast::get())
        t->show_message(title, sub);
}

// Counts as 0 without a profile, in which case the shortfall texts show the full price.
int64_t medals() {
    const Profile* p = Profile::get();
    return p ? p->medals() : 0;
}

// The quest of that id in the current list, or an empty record.
Json current_quest(const std::string& id, bool weekly) {
    // Returns a copy, so the caller's record does not change when the quest does.
    for (const Json& q : weekly ? LiveOps::weekly_quests() : LiveOps::daily_quests())
        if (json::get_string(q, "id", "") == id)
            return q;
    return Json();
}

// The price, then the medal icon, centred in a row.
std::unique_ptr<HBoxContainer> price_row(int64_t cost, const Color& colour, Label** label = nullptr) {
    auto row = std::make_unique<HBoxContainer>();
    row->alignment = BoxAlign::Center;
    row->set_separation(6);
    row->mouse_filter = MouseFilter::Ignore;
    Label* n = UITheme::add_to(*row, UITheme::make_heading(std::to_string(cost), 30, colour, HAlign::Left));
    n->name = "Price";
    n->set_font(Art::bold_font());
    n->size_flags_v = SIZE_SHRINK_CENTER;
    std::unique_ptr<MedalIcon> icon = MedalIcon::make(34);
    icon->size_flags_v = SIZE_SHRINK_CENTER;
    row->add_child(std::move(icon));
    if (label)
        *label = n;
    return row;
}

} // namespace

// ---- the missions page ----------------------------------------------------------------------------------------

std::unique_ptr<HBoxContainer> PassScreen::_section(std::string title, std::string right) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(10);
    Label* t = UITheme::add_to(*row, UITheme::make_title(std::move(title), 30, {1.0, 0.85, 0.55}, HAlign::Left));
    // The title takes all the spare width, which pushes the refresh text to the right edge.
    t->size_flags_h = SIZE_EXPAND_FILL;
    Label* r = UITheme::add_to(
        *row, UITheme::make_label(std::move(right), UITheme::FONT_SMALL - 4, UITheme::TEXT_DIM, HAlign::Right));
    r->name = "Refresh";
    r->size_flags_v = SIZE_SHRINK_CENTER;
    return row;
}

void PassScreen::_missions() {
    content->add_child(LiveBanner::make("quests", Loc::t("Nhiệm Vụ Hành Trình"), "", DAILY));

    // Quests that are done but unclaimed, daily ones first, each paired with its weekly flag
    // because claim_quest needs to be told which set a record belongs to. Two daily and one weekly
    // quest put a 3 on the button.
    std::vector<std::pair<Json, bool>> ready;
    for (bool weekly : {false, true})
        for (const Json& q : weekly ? LiveOps::weekly_quests() : LiveOps::daily_quests())
            if (LiveOps::quest_done(q) && !json::get_bool(q, "claimed", false))
                ready.emplace_back(q, weekly);
    const bool any = !ready.empty();
    auto all = FantasyButton::make(any ? Loc::tf("Nhận tất cả (%d)", static_cast<int64_t>(ready.size()))
                                       : Loc::t("Nhận tất cả"),
                                   72, any ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL, true, 28);
    all->name = "ClaimQuests";
    all->disabled = !any;
    UITheme::_disabled_feedback(*all);
    // The watch and the press handler use the button through all, so both have to come before the
    // move into content.
    if (any)
        RedDot::watch(
            all.get(), [] { return LiveOps::missions_badge(); }, this);
    // The list is captured by value, since ready is local and the button can be pressed long after
    // this method has returned.
    all->pressed.connect(this, [this, ready] { _claim_quests(ready); });
    content->add_child(std::move(all));

    content->add_child(
        _section(Loc::t("Hằng ngày"),
                 Loc::tf("Làm mới sau %s", EventsScreen::_hms(LiveOps::seconds_until_day(LiveOps::day() + 1)))));
    for (const Json& q : LiveOps::daily_quests())
        content->add_child(_quest_row(q, false));
    // Weeks run Monday to Sunday: the weekly set turns on the day after this week's Sunday.
    const int64_t next_week = LiveOps::week() * 7 + 3 + 1;
    // With week() at 10, that week's Sunday is day 73 and next_week is 74, the Monday on which the
    // new set begins.
    content->add_child(_section(Loc::t("Hằng tuần"),
                                Loc::tf("Làm mới sau %s", EventsScreen::_dhm(LiveOps::seconds_until_day(next_week)))));
    for (const Json& q : LiveOps::weekly_quests())
        content->add_child(_quest_row(q, true));
}

// Claims a batch but celebrates and rebuilds once. The tier is read before and after, so going
// from tier 4 to 6 gives a single message naming 6.
void PassScreen::_claim_quests(const std::vector<std::pair<Json, bool>>& quests) {
    const int64_t tier = LiveOps::pass_tier();
    int claimed = 0;
    for (const auto& [q, weekly] : quests) {
        // claim_quest takes a record it may change, while the list is const, so each call gets its
        // own copy. Refused claims simply do not count.
        Json copy = q;
        claimed += LiveOps::claim_quest(copy, weekly) ? 1 : 0;
    }
    // When every claim was refused, for instance because the records are out of date, nothing is
    // celebrated and the page stays.
    if (claimed == 0)
        return;
    const int64_t now = LiveOps::pass_tier();
    _celebrate(now > tier ? Loc::tf("Lên bậc %d!", now) : "");
    // Goes last because the page's buttons still hold the old records. Nothing after it may touch
    // quests, which belongs to the pressed button's handler.
    _show(1);
}

// Builds one row: the text, progress and reward on the left, and on the right either a check mark
// or the claim button.
std::unique_ptr<PanelContainer> PassScreen::_quest_row(const Json& q, bool weekly) {
    const Color colour = weekly ? WEEKLY : DAILY;
    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(colour);
    panel->name = "QuestRow";
    auto* row = panel->add<HBoxContainer>();
    row->set_separation(12);
    auto* left = row->add<VBoxContainer>();
    left->size_flags_h = SIZE_EXPAND_FILL;
    left->set_separation(6);
    const std::string id = json::get_string(q, "id", "");
    Label* text =
        UITheme::add_to(*left, UITheme::make_heading(LiveOps::quest_text(id), 19, UITheme::WHITE, HAlign::Left));
    text->autowrap = AutowrapMode::WordSmart;
    const int64_t progress = LiveOps::quest_progress(q);
    // Raised to at least 1 because the bar's fraction divides by it. Progress 3 of 5 fills the bar
    // to 0.6.
    const int64_t target = std::max<int64_t>(1, LiveOps::quest_target(q));
    const bool done = LiveOps::quest_done(q);
    const bool claimed = json::get_bool(q, "claimed", false);
    auto* progress_row = left->add<HBoxContainer>();
    progress_row->set_separation(10);
    Bar* bar = UITheme::add_to(*progress_row, Bar::make(static_cast<double>(progress) / static_cast<double>(target),
                                                        done ? UITheme::GOOD : colour));
    bar->size_flags_h = SIZE_EXPAND_FILL;
    bar->size_flags_v = SIZE_SHRINK_CENTER;
    bar->custom_minimum_size.y = 14;
    Label* count = UITheme::add_to(
        *progress_row, UITheme::make_label(fmt("%d/%d", progress, target), 18, UITheme::TEXT, HAlign::Right));
    count->name = "QuestProgress";
    UITheme::add_to(*left, UITheme::make_label(
                               LiveOps::reward_text({{"xp", weekly ? LiveOps::WEEKLY_REWARD : LiveOps::DAILY_REWARD}}),
                               18, REWARD_LINE));
    // A claimed quest gets a check mark and no button. The mark has the button's width of 120, so
    // the left column does not shift between rows.
    if (claimed) {
        Label* tick = UITheme::add_to(*row, UITheme::make_heading("✓", 34, UITheme::GOOD));
        tick->custom_minimum_size.x = 120;
        tick->size_flags_v = SIZE_SHRINK_CENTER;
        return panel;
    }
    std::unique_ptr<Button> claim = UITheme::make_button(Loc::t("Nhận"), 58, done ? UITheme::ACCENT : UITheme::NONE);
    claim->name = "ClaimQuest";
    claim->custom_minimum_size.x = 120;
    claim->size_flags_h = SIZE_SHRINK_CENTER;
    claim->size_flags_v = SIZE_SHRINK_CENTER;
    claim->disabled = !done;
    // The dot looks the quest up again by id, because the claimed flag in the captured record
    // would stay as it was when the row was built. If the id has left the list, the empty record
    // fails is_object() and the dot has nothing to show.
    if (done)
        RedDot::watch(
            claim.get(),
            [id, weekly] {
                const Json now = current_quest(id, weekly);
                return now.is_object() && !json::get_bool(now, "claimed", false);
            },
            this);
    // The same steps as _claim_quests for a single quest. The handler owns its copy of the record
    // and makes another for each press, since a lambda's captures are const here.
    claim->pressed.connect(this, [this, q, weekly] {
        const int64_t tier = LiveOps::pass_tier();
        Json copy = q;
        if (!LiveOps::claim_quest(copy, weekly))
            return;
        const int64_t now = LiveOps::pass_tier();
        // An empty text means the tier did not rise, so a claim that only adds points names no
        // tier.
        _celebrate(now > tier ? Loc::tf("Lên bậc %d!", now) : "");
        _show(1);
    });
    row->add_child(std::move(claim));
    return panel;
}

// ---- the premium pass -----------------------------------------------------------------------------------------

void PassScreen::_open_premium() {
    std::unique_ptr<ModalPopup> popup = ModalPopup::create("", "");
    popup->name = "PremiumPopup";
    popup->set_accent(GOLD);
    // Taken now because the popup is later moved into open_popup, and the buy handler needs a way
    // to reach it that can also report it gone.
    Handle<ModalPopup> handle(popup.get());

    std::unique_ptr<Label> heading = UITheme::make_title(Loc::t("Thẻ Hành Trình Cao Cấp"), 40, {1.0, 0.86, 0.5});
    heading->set_outline(10, {0.25, 0.05, 0.02});
    popup->add_content(std::move(heading));
    std::unique_ptr<Label> note = UITheme::make_note(
        Loc::tf("Mở một lần cho cả mùa %d, nhận ngay mọi quà cao cấp của các bậc đã đạt.", LiveOps::season() + 1), 17);
    note->horizontal_alignment = HAlign::Center;
    popup->add_content(std::move(note));

    // Charm and medal amounts come from the track's totals, while the item ids in the two lists
    // below are written out by hand. Items changed in the track do not appear here unless these
    // lists are changed too.
    const Json free_total = LiveOps::track_totals(false);
    const Json premium_total = LiveOps::track_totals(true);
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Offers";
    row->set_separation(10);
    std::unique_ptr<OfferPanel> free_panel =
        OfferPanel::make(false, Loc::t("MIỄN PHÍ"), 2,
                         {{{"item", "frame_void"}},
                          {{"item", "skin_blood"}},
                          {{"item", "frame_gold"}},
                          {{"charms", json::get_int(free_total, "charms", 0)},
                           {"cap", Loc::tf("+%d Huyết Ngọc", json::get_int(free_total, "charms", 0))}}});
    // The free panel has a set minimum width and does not expand, whereas the premium panel does
    // and takes the rest of the row.
    free_panel->custom_minimum_size.x = 236;
    UITheme::add_to(*free_panel->footer, UITheme::make_heading(Loc::t("✓ Đang sở hữu"), 20, UITheme::GOOD));
    row->add_child(std::move(free_panel));

    const int64_t p_medals = json::get_int(premium_total, "medals", 0);
    const int64_t p_charms = json::get_int(premium_total, "charms", 0);
    std::unique_ptr<OfferPanel> premium_panel =
        OfferPanel::make(true, Loc::t("CAO CẤP"), 3,
                         {{{"item", "skin_holy"}},
                          {{"item", "skin_void"}},
                          {{"item", "frame_dragon"}},
                          {{"item", "frame_celestial"}},
                          {{"medals", p_medals}, {"cap", Loc::tf("+%d Huân Chương", p_medals)}},
                          {{"charms", p_charms}, {"cap", Loc::tf("+%d Huyết Ngọc", p_charms)}}});
    premium_panel->size_flags_h = SIZE_EXPAND_FILL;
    VBoxContainer* footer = premium_panel->footer;
    // An owner sees a confirmation in the footer in place of the price, and no buy button is
    // created.
    if (LiveOps::is_premium()) {
        UITheme::add_to(*footer, UITheme::make_heading(Loc::t("✓ Đã kích hoạt"), 20, GOLD));
    } else {
        const bool can = LiveOps::can_buy_premium();
        // The button's own text is empty because the price row with its icon is laid over it. The
        // centring container and the row both ignore the mouse, so presses go to the button
        // underneath.
        auto buy = FantasyButton::make("", 70, can ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL);
        buy->name = "BuyPremium";
        buy->disabled = !can;
        UITheme::_disabled_feedback(*buy);
        auto* centre = buy->add<CenterContainer>();
        centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        centre->mouse_filter = MouseFilter::Ignore;
        centre->add_child(price_row(LiveOps::PREMIUM_PRICE, can ? Color{1.0, 0.88, 0.5} : UITheme::TEXT_DIM));
        // The purchase is decided again at the moment of the press, whatever can said when the
        // popup was built. On refusal nothing is played or shown and the popup stays open.
        buy->pressed.connect(this, [this, handle] {
            if (!LiveOps::buy_premium())
                return;
            play("upgrade");
            toast(Loc::t("Mua thành công!"), Loc::t("Đã mở Thẻ Hành Trình Cao Cấp."));
            if (ModalPopup* p = handle.get())
                p->close();
            _show(0);
        });
        footer->add_child(std::move(buy));
        if (!can) {
            // A price of 900 against 650 medals would show 250. The floor of 0 matters if the
            // purchase is refused for a reason other than medals, when the difference could be
            // negative.
            Label* need = UITheme::add_to(
                *footer, UITheme::make_label(Loc::tf("Cần thêm %d Huân Chương",
                                                     std::max<int64_t>(0, LiveOps::PREMIUM_PRICE - medals())),
                                             16, SHORT, HAlign::Center));
            need->name = "Shortfall";
        }
    }
    row->add_child(std::move(premium_panel));
    popup->add_content(std::move(row));
    // Ownership passes on here, so popup must not be used after this line; the handler has its
    // handle.
    open_popup(std::move(popup));
}

// ---- buying tiers ---------------------------------------------------------------------------------------------

void PassScreen::_open_buy_tiers() {
    const int64_t tier = LiveOps::pass_tier();
    const int64_t left = LiveOps::tiers_left();
    // With no tiers left there is nothing to sell. Returning here also ensures that the slider
    // below has a maximum of at least 1.
    if (left <= 0)
        return;
    const Color season = _season_color();
    std::unique_ptr<ModalPopup> popup =
        ModalPopup::create(Loc::t("Mua Cấp"), Loc::t("Kéo để chọn số bậc muốn mua. Điểm lẻ đang có được giữ nguyên."));
    popup->name = "BuyTiersPopup";
    popup->set_accent(season);
    Handle<ModalPopup> handle(popup.get());

    Label* info = static_cast<Label*>(popup->add_content(UITheme::make_title("", 34, {1.0, 0.88, 0.6})));
    info->name = "TierInfo";
    auto slider = std::make_unique<TierSlider>();
    slider->max_value = left;
    slider->set_value(1);
    slider->col = season;
    slider->custom_minimum_size = {580, 96};
    slider->size_flags_h = SIZE_SHRINK_CENTER;
    TierSlider* s = static_cast<TierSlider*>(popup->add_content(std::move(slider)));
    _slider = s;
    Label* price = nullptr;
    // The 0 is a placeholder that refresh() replaces before the popup opens.
    popup->add_content(price_row(0, PRICE, &price));
    Label* line =
        static_cast<Label*>(popup->add_content(UITheme::make_label("", 17, UITheme::TEXT_DIM, HAlign::Center)));
    line->name = "TierLine";
    auto buy = FantasyButton::make("", 76, FantasyButton::Kind::PRIMARY, true, 30);
    buy->name = "BuyTiersButton";
    buy->set_chamfered(false);
    UITheme::_disabled_feedback(*buy);
    FantasyButton* button = static_cast<FantasyButton*>(popup->add_content(std::move(buy)));

    // refresh is copied into the slider's signal and may outlive this call, so it holds handles
    // and not pointers. Each one is tested before its widget is written to.
    Handle<Label> h_info(info), h_price(price), h_line(line);
    Handle<FantasyButton> h_button(button);
    Handle<TierSlider> h_slider(s);
    // Rewrites all texts for the slider's current value. From tier 12 with the slider at 3, the
    // title goes from 12 to 15, the button offers 3 tiers, and the price is tier_buy_price(3). The
    // starting tier is the one read when the popup was opened.
    auto refresh = [tier, h_info, h_price, h_line, h_button, h_slider] {
        TierSlider* sl = h_slider.get();
        if (!sl)
            return;
        const int64_t n = sl->value();
        const int64_t cost = LiveOps::tier_buy_price(n);
        // This one answer drives the button's state and look as well as the line under the price,
        // so they cannot disagree.
        const bool ok = LiveOps::can_buy_tiers(n);
        if (Label* l = h_info.get())
            l->text = Loc::tf("Bậc %d → %d", tier, tier + n);
        if (Label* l = h_price.get())
            l->text = std::to_string(cost);
        if (FantasyButton* b = h_button.get()) {
            b->disabled = !ok;
            b->set_kind(ok ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL);
            b->text = Loc::tf("Mua %d bậc", n);
        }
        if (Label* l = h_line.get()) {
            l->text = ok ? Loc::tf("Bạn có %d Huân Chương", medals())
                         : Loc::tf("Cần thêm %d Huân Chương", std::max<int64_t>(0, cost - medals()));
            l->set_font_color(ok ? UITheme::TEXT_DIM : SHORT);
        }
    };
    // Needed once by hand: set_value(1) emits no signal, and the labels are still blank.
    refresh();
    s->changed_value.connect(s, [refresh](int64_t) { refresh(); });
    // Buys the value the slider has at the moment of the press, so the handler does not depend on
    // refresh having run.
    button->pressed.connect(this, [this, handle, h_slider] {
        TierSlider* sl = h_slider.get();
        if (!sl || !LiveOps::buy_tiers(sl->value()))
            return;
        play("upgrade");
        // The tier is read after the purchase, so the message names the tier that was reached.
        toast(Loc::t("Mua thành công!"), Loc::tf("Lên bậc %d!", LiveOps::pass_tier()));
        if (ModalPopup* p = handle.get())
            p->close();
        // Runs after the popup has been asked to close, and brings the tier just bought onto the
        // screen.
        _show(0);
    });
    open_popup(std::move(popup));
}
