/*
 * Fills the challenges page with three cards, tower, endless and daily, and leads from their
 * buttons into a run. Each card is built from the profile's records and from current_save(), which
 * decides whether its main button continues a run or starts one. Continuing goes through
 * _continue(), which falls back to a question or a new run when loading fails; new runs go through
 * _start(), which replaces the save. After building, update() refreshes only the daily countdown.
 * The tower's ranking arrives later through a callback, so it is matched against the popup and
 * request it belongs to.
 */
#include "menu/challenges.h"

#include <algorithm>

#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/campaign_select.h"
#include "menu/challenge_card.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/transition.h"
#include "ui/fantasy_button.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/result_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color REWARD_GOLD{1.0, 0.85, 0.45};
constexpr Color TILE_FILL{0.04, 0.03, 0.06, 0.85};

// The night to show on a continue button. A missing night reads as 1, and zero or a negative
// number is raised to 1.
int save_night(const Json& save) {
    return std::max(1, json::get_int32(save, "night", 1));
}

// Hands the label over to parent and gives back a plain pointer for further settings; the caller
// must not delete it.
Label* add_label(Control& parent, std::unique_ptr<Label> label) {
    return UITheme::add_to(parent, std::move(label));
}

std::unique_ptr<HBoxContainer> centred_row(int separation) {
    auto row = std::make_unique<HBoxContainer>();
    row->alignment = BoxAlign::Center;
    row->set_separation(separation);
    row->mouse_filter = MouseFilter::Ignore;
    return row;
}

} // namespace

Challenges::Challenges() {
    name = "Challenges";
}

std::string Challenges::_title() const {
    return Loc::t("Thử Thách");
}

void Challenges::_build() {
    std::unique_ptr<ChallengeCard> tower = _tower_card();
    // The pointer is taken before the move, since the unique_ptr is null afterwards. The page
    // keeps only a handle, as content owns the card. The order of the three blocks is the order in
    // which the cards are added to the page.
    _tower = tower.get();
    content->add_child(std::move(tower));
    std::unique_ptr<ChallengeCard> endless = _endless_card();
    _endless = endless.get();
    content->add_child(std::move(endless));
    std::unique_ptr<ChallengeCard> daily = _daily_card();
    _daily = daily.get();
    content->add_child(std::move(daily));
}

void Challenges::update(double dt) {
    MenuScreen::update(dt);
    _tick += dt;
    // The text shows whole seconds, so one refresh a second is enough.
    if (_tick < 1.0)
        return;
    Label* reset = _reset.get();
    // Returning before _tick is reset keeps the refresh due: once the label exists, the next
    // update writes it without waiting another second.
    if (!reset)
        return;
    // The excess over one second is dropped. No drift builds up, because the text is worked out
    // from the clock each time and not by counting down.
    _tick = 0;
    reset->text = Loc::tf("Làm mới sau %s", _until_midnight());
}

// ---- rules of the cards -----------------------------------------------------------------------------------------

std::string Challenges::_until_midnight() {
    // Uses the server clock's local time; the arithmetic is kept apart in until_midnight_at(),
    // which depends on its argument alone.
    return until_midnight_at(ServerClock::local_now());
}

std::string Challenges::until_midnight_at(int64_t local_seconds) {
    // The remainder takes the sign of the dividend in C++, so a negative time needs a day added:
    // −1 becomes 86399, one second before midnight.
    int64_t of_day = local_seconds % 86400;
    if (of_day < 0)
        of_day += 86400;
    // of_day lies in 0..86399, so left runs from 86400 down to 1. Midnight itself shows 24:00:00,
    // 3661 seconds before the next one shows 01:01:01, and 00:00:00 is not reached.
    const int64_t left = std::clamp<int64_t>(86400 - of_day, 0, 86400);
    return fmt("%02d:%02d:%02d", left / 3600, (left % 3600) / 60, left % 60);
}

int Challenges::next_milestone(int64_t best) {
    const int64_t step = GameModes::TOWER_STEP;
    // The first multiple of the step strictly above best, so a milestone already reached gives the
    // one after it. With a step of 5, for example, 4 gives 5 and 5 gives 10. Negative records
    // count as 0.
    return static_cast<int>((std::max<int64_t>(0, best) / step + 1) * step);
}

std::string Challenges::endless_chapter(int64_t best) {
    if (best <= 0)
        return "0";
    // Ten nights make a chapter, rounded up: night 10 gives (10 + 9) / 10 = 1 and night 11 gives
    // 20 / 10 = 2. Without a record the answer above is "0", not chapter 1.
    return std::to_string(std::max<int64_t>(1, (best + 9) / 10));
}

// The mode's save if it can still be continued, else an empty object. Callers test only empty(),
// so no game state, no save, an unreadable save and an expired one look the same to them;
// save_damaged() tells the unreadable case apart. Nothing is deleted here.
Json Challenges::current_save(std::string_view mode) {
    const GameState* gs = GameState::get();
    if (!gs)
        return Json::object();
    Json save = gs->peek_save(mode);
    if (!save.is_object() || save.empty())
        return Json::object();
    // A daily run belongs to its own day. A save carrying another date is treated as absent, and
    // the card then offers a new start.
    if (mode == GameModes::DAILY && json::get_string(save, "daily_date", "") != GameModes::today())
        return Json::object();
    // The tower's floors change every week: last week's climb cannot go on.
    if (mode == GameModes::TOWER && save.contains("tower_week") &&
        json::get_int(save, "tower_week", -1) != ServerClock::local_week())
        return Json::object();
    return save;
}

// True when a save exists but peeking at it yields nothing. An expired save still has content, so
// it doesn't count as damaged and its card starts a new run without a question.
bool Challenges::save_damaged(std::string_view mode) {
    const GameState* gs = GameState::get();
    return gs && gs->has_save(mode) && gs->peek_save(mode).empty();
}

// Turns a leaderboard reply into the popup's text: one line per entry, then, after a blank line,
// the player's own rank if the reply has one.
std::string Challenges::board_text(const Json& reply) {
    std::vector<std::string> lines;
    const Json& top = json::get_array(reply, "top");
    int n = 0;
    for (const Json& entry : top) {
        // Entries that aren't objects are skipped before n is raised, so the numbers shown stay
        // consecutive. The rank is the position in the list, not a field of the entry.
        if (!entry.is_object())
            continue;
        lines.push_back(fmt("%d. %s  ·  %s", ++n, json::get_string(entry, "name", "?"),
                            Loc::tf("Tầng %d", json::get_int(entry, "score", 0))));
    }
    // With no entries, "ok" separates an empty board from a failed request; a reply without "ok"
    // counts as failed.
    if (lines.empty())
        lines.push_back(json::get_bool(reply, "ok", false) ? Loc::t("Chưa có ai, hãy là người đầu tiên!")
                                                           : Loc::t("Không kết nối được máy chủ."));
    const Json& me = json::get_object(reply, "me");
    if (!me.empty()) {
        lines.push_back("");
        lines.push_back(Loc::tf("Bạn: hạng %d, tầng %d", json::get_int(me, "rank", 0), json::get_int(me, "score", 0)));
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

// ---- the ways into a run ----------------------------------------------------------------------------------------

void Challenges::_start(const std::string& mode) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // The mode must be chosen first, as the calls after it take no mode of their own. The old save
    // goes without a question, so callers ask beforehand wherever a run could still be continued
    // or its save is damaged. The new run is saved before the scene changes.
    gs->set_campaign(mode);
    gs->delete_save();
    gs->new_game();
    gs->save_game();
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_CITY);
}

void Challenges::_continue(const std::string& mode) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // Chosen before load_game(), which isn't told which mode to load. The result is one of three:
    // the loaded run opens in the city, an unreadable save leads to a question, and a save that is
    // gone leads to a new run.
    gs->set_campaign(mode);
    if (gs->load_game()) {
        if (Transition* t = Transition::get())
            t->go(GameState::SCENE_CITY);
        return;
    }
    // A save that is still there could not be read: the player decides before it goes.
    if (gs->has_save(mode)) {
        _ask_start_over(mode);
        return;
    }
    _start(mode);
}

void Challenges::_ask_start_over(const std::string& mode) {
    std::vector<PopupOption> options;
    // The mode is captured by value, because the option may be pressed long after this call and
    // its argument have ended.
    options.push_back({Loc::t("Chơi lại từ đầu"), UITheme::ACCENT, [this, mode] { _start(mode); }});
    open_popup(ModalPopup::create(Loc::t("File lưu bị hỏng."),
                                  Loc::t("Không đọc được ván đang lưu. Chơi lại từ đầu? Bản lưu hỏng vẫn được giữ "
                                         "lại bên cạnh."),
                                  std::move(options)));
}

void Challenges::_show_tower_board() {
    const std::string title = Loc::t("Xếp hạng Tháp Vô Tận tuần này");
    // The loading popup opens before the request is sent, so the player sees a response at once
    // and the callback has a popup to replace.
    ModalPopup* loading = open_popup(ModalPopup::create(title, Loc::t("Đang tải...")));
    Net* net = Net::get();
    if (!net || !loading)
        return;
    // Numbers the requests so that only the reply to the latest one is shown. If the board is
    // asked for twice, the first reply carries 1 while the page holds 2, and is dropped.
    const uint64_t request = ++_board_request;
    // Handles rather than plain pointers: the reply may arrive after the popup or the whole page
    // has gone, and the callback must be able to notice that.
    Handle<ModalPopup> wait(loading);
    Handle<Challenges> self(this);
    net->leaderboard(
        fmt("tower:%d", LiveOps::week()),
        [self, wait, request, title](const Json& reply) {
            Challenges* page = self.get();
            ModalPopup* shown = wait.get();
            // Closed meanwhile, or asked again since: the answer is dropped.
            if (!page || !shown || shown->is_closing() || request != page->_board_request)
                return;
            // The loading popup is closed and a new one with the same title takes its place, since
            // the text is known only now.
            shown->close();
            page->open_popup(ModalPopup::create(title, board_text(reply)));
        },
        this);
}

// ---- building blocks --------------------------------------------------------------------------------------------

std::unique_ptr<Control> Challenges::_head(const std::string& title, const std::string& subtitle, const Color& accent) {
    // Both texts are shown as given, so callers pass them translated.
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    add_label(*col, UITheme::make_title(title, 40, accent.lightened(0.15)));
    add_label(*col, UITheme::make_label(subtitle, 20, UITheme::TEXT_DIM, HAlign::Center));
    return col;
}

std::unique_ptr<HBoxContainer> Challenges::_stat_row(const std::vector<Stat>& items, const Color& accent) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    // Each tile expands, so the items share the row's width. A label is translated here, whereas a
    // value is shown as it stands: callers pass label keys but finished values.
    for (const Stat& s : items) {
        auto* tile = row->add<PanelContainer>();
        tile->mouse_filter = MouseFilter::Ignore;
        tile->size_flags_h = SIZE_EXPAND_FILL;
        tile->set_style_override("panel", UITheme::box(TILE_FILL, accent.darkened(0.45), 1, 10, 10));
        auto* line = tile->add<HBoxContainer>();
        line->set_separation(10);
        line->mouse_filter = MouseFilter::Ignore;
        auto* icon = UITheme::add_to(*line, Icon::make(s.icon, 34));
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        auto* col = line->add<VBoxContainer>();
        col->set_separation(0);
        col->size_flags_h = SIZE_EXPAND_FILL;
        col->mouse_filter = MouseFilter::Ignore;
        Label* label = add_label(*col, UITheme::make_label(Loc::t(s.label), 16, UITheme::TEXT_DIM));
        // A long translation is cut with an ellipsis instead of pushing its tile wider than its
        // neighbours.
        label->clip_text = true;
        label->text_overrun = OverrunBehavior::TrimEllipsis;
        add_label(*col, UITheme::make_heading(s.value, 24, {1, 1, 1, 1}, HAlign::Left));
    }
    return row;
}

std::unique_ptr<Control> Challenges::_reward_line(const std::string& text) {
    auto row = centred_row(8);
    auto* medal = UITheme::add_to(*row, MedalIcon::make(26));
    medal->size_flags_v = SIZE_SHRINK_CENTER;
    Label* label = add_label(*row, UITheme::make_heading(text, 20, REWARD_GOLD, HAlign::Left));
    label->size_flags_v = SIZE_SHRINK_CENTER;
    return row;
}

std::unique_ptr<Control> Challenges::_mod_chip(const DailyMod& mod) {
    // Colour tells the modifiers apart at a glance: "rich" gets the theme's good colour, any other
    // id a lightened accent.
    const Color colour = mod.id == "rich" ? UITheme::GOOD : UITheme::ACCENT.lightened(0.25);
    auto chip = std::make_unique<PanelContainer>();
    chip->mouse_filter = MouseFilter::Ignore;
    chip->size_flags_h = SIZE_EXPAND_FILL;
    chip->set_style_override("panel", UITheme::box(colour.with_alpha(0.1), colour.darkened(0.3), 1, 10, 10));
    auto* col = chip->add<VBoxContainer>();
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    add_label(*col, UITheme::make_heading(Loc::t(mod.name), 19, colour, HAlign::Center));
    Label* desc = add_label(*col, UITheme::make_note(Loc::t(mod.description), 15, UITheme::TEXT));
    desc->horizontal_alignment = HAlign::Center;
    return chip;
}

std::unique_ptr<Control> Challenges::_note(const std::string& text) {
    auto label = UITheme::make_note(text, 17, UITheme::TEXT_DIM);
    label->horizontal_alignment = HAlign::Center;
    return label;
}

// ---- the cards --------------------------------------------------------------------------------------------------

std::unique_ptr<ChallengeCard> Challenges::_tower_card() {
    // The card reflects the save and the record at the moment it is built; its button's text and
    // action are settled here and don't change afterwards.
    auto card = ChallengeCard::make(TOWER_ACCENT, ChallengeCard::Style::ENDLESS);
    card->name = "TowerCard";
    VBoxContainer* body = card->body;
    body->add_child(_head(Loc::t("THÁP VÔ TẬN"), Loc::t("Leo càng cao, quà càng lớn"), TOWER_ACCENT));
    body->add_child(_note(Loc::t("Mỗi tầng một luật lạ, cứ 5 tầng có trùm canh giữ. Đề đổi mỗi thứ Hai, xếp hạng "
                                 "theo tầng cao nhất trong tuần.")));
    const Profile* profile = Profile::get();
    // Without a profile the record counts as 0, and the next milestone is then the first step.
    const int64_t best = profile ? profile->tower_best() : 0;
    const int next = next_milestone(best);
    body->add_child(_stat_row({{"moon", "Tầng cao nhất tuần", std::to_string(best)},
                               {"skull", "Mốc quà tiếp theo", Loc::tf("Tầng %d", next)}},
                              TOWER_ACCENT));
    // Names the reward of the same milestone as the tile above, so both must use next.
    body->add_child(_reward_line(Loc::tf("Tầng %d: %s", next, LiveOps::reward_text(GameModes::tower_reward(next)))));

    auto* row = body->add<HBoxContainer>();
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    const std::string mode(GameModes::TOWER);
    const Json save = current_save(mode);
    std::unique_ptr<Button> play;
    if (!save.empty()) {
        play = UITheme::make_button(Loc::tf("Leo tiếp tầng %d", save_night(save)), 72, TOWER_ACCENT);
        play->pressed.connect(this, [this, mode] { _continue(mode); });
    } else {
        play = UITheme::make_button(Loc::t("Bắt đầu leo tháp"), 72, TOWER_ACCENT);
        // Damage is checked when the button is pressed, not when the card is built. A damaged save
        // leads to the question; no save or an expired one starts a climb directly.
        play->pressed.connect(this, [this, mode] { save_damaged(mode) ? _ask_start_over(mode) : _start(mode); });
    }
    play->name = "TowerPlay";
    play->size_flags_h = SIZE_EXPAND_FILL;
    // Both buttons expand; the larger ratio gives this one the greater part of the spare width.
    play->stretch_ratio = 2.2;
    row->add_child(std::move(play));
    auto board = UITheme::make_button(Loc::t("Xếp hạng"), 72, UITheme::TEXT_DIM);
    board->name = "TowerBoard";
    board->size_flags_h = SIZE_EXPAND_FILL;
    board->pressed.connect(this, [this] { _show_tower_board(); });
    row->add_child(std::move(board));
    return card;
}

std::unique_ptr<ChallengeCard> Challenges::_endless_card() {
    auto card = ChallengeCard::make(ENDLESS_ACCENT, ChallengeCard::Style::ENDLESS);
    card->name = "EndlessCard";
    VBoxContainer* body = card->body;
    body->add_child(_head(Loc::t("VÔ TẬN"), Loc::t("Đêm nối tiếp đêm, trụ được bao lâu?"), ENDLESS_ACCENT));
    body->add_child(_note(Loc::t("Mỗi 10 đêm là một chương mới với quái và bản đồ khác, chương sau mạnh hơn chương "
                                 "trước. Không có chiến thắng, chỉ có kỷ lục.")));
    auto chapters = centred_row(14);
    // The pool's order is the chapters' order: index 0 is shown as chapter 1.
    for (size_t i = 0; i < GameModes::ENDLESS_POOL.size(); i++) {
        auto* col = chapters->add<VBoxContainer>();
        col->set_separation(4);
        col->mouse_filter = MouseFilter::Ignore;
        // A campaign without a record still gets an emblem, made from an empty object, so the row
        // keeps one column for each pool entry.
        CampaignRecord record = ItemDB::campaign(GameModes::ENDLESS_POOL[i]);
        std::unique_ptr<Control> emblem = CampaignSelect::campaign_emblem(record ? *record : Json::object(), 84);
        emblem->size_flags_h = SIZE_SHRINK_CENTER;
        col->add_child(std::move(emblem));
        add_label(*col, UITheme::make_heading(Loc::tf("Chương %d", static_cast<int64_t>(i + 1)), 17,
                                              ENDLESS_ACCENT.lightened(0.3)));
    }
    body->add_child(std::move(chapters));
    const Profile* profile = Profile::get();
    const int64_t best = profile ? profile->endless_best() : 0;
    body->add_child(
        _stat_row({{"moon", "Kỷ lục", Loc::tf("%d đêm", best)}, {"skull", "Chương xa nhất", endless_chapter(best)}},
                  ENDLESS_ACCENT));
    body->add_child(_reward_line(Loc::t("Mỗi 2 đêm vượt kỷ lục = 1 Huân Chương")));

    const std::string mode(GameModes::ENDLESS);
    const Json save = current_save(mode);
    // A run that can go on gets two buttons, continue and restart; otherwise a single start button
    // takes the same name, "EndlessPlay".
    if (!save.empty()) {
        auto go_on = UITheme::make_button(Loc::tf("Tiếp tục đêm %d", save_night(save)), 72, ENDLESS_ACCENT);
        go_on->name = "EndlessPlay";
        go_on->pressed.connect(this, [this, mode] { _continue(mode); });
        body->add_child(std::move(go_on));
        auto again = UITheme::make_button(Loc::t("Chơi lại từ đêm 1"), 56, UITheme::WARN);
        again->name = "EndlessRestart";
        // Restarting would delete a run that can still be continued, so _start() is reached only
        // through the popup's option.
        again->pressed.connect(this, [this, mode] {
            std::vector<PopupOption> options;
            options.push_back({Loc::t("Xoá và chơi lại"), UITheme::ACCENT, [this, mode] { _start(mode); }});
            open_popup(ModalPopup::create(Loc::t("Chơi lại từ đầu?"),
                                          Loc::t("Ván Vô Tận đang lưu sẽ bị xoá (kỷ lục vẫn được giữ)."),
                                          std::move(options)));
        });
        body->add_child(std::move(again));
    } else {
        auto start = UITheme::make_button(Loc::t("Bắt đầu Vô Tận"), 72, ENDLESS_ACCENT);
        start->name = "EndlessPlay";
        start->pressed.connect(this, [this, mode] { save_damaged(mode) ? _ask_start_over(mode) : _start(mode); });
        body->add_child(std::move(start));
    }
    return card;
}

std::unique_ptr<ChallengeCard> Challenges::_daily_card() {
    auto card = ChallengeCard::make(DAILY_ACCENT, ChallengeCard::Style::DAILY);
    card->name = "DailyCard";
    VBoxContainer* body = card->body;
    // The date is read once and reused for the battlefield, the completion mark, the modifiers and
    // the red dot, so they agree even if midnight passes during the build.
    const std::string date = GameModes::today();
    const std::string source = GameModes::daily_source(date);
    const Profile* profile = Profile::get();
    const bool done = profile && profile->daily_done(date);

    // Reorders eight characters from YYYYMMDD to DD/MM/YYYY; a date of any other length is shown
    // unchanged.
    const std::string shown_date =
        date.size() == 8 ? fmt("%s/%s/%s", date.substr(6, 2), date.substr(4, 2), date.substr(0, 4)) : date;
    body->add_child(_head(Loc::t("THỬ THÁCH HẰNG NGÀY"), shown_date, DAILY_ACCENT));

    auto source_row = centred_row(16);
    CampaignRecord record = ItemDB::campaign(source);
    std::unique_ptr<Control> emblem = CampaignSelect::campaign_emblem(record ? *record : Json::object(), 96);
    emblem->size_flags_v = SIZE_SHRINK_CENTER;
    source_row->add_child(std::move(emblem));
    auto* col = source_row->add<VBoxContainer>();
    col->set_separation(2);
    col->alignment = BoxAlign::Center;
    col->mouse_filter = MouseFilter::Ignore;
    add_label(*col, UITheme::make_label(Loc::t("Chiến trường hôm nay"), 17, UITheme::TEXT_DIM));
    // The source id stands in for the name when the record is missing or has no name.
    add_label(*col, UITheme::make_heading(record ? json::get_string(*record, "name", source) : source, 26,
                                          ItemDB::campaign_accent(source), HAlign::Left));
    add_label(*col, UITheme::make_label(
                        Loc::tf("%d đêm · đêm cuối có trùm", static_cast<int64_t>(GameModes::DAILY_NIGHTS.size())), 17,
                        UITheme::TEXT_DIM));
    body->add_child(std::move(source_row));

    body->add_child(ResultPopup::section_title(Loc::t("Luật lạ hôm nay")));
    auto chips = std::make_unique<HBoxContainer>();
    chips->set_separation(10);
    chips->mouse_filter = MouseFilter::Ignore;
    // Null entries are skipped, so a modifier that couldn't be found leaves no empty chip.
    for (const DailyMod* mod : GameModes::daily_mods(date))
        if (mod)
            chips->add_child(_mod_chip(*mod));
    body->add_child(std::move(chips));
    body->add_child(_reward_line(Loc::t("Hoàn thành: +8 Huân Chương (mỗi ngày một lần)")));

    Label* reset = add_label(
        *body, UITheme::make_heading(Loc::tf("Làm mới sau %s", _until_midnight()), 19, DAILY_ACCENT.lightened(0.3)));
    reset->name = "DailyReset";
    // This handle is how update() finds the countdown; the text set above covers the time until
    // its first refresh.
    _reset = reset;
    if (done)
        add_label(*body, UITheme::make_heading(Loc::t("✓ Đã hoàn thành hôm nay"), 20, UITheme::GOOD));

    const std::string mode(GameModes::DAILY);
    const Json save = current_save(mode);
    std::unique_ptr<Button> play;
    if (!save.empty()) {
        play = UITheme::make_button(Loc::tf("Tiếp tục đêm %d", save_night(save)), 72, DAILY_ACCENT);
        play->pressed.connect(this, [this, mode] { _continue(mode); });
    } else {
        // Having finished today's challenge doesn't lock it: the button stays usable, and only its
        // wording and colour change.
        play = UITheme::make_button(done ? Loc::t("Chơi lại thử thách") : Loc::t("Nhận thử thách"), 72,
                                    done ? UITheme::TEXT_DIM : DAILY_ACCENT);
        play->pressed.connect(this, [this, mode] { save_damaged(mode) ? _ask_start_over(mode) : _start(mode); });
    }
    play->name = "DailyPlay";
    Button* shown = UITheme::add_to(*body, std::move(play));
    // The dot marks a challenge neither begun nor finished. Its condition looks the profile up
    // again at each call, so it turns false once this date is completed, without rebuilding the
    // card.
    if (save.empty() && !done)
        RedDot::watch(shown, [date] {
            const Profile* p = Profile::get();
            return p && !p->daily_done(date);
        });
    return card;
}

// ---- parts ------------------------------------------------------------------------------------------------------

ChallengeCard* Challenges::tower_card() const {
    // Like the other parts below, read through a handle: null until _build() has made the card.
    return _tower.get();
}

ChallengeCard* Challenges::endless_card() const {
    return _endless.get();
}

ChallengeCard* Challenges::daily_card() const {
    return _daily.get();
}

Label* Challenges::reset_label() const {
    return _reset.get();
}
