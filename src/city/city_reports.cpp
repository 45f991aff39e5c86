// City, the reports and the night start: what the last night left behind (the campaign intro of a fresh run, the
// dawn report of a won night, the after-loss report of a lost one), the buff-card offer with its reroll, the card
// of the coming night, and the bottom row's night and menu buttons.

#include <string>
#include <vector>

#include "city/city.h"
#include "data/buff_cards.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tiers.h"
#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/campaign_select.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/buff_card_view.h"
#include "ui/enemy_icon.h"
#include "ui/fantasy_button.h"
#include "ui/icon.h"
#include "ui/modal_popup.h"
#include "ui/ornate_divider.h"
#include "ui/result_banner.h"
#include "ui/result_popup.h"

namespace {

constexpr Color GOLDEN{1.0, 0.8, 0.4};
constexpr Color TIP_FILL{0.16, 0.1, 0.06, 0.92};
constexpr Color TIP_EDGE{0.78, 0.58, 0.3, 0.5};
constexpr Color TIP_TEXT{1.0, 0.85, 0.6};
constexpr Color EMBLEM_FILL{0.05, 0.035, 0.05, 0.95};
constexpr Color CARD_FILL{0.07, 0.05, 0.07, 0.9};
// One minimum width for every rule's tag. Each rule is a row container of its own, so only this
// keeps the texts of separate rows starting at the same x; a tag wider than 124 pushes just its
// own text to the right.
constexpr double RULE_TAG_W = 124;

// The label breaks its lines at words within the width its container gives it. The expand flag
// goes with the wrapping: in a row the label takes what the icon and tag leave over, instead of
// shrinking to its smallest width.
std::unique_ptr<Label> wrapped(std::string text, int size, const Color& colour, HAlign align = HAlign::Left) {
    std::unique_ptr<Label> l = UITheme::make_label(std::move(text), size, colour, align);
    l->autowrap = AutowrapMode::WordSmart;
    l->size_flags_h = SIZE_EXPAND_FILL;
    return l;
}

// Empty when there is no campaign record or the record has no name, so callers put the result into
// titles without a check.
std::string campaign_name() {
    CampaignRecord c = ItemDB::campaign();
    return c ? json::get_string(*c, "name", "") : std::string();
}

// One line of the intro's rules: icon, tag, text.
std::unique_ptr<HBoxContainer> rule_row(const std::string& icon, std::string tag, std::string text,
                                        const Color& accent) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    // Icon, tag and text are each centred vertically, so the icon and tag stay in the middle when
    // the text wraps to several lines.
    UITheme::add_to(*row, Icon::make(icon, 34))->size_flags_v = SIZE_SHRINK_CENTER;
    Label* t = UITheme::add_to(*row, UITheme::make_heading(std::move(tag), 17, accent.lightened(0.3), HAlign::Left));
    t->custom_minimum_size.x = RULE_TAG_W;
    t->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::add_to(*row, wrapped(std::move(text), 19, UITheme::TEXT))->size_flags_v = SIZE_SHRINK_CENTER;
    return row;
}

std::unique_ptr<PanelContainer> panel(const Color& fill, const Color& edge, double padding = 12) {
    auto p = std::make_unique<PanelContainer>();
    p->set_style_override("panel", UITheme::box(fill, edge, 2, 12, padding));
    p->mouse_filter = MouseFilter::Ignore;
    return p;
}

} // namespace

// The report's "type" picks the builder: "intro", "won" or "lost". A missing or other type returns
// before the report is cleared, so it stays in GameState. After a popup is chosen the field
// becomes an empty object, whose type reads as "", and a second call therefore shows nothing.
void City::_show_pending_report() {
    GameState* gs = GameState::get();
    if (!gs || !gs->pending_report.is_object())
        return;
    const std::string type = json::get_string(gs->pending_report, "type", "");
    // A copy by value, so what the builders read does not depend on the field that is reset
    // further down.
    const Json report = gs->pending_report;
    std::unique_ptr<ModalPopup> popup;
    if (type == "intro")
        popup = _intro_popup();
    else if (type == "won")
        popup = _dawn_popup(report);
    else if (type == "lost")
        popup = _after_loss_popup(report);
    else
        return;
    // In memory only: the run save written on entry still holds the report.
    gs->pending_report = Json::object();
    _open_popup(std::move(popup));
}

// Works without a GameState too: the campaign id is then empty, the tier and night count are left
// out, and the victory rule falls back to 0 nights. A missing campaign record leaves the name and
// description empty and uses the "enemy_boss" emblem.
std::unique_ptr<ModalPopup> City::_intro_popup() {
    const GameState* gs = GameState::get();
    CampaignRecord campaign = ItemDB::campaign();
    const std::string cid = gs ? gs->campaign : std::string();
    const Color accent = ItemDB::campaign_accent(cid);
    // Title, text and options start empty because the head, quote, rules, tip and button are added
    // below, in the order they appear.
    std::unique_ptr<ModalPopup> popup = ModalPopup::create("", "", {}, false);
    popup->name = "IntroPopup";
    popup->set_accent(accent);

    auto head = std::make_unique<HBoxContainer>();
    head->set_separation(16);
    head->mouse_filter = MouseFilter::Ignore;
    PanelContainer* frame = UITheme::add_to(*head, panel(EMBLEM_FILL, accent, 4));
    frame->size_flags_v = SIZE_SHRINK_CENTER;
    const std::string emblem = campaign ? json::get_string(*campaign, "emblem_enemy", "enemy_boss") : "enemy_boss";
    // The default above covers a missing key only. A record that holds an empty emblem_enemy is
    // caught here, so the lookup gets a name in both cases.
    UITheme::add_to(*frame, EnemyIcon::make(ItemDB::enemy(emblem.empty() ? "enemy_boss" : emblem), 112));
    auto* names = head->add<VBoxContainer>();
    names->size_flags_h = SIZE_EXPAND_FILL;
    names->alignment = BoxAlign::Center;
    names->set_separation(2);
    names->mouse_filter = MouseFilter::Ignore;
    // Tier 0 has no line of its own in the head; higher tiers put their name, in capitals and in
    // their colour, above the campaign title.
    if (gs && gs->tier > 0)
        UITheme::add_to(*names, UITheme::make_heading(utf8::upper(Tiers::name_of(gs->tier)), 18, Tiers::color(gs->tier),
                                                      HAlign::Left));
    Label* title =
        UITheme::add_to(*names, UITheme::make_title(campaign_name(), 46, accent.lightened(0.25), HAlign::Left));
    title->autowrap = AutowrapMode::WordSmart;
    std::string difficulty = Loc::tf("Độ khó %s", CampaignSelect::difficulty_stars(cid));
    // An endless run has no last night, so only the difficulty is shown. With 10 nights the line
    // gains "  ·  10 đêm".
    if (gs && !gs->is_endless())
        difficulty += "  ·  " + Loc::tf("%d đêm", gs->max_nights());
    UITheme::add_to(*names, UITheme::make_label(difficulty, 18, GOLDEN));
    popup->add_content(std::move(head));

    popup->add_content(OrnateDivider::make(560));
    const std::string description = campaign ? json::get_string(*campaign, "description", "") : std::string();
    // The separating space comes with the description, so a campaign without one leaves no
    // trailing blank in the quote.
    popup->add_content(ResultPopup::quote(Loc::t("Bạn là chỉ huy của thành phố cuối cùng còn đứng vững.") +
                                              (description.empty() ? "" : " " + description),
                                          accent, false));

    const std::string victory = gs && gs->is_endless() ? Loc::t("Không có đêm cuối: trụ càng lâu, kỷ lục càng cao.")
                                                       : Loc::tf("Trụ vững qua %d đêm.", gs ? gs->max_nights() : 0);
    popup->add_content(rule_row("gold", Loc::t("NGÀY"),
                                Loc::t("Xây công trình lấy tài nguyên, nghiên cứu mở khoá tháp mới."), accent));
    popup->add_content(
        rule_row("tower", Loc::t("ĐÊM"), Loc::t("Chạm ô trống để xây tháp, đừng để quái lọt vào lõi."), accent));
    popup->add_content(
        rule_row("hope", Loc::t("HY VỌNG"), Loc::t("Lõi vỡ = mất 1 Hy Vọng. Hết Hy Vọng là Korvelin sụp đổ."), accent));
    popup->add_content(rule_row("moon", Loc::t("CHIẾN THẮNG"), victory, accent));

    std::unique_ptr<PanelContainer> tip = panel(TIP_FILL, TIP_EDGE, 10);
    auto* tip_row = tip->add<HBoxContainer>();
    tip_row->set_separation(10);
    tip_row->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*tip_row, Icon::make("essence", 28))->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::add_to(*tip_row,
                    wrapped(Loc::t("Mẹo: xây Mỏ Vàng ngay hôm nay, rồi Giếng Tinh Hồn và Bãi Phế Liệu để nghiên cứu."),
                            17, TIP_TEXT));
    popup->add_content(std::move(tip));
    popup->add_option({Loc::t("Bắt đầu ngày mới"), UITheme::GOOD});
    return popup;
}

// GameState's night is taken as the coming one. With night 4 the title announces day 4, the track
// is asked for night 3, the one just won, and the card below describes night 4. Unlike the other
// two report popups this one is not static, because its button leads back into the screen.
std::unique_ptr<ModalPopup> City::_dawn_popup(const Json& report) {
    const GameState* gs = GameState::get();
    const int night = gs ? gs->night : 1;
    const Color accent = ItemDB::campaign_accent();
    std::vector<std::unique_ptr<Control>> blocks;
    blocks.push_back(ResultPopup::side_by_side(
        ResultPopup::resource_block(Loc::t("Phần thưởng đêm"), json::get_object(report, "reward")),
        ResultPopup::resource_block(Loc::t("Thu nhập bình minh"), json::get_object(report, "income"))));
    if (gs) {
        const auto [done, total] = gs->track_progress(night - 1);
        blocks.push_back(ResultPopup::night_track(done, total, accent));
    }
    blocks.push_back(_next_night_card(accent));
    // Decides only the button's wording: with an offer waiting another popup follows, so it says
    // continue instead of start the day. The callback is the same in both cases, since
    // _offer_cards returns at once when the offer is empty.
    const bool offer = gs && !gs->card_offer.empty();
    Handle<City> self(this);
    std::vector<PopupOption> options;
    // The offer is opened at the end of the frame, not inside the callback: _open_popup frees the
    // popup already there, which here is the one whose option is still being handled. The handle
    // is tested twice because the screen can go away before the press and again before the frame
    // ends.
    options.push_back({Loc::t(offer ? "Tiếp tục" : "Bắt đầu ngày mới"), UITheme::GOOD, [self] {
                           if (City* c = self.get())
                               c->_defer([self] {
                                   if (City* city = self.get())
                                       city->_offer_cards();
                               });
                       }});
    std::unique_ptr<ModalPopup> popup =
        ResultPopup::create(ResultBanner::DAWN, Loc::tf("BÌNH MINH NGÀY %d", night),
                            Loc::tf("%s · Korvelin đã trụ vững qua đêm", campaign_name()), UITheme::GOOD, -1,
                            std::move(blocks), std::move(options));
    popup->name = "DawnPopup";
    return popup;
}

// The report supplies only the income; hope and the night number come from GameState. That night
// is the one to be fought again, so the note and the card name the same number. The option carries
// no callback, so no card offer follows from here and the popup needs no City.
std::unique_ptr<ModalPopup> City::_after_loss_popup(const Json& report) {
    const GameState* gs = GameState::get();
    const int night = gs ? gs->night : 1;
    std::vector<std::unique_ptr<Control>> blocks;
    if (gs)
        blocks.push_back(ResultPopup::hope_row(gs->hope, gs->max_hope(), false));
    blocks.push_back(ResultPopup::resource_block(Loc::t("Thu nhập bình minh"), json::get_object(report, "income")));
    blocks.push_back(ResultPopup::note(
        Loc::tf("Xây lại tháp, cân nhắc thêm tường và nghiên cứu mới, đêm %d sẽ phải đánh lại.", night), UITheme::TEXT,
        19));
    blocks.push_back(_next_night_card(UITheme::ACCENT));
    std::unique_ptr<ModalPopup> popup =
        ResultPopup::create(ResultBanner::DEFEAT, Loc::t("SAU ĐÊM THẤT THỦ"), campaign_name(), UITheme::WARN, -1,
                            std::move(blocks), {PopupOption(Loc::t("Bắt đầu ngày mới"), UITheme::GOOD)});
    popup->name = "AfterLossPopup";
    return popup;
}

// Stops at the first boss found. With the waves [[a], [b, c]] and b a boss, it returns true
// without looking up c.
bool City::_night_has_boss(const Json& night) {
    for (const Json& wave : json::get_array(night, "waves")) {
        // A wave is a list of spawn groups; one of another shape is skipped rather than having its
        // values read as groups.
        if (!wave.is_array())
            continue;
        for (const Json& group : wave) {
            const EnemyData* e = ItemDB::enemy(json::get_string(group, "enemy", ""));
            if (e && e->is_boss)
                return true;
        }
    }
    return false;
}

// Shared by the dawn and after-loss popups. A night with 5 waves and a boss reads "<map> · 5 đợt
// quái · CÓ TRÙM", and the boss also changes the line's colour from dim to accent. When no map is
// found its name is empty and the rest of the line still stands.
std::unique_ptr<Control> City::_next_night_card(const Color& accent) {
    const GameState* gs = GameState::get();
    const int night = gs ? gs->night : 1;
    const Json record = ItemDB::night(night);
    const MapData* map = ItemDB::night_map(night);
    const bool boss = _night_has_boss(record);
    std::unique_ptr<PanelContainer> card = panel(CARD_FILL, accent.darkened(0.45), 12);
    card->name = "NextNightCard";
    auto* row = card->add<HBoxContainer>();
    row->set_separation(12);
    row->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*row, Icon::make("moon", 40))->size_flags_v = SIZE_SHRINK_CENTER;
    auto* col = row->add<VBoxContainer>();
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    Label* heading =
        UITheme::add_to(*col, UITheme::make_heading(Loc::tf("Đêm %d: %s", night, json::get_string(record, "title", "")),
                                                    21, accent.lightened(0.25), HAlign::Left));
    heading->autowrap = AutowrapMode::WordSmart;
    // size() is unsigned, so it is cast to a signed 64-bit number for the %d.
    std::string note = Loc::tf("%s · %d đợt quái", map ? map->display_name : std::string(),
                               static_cast<int64_t>(json::get_array(record, "waves").size()));
    if (boss)
        note += Loc::t(" · CÓ TRÙM");
    UITheme::add_to(*col, wrapped(note, 17, boss ? UITheme::ACCENT.lightened(0.3) : UITheme::TEXT_DIM));
    return card;
}

// Leaves GameState's offer as it is until a card is pressed or a reroll succeeds, so opening the
// popup changes nothing in the run. The cards are built once from the offer of this moment; a
// changed offer needs a new popup.
void City::_offer_cards() {
    GameState* gs = GameState::get();
    if (!gs || gs->card_offer.empty())
        return;
    std::unique_ptr<ModalPopup> popup = ModalPopup::create("", "", {}, false);
    popup->name = "CardOffer";
    popup->set_accent(UITheme::TECH);
    // Moving the unique_ptr into _open_popup does not move the popup itself, so this pointer can
    // own the connections below. The callbacks go through the handles instead, which give null
    // once the popup or the screen is gone.
    ModalPopup* raw = popup.get();
    Handle<ModalPopup> host(raw);
    Handle<City> self(this);
    popup->add_content(UITheme::make_title(Loc::t("Thẻ Chiến Thuật"), 52, GOLDEN));
    popup->add_content(
        UITheme::make_label(Loc::t("Chọn 1 thẻ, hiệu lực tới hết ván"), 18, UITheme::TEXT_DIM, HAlign::Center));
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Cards";
    row->alignment = BoxAlign::Center;
    row->set_separation(12);
    row->mouse_filter = MouseFilter::Ignore;
    const std::vector<std::string> offer = gs->card_offer;
    for (size_t i = 0; i < offer.size(); i++) {
        // The second value grows by 0.12 a card, giving 0.15, 0.27 and 0.39 for three cards, so no
        // two cards share it.
        BuffCardView* card = UITheme::add_to(*row, BuffCardView::make(offer[i], 0.15 + 0.12 * static_cast<double>(i)));
        const std::string id = offer[i];
        // The pick comes first, so the refresh afterwards already reads the run with the card in
        // it. The explicit refresh updates the screen right away instead of waiting until the
        // popup has finished closing.
        card->pressed.connect(raw, [self, host, id] {
            if (Sfx* sfx = Sfx::get())
                sfx->play("research");
            if (GameState* run = GameState::get())
                run->pick_card(id);
            if (ModalPopup* p = host.get())
                p->close();
            if (City* c = self.get())
                c->_refresh();
        });
    }
    popup->add_content(std::move(row));

    // Without a ticket the button is not built at all. With one it appears, but stays disabled
    // when GameState does not allow a reroll now.
    const int64_t tickets = LiveOps::inv("con_reroll");
    if (tickets >= 1) {
        std::unique_ptr<FantasyButton> reroll = FantasyButton::make(Loc::tf("Đổi thẻ khác (Vé Đổi Thẻ: %d)", tickets),
                                                                    64, FantasyButton::Kind::TINT, false, 22);
        reroll->name = "Reroll";
        reroll->set_tint_color(UITheme::TECH);
        UITheme::_press_anim(*reroll, UITheme::PRESS_SCALE);
        UITheme::_disabled_feedback(*reroll);
        reroll->disabled = !gs->can_reroll_cards();
        // A refused reroll returns early and leaves the popup with its present cards. After a
        // successful one the popup closes and a new one is built at the end of the frame, which
        // reads the new offer and the new ticket count. The delay matters because the pressed
        // button belongs to the popup being replaced.
        reroll->pressed.connect(raw, [self, host] {
            GameState* run = GameState::get();
            if (!run || !run->reroll_cards())
                return;
            if (Sfx* sfx = Sfx::get())
                sfx->play("upgrade");
            if (ModalPopup* p = host.get())
                p->close();
            if (City* c = self.get())
                c->_defer([self] {
                    if (City* city = self.get())
                        city->_offer_cards();
                });
        });
        popup->add_content(std::move(reroll));
    }

    // Buffs already held are joined with commas, as in "Đã có: A, B"; the first name gets no
    // separator because the string is still empty.
    if (!gs->buffs.empty()) {
        std::string held;
        for (const std::string& id : gs->buffs)
            held += (held.empty() ? "" : ", ") + BuffCards::name_of(id);
        std::unique_ptr<Label> note = UITheme::make_note(Loc::t("Đã có: ") + held, 15);
        note->horizontal_alignment = HAlign::Center;
        popup->add_content(std::move(note));
    }
    _open_popup(std::move(popup));
}

void City::_go_to_night() {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // Cleared before saving, so the save written here no longer holds the report, unlike the one
    // written on entry.
    gs->pending_report = Json::object();
    // A failed save is told, but the night still starts: the purchases stay in the run in memory.
    _save();
    // Without a Transition the save is still made, but the screen stays.
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_BATTLE);
}

void City::_show_menu() {
    std::unique_ptr<ModalPopup> popup = ModalPopup::create("Menu", Loc::t("Game được tự động lưu vào đầu mỗi ngày."));
    popup->name = "MenuPopup";
    // The callback captures nothing, so it does not depend on the screen or the popup still
    // existing.
    popup->add_option({Loc::t("Về menu chính"), UITheme::NONE, [] {
                           if (Transition* t = Transition::get())
                               t->go(GameState::SCENE_MENU);
                       }});
    _open_popup(std::move(popup));
}
