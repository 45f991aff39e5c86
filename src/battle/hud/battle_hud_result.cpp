// BattleHud, the night's result: the popup that closes every night played on screen, chosen by the report's type
// (a won night, the campaign won, a lost night, the run over), built from the UI kit's result blocks, and its one
// button to the next scene.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "data/enemy_data.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "engine/core/format.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "ui/modal_popup.h"
#include "ui/result_banner.h"
#include "ui/result_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color VICTORY_GOLD{1.0, 0.78, 0.3, 1};
constexpr Color LOSS_RED = UITheme::ACCENT.lightened(0.3);

} // namespace

int BattleHud::_night_stars(int core_hp, int core_max) {
    return ResultPopup::night_stars(core_hp, core_max);
}

// Formats whole minutes and drops the seconds: 59 s gives 0 minutes, while 3725 s gives 62
// minutes, shown as 1 hour 02 minutes. NaN, infinite, zero and negative input become 0 before the
// cast, because converting a non-finite value to an integer is undefined.
std::string BattleHud::_format_time(double seconds) {
    const int64_t whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    const int64_t m = whole / 60;
    if (m >= 60)
        return Loc::tf("%d giờ %02d phút", m / 60, m % 60);
    return Loc::tf("%d phút", m);
}

void BattleHud::show_result(bool won, const Json& report) {
    // The popup follows the report's type alone.
    (void)won;
    Battle* b = battle();
    const GameState* gs = GameState::get();
    if (!b || !gs)
        return;
    const std::string type = json::get_string(report, "type", "");
    const Json& report_stats = json::get_object(report, "night_stats");
    // The report's night stats are used only when that key holds an object; otherwise the battle's
    // own counters stand in. Both stats and run_stats matter below: the first covers this night,
    // the second the whole run.
    const Json& stats = report.contains("night_stats") && report_stats.is_object() ? report_stats : b->night_stats;
    const Json& run_stats = gs->stats;
    const int64_t run_kills = json::get_int(run_stats, "kills", 0);
    const double play_time = json::get_number(run_stats, "play_time", 0);
    // The night just fought: its record's number, else the battle's own (the run has moved on after a win).
    const int n = json::get_int32(b->night_data, "night", b->night_number);
    const std::string night_title = json::get_string(b->night_data, "title", "");
    const Color accent = ItemDB::campaign_accent(gs->campaign);
    // The campaign record may be missing. The name then stays empty, and the victory branch falls
    // back to its default text.
    CampaignRecord campaign = ItemDB::campaign();
    const std::string campaign_name = campaign ? json::get_string(*campaign, "name", "") : std::string();
    // Decides where the end of a run leads: a mode returns to the challenges scene, a campaign to
    // the campaign list.
    const bool is_mode = GameModes::is_mode(gs->campaign);
    Handle<BattleHud> self(this);
    // Builds the button callback for a scene. It captures the name as a view, not a copy, so the
    // text must outlive the popup. The calls below pass GameState's scene constants.
    auto go = [self](std::string_view scene) {
        return [self, scene] {
            if (BattleHud* h = self.get())
                h->_go(scene);
        };
    };

    // Who leaked, for the dawn popup.
    std::string leak_note;
    for (const auto& [id, count] : json::get_object(stats, "leaked_by").items()) {
        // Counts of zero or less are left out, and an enemy id without data is shown as the raw
        // id. Counts of 2, 0 and 1 for A, B and C give "2 A, 1 C".
        const int64_t c = json::to_int(count, 0);
        if (c <= 0)
            continue;
        const EnemyData* e = ItemDB::enemy(id);
        leak_note += (leak_note.empty() ? "" : ", ") + fmt("%d %s", c, e ? e->display_name : id);
    }
    // The prefix is added only to a list with entries, so an empty leak_note still means that
    // nothing leaked by name, which the won branch tests.
    if (!leak_note.empty())
        leak_note = Loc::t("Lọt vào lõi: ") + leak_note;

    // Each branch below fills blocks in the order they are to appear, adds one option and creates
    // the popup. Both lists are moved into the popup, so nothing may be added to them after the
    // create call.
    std::vector<std::unique_ptr<Control>> blocks;
    std::vector<PopupOption> options;
    std::unique_ptr<ModalPopup> popup;
    if (type == "victory") {
        // The campaign's own closing text comes first. A missing record, or an empty text in it,
        // leads to the translated default.
        std::string text = campaign ? json::get_string(*campaign, "victory_text", "") : std::string();
        if (text.empty())
            text = Loc::t(ItemDB::DEFAULT_VICTORY_TEXT);
        blocks.push_back(ResultPopup::quote(text, VICTORY_GOLD));
        blocks.push_back(ResultPopup::stat_tiles(
            {{"skull", Json(run_kills), Loc::t("Tổng quái diệt"), UITheme::TEXT},
             {"hope", Json(fmt("%d/%d", gs->hope, gs->max_hope())), Loc::t("Hy Vọng giữ được"), UITheme::WARN},
             {"clock", Json(_format_time(play_time)), Loc::t("Thời gian chơi"), UITheme::TECH}}));
        // The same number is passed as progress and as total, so the track is shown complete.
        blocks.push_back(ResultPopup::night_track(gs->max_nights(), gs->max_nights(), accent));
        blocks.push_back(
            ResultPopup::medal_row(json::get_int(report, "medals", 0), json::get_int(report, "charms", 0)));
        options.push_back({Loc::t("Chọn chiến dịch khác"), UITheme::GOOD,
                           go(is_mode ? GameState::SCENE_CHALLENGES : GameState::SCENE_CAMPAIGNS)});
        // The remaining hope serves as the rating here, where a won night passes _night_stars. It
        // is clamped to 0 to 3, so a hope of 5 still gives 3.
        popup = ResultPopup::create(ResultBanner::VICTORY, Loc::t("CHIẾN THẮNG!"), campaign_name, VICTORY_GOLD,
                                    std::clamp(gs->hope, 0, 3), std::move(blocks), std::move(options));
    } else if (type == "won") {
        // A missing count reads as 0, which also colours the tile as a clean night. One leak is
        // enough to turn it red.
        const int leaks = json::get_int32(stats, "leaks", 0);
        blocks.push_back(ResultPopup::stat_tiles(
            {{"skull", Json(json::get_int(stats, "kills", 0)), Loc::t("Quái đã diệt"), UITheme::TEXT},
             {"breach", Json(leaks), Loc::t("Lọt vào lõi"), leaks == 0 ? UITheme::GOOD : LOSS_RED},
             {"core", Json(fmt("%d/%d", b->core_hp, b->core_max_hp)), Loc::t("Máu lõi"), UITheme::TECH}}));
        if (!leak_note.empty())
            blocks.push_back(ResultPopup::note(leak_note, LOSS_RED, 17));
        // Every resource key gets an entry, with 0 where the night's stats have none, so the
        // pickup block receives a complete object.
        Json pickups = Json::object();
        for (std::string_view key : GameState::RESOURCE_KEYS)
            pickups[std::string(key)] = json::get_int(stats, key, 0);
        blocks.push_back(ResultPopup::side_by_side(
            ResultPopup::resource_block(Loc::t("Nhặt trong trận"), pickups, "+"),
            ResultPopup::resource_block(Loc::t("Phần thưởng đêm"), json::get_object(report, "reward"), "+")));
        // Progress and subtitle use n, the night just fought, while the button uses gs->night.
        // After winning night 4 with the run already on 5, the subtitle names night 4 and the
        // button day 5.
        const auto [done, total] = gs->track_progress(n);
        blocks.push_back(ResultPopup::night_track(done, total, accent));
        blocks.push_back(
            ResultPopup::medal_row(json::get_int(report, "medals", 0), json::get_int(report, "charms", 0)));
        options.push_back({Loc::tf("Về thành (ngày %d)", gs->night), UITheme::GOOD, go(GameState::SCENE_CITY)});
        const std::string night_text = gs->night_text(n);
        // A night without a title gets the short subtitle, which avoids a separator with nothing
        // after it.
        const std::string subtitle =
            night_title.empty() ? Loc::tf("Đêm %s", night_text) : Loc::tf("Đêm %s · %s", night_text, night_title);
        popup = ResultPopup::create(ResultBanner::DAWN, Loc::t("BÌNH MINH ĐÃ ĐẾN"), subtitle, UITheme::GOOD,
                                    _night_stars(b->core_hp, b->core_max_hp), std::move(blocks), std::move(options));
    } else if (type == "game_over") {
        // Hope is given as a literal 0, so this row shows the end of the run without depending on
        // the stored value.
        blocks.push_back(ResultPopup::hope_row(0, gs->max_hope(), true));
        blocks.push_back(ResultPopup::note(Loc::t("Ngọn lửa Hy Vọng cuối cùng đã tắt. Bóng tối nuốt trọn thành phố."),
                                           UITheme::TEXT, 20));
        // The first tile is the night reached; the other two are totals of the whole run, not of
        // this night.
        blocks.push_back(ResultPopup::stat_tiles(
            {{"moon", Json(gs->night_text(n)), Loc::t("Trụ tới đêm"), UITheme::WARN},
             {"skull", Json(run_kills), Loc::t("Tổng quái diệt"), UITheme::TEXT},
             {"clock", Json(_format_time(play_time)), Loc::t("Thời gian chơi"), UITheme::TECH}}));
        // Without a profile no record line is added. The tower mode is tested before the general
        // endless check, so it shows its floors even if that check would also hold.
        const Profile* profile = Profile::get();
        // Each endless mode shows its own record: the weekly tower its best floor, the endless run its nights.
        if (profile && gs->campaign == GameModes::TOWER)
            blocks.push_back(
                ResultPopup::note(Loc::tf("Kỷ lục Tháp Vô Tận: %d tầng", profile->tower_best()), UITheme::WARN, 20));
        else if (profile && gs->is_endless())
            blocks.push_back(
                ResultPopup::note(Loc::tf("Kỷ lục Vô Tận: %d đêm", profile->endless_best()), UITheme::WARN, 20));
        // Label and destination follow the same test, so "Thử lại" goes with the challenges scene
        // and "Chọn chiến dịch" with the campaign list.
        options.push_back({Loc::t(is_mode ? "Thử lại" : "Chọn chiến dịch"), UITheme::ACCENT,
                           go(is_mode ? GameState::SCENE_CHALLENGES : GameState::SCENE_CAMPAIGNS)});
        popup = ResultPopup::create(ResultBanner::GAME_OVER, Loc::t("KORVELIN SỤP ĐỔ"), campaign_name, UITheme::ACCENT,
                                    -1, std::move(blocks), std::move(options));
    } else {
        // "lost", and any report without a known type.
        const Json& destroyed = json::get_array(report, "towers_destroyed");
        std::string names;
        // Only string entries are listed by name, while the tile below counts the whole array. An
        // array of two names gives "A, B" and a count of 2.
        for (const Json& t : destroyed)
            if (t.is_string())
                names += (names.empty() ? "" : ", ") + t.get<std::string>();
        // Unlike the end of a run, this row reads the hope that the run still has.
        blocks.push_back(ResultPopup::hope_row(gs->hope, gs->max_hope(), true));
        blocks.push_back(ResultPopup::stat_tiles(
            {{"skull", Json(json::get_int(stats, "kills", 0)), Loc::t("Quái đã diệt"), UITheme::TEXT},
             {"tower", Json(static_cast<int64_t>(destroyed.size())), Loc::t("Tháp bị phá"), LOSS_RED},
             {"wall", Json(json::get_int(report, "walls_destroyed", 0)), Loc::t("Tường bị phá"), UITheme::WARN}}));
        // The line of lost towers appears only when there is at least one name to show.
        if (!names.empty())
            blocks.push_back(ResultPopup::note(Loc::t("Mất: ") + names, LOSS_RED, 17));
        blocks.push_back(
            ResultPopup::resource_block(Loc::t("Tài nguyên bị cướp"), json::get_object(report, "resources_lost"), "-"));
        options.push_back({Loc::t("Về thành xây lại"), UITheme::WARN, go(GameState::SCENE_CITY)});
        // Both losing branches pass -1 where the winning ones pass a rating from 0 up.
        popup = ResultPopup::create(ResultBanner::DEFEAT, Loc::t("ĐÊM THẤT THỦ"),
                                    Loc::tf("Lõi bị phá · phải đánh lại đêm %d", gs->night), UITheme::ACCENT, -1,
                                    std::move(blocks), std::move(options));
    }
    // Each branch, including the final else, has assigned popup by now, so this one call serves
    // all the outcomes.
    _open_popup(std::move(popup));
    // The warning follows the popup and does not replace it: the result and its button stay usable
    // even when the run could not be saved. A report without the key counts as saved.
    if (json::get_bool(report, "save_failed", false))
        show_toast(Loc::t("Không lưu được lượt chơi! Hãy kiểm tra bộ nhớ của máy."), 5.0);
}
