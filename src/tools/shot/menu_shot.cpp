/*
 * Prepares menu screens in a chosen state for still pictures. build first writes the sample
 * progress a scene needs into the shared Profile, GameState and live-ops services, then creates
 * the screen that shows it. Popups can't be opened at that point, so small opener nodes are
 * attached as children and call their parent on their first update. The scene therefore has to be
 * updated at least once before such a popup appears.
 */
#include "tools/shot/menu_shot.h"

#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/node.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/v_box_container.h"
#include "menu/boot_screen.h"
#include "menu/campaign_select.h"
#include "menu/challenges.h"
#include "menu/main_menu.h"
#include "menu/pass_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/live_banner.h"
#include "ui/ui_theme.h"

namespace {

// Opens the campaign's popup once the screen has been built.
class PopupOpener : public Node {
public:
    std::string campaign;
    void update(double dt) override {
        (void)dt;
        // Opens once only, as update runs repeatedly. The flag is set before the parent is
        // checked, so under a parent of another type the node does nothing and doesn't try again.
        if (opened)
            return;
        opened = true;
        if (auto* screen = dynamic_cast<CampaignSelect*>(parent()))
            screen->_on_card_pressed(campaign);
    }

private:
    bool opened = false;
};

// Shows the start-up screen's offer of a newer version, as the desktop sees it.
class OfferOpener : public Node {
public:
    void update(double dt) override {
        (void)dt;
        if (opened)
            return;
        opened = true;
        // The offer is passed in directly, and build turns auto_check off for this screen.
        if (auto* boot = dynamic_cast<BootScreen*>(parent()))
            boot->show_offer({{"code", 999},
                              {"name", "3.11.0"},
                              {"url", "https://korvelin.example/ban-moi"},
                              {"notes", "Chiến dịch sự kiện mới, tháp mới và nhiều bản sửa lỗi."},
                              {"force", false}});
    }

private:
    bool opened = false;
};

// Opens one of the main menu's popups once the hub has been built.
class MenuPopupOpener : public Node {
public:
    std::string which;
    void update(double dt) override {
        (void)dt;
        if (opened)
            return;
        opened = true;
        // Any value other than "settings" opens the help; build passes the scene name, which is
        // either "settings" or "how-to-play" here.
        if (auto* menu = dynamic_cast<MainMenu*>(parent()))
            which == "settings" ? menu->_show_settings() : menu->_show_help();
    }

private:
    bool opened = false;
};

// Records on every card of the challenges page, and an endless run saved on its twelfth night.
void play_challenges() {
    Profile* profile = Profile::get();
    GameState* gs = GameState::get();
    if (!profile || !gs)
        return;
    profile->record_tower(7);
    profile->record_endless(25);
    // The campaign is chosen before the run is started, and the night is written between new_game
    // and save_game so that the saved run holds 12.
    gs->set_campaign(GameModes::ENDLESS);
    gs->new_game();
    gs->night = 12;
    gs->save_game();
}

// A run of the campaign saved on its fourth night and one earlier run won, so the cards show their states.
void play_some(const std::string& cid) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // This replaces the current run in the shared GameState and saves it, so it must run before a
    // screen that shows the run is created.
    gs->set_campaign(cid);
    gs->new_game();
    gs->night = 4;
    gs->save_game();
}

// Opens the pass's premium popup or its tier purchase once the screen has been built.
class PassPopupOpener : public Node {
public:
    bool tiers = false;
    void update(double dt) override {
        (void)dt;
        if (opened)
            return;
        opened = true;
        if (auto* screen = dynamic_cast<PassScreen*>(parent()))
            tiers ? screen->_open_buy_tiers() : screen->_open_premium();
    }

private:
    bool opened = false;
};

// A pass a few tiers up, two rewards claimed, medals to spend; a few quests finished, one claimed.
void play_pass() {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    profile->add_medals(420);
    // XP comes before the claims, so that tiers 1 and 2 are already reached when they are claimed.
    LiveOps::add_xp(5 * LiveOps::PASS_XP_PER_TIER + 600);
    LiveOps::claim_tier(1);
    LiveOps::claim_tier(2);
    Json daily = LiveOps::daily_quests();
    // Adding a quest's whole target to its metric reaches the target from any starting count of
    // zero or more. Quests whose definition isn't found are skipped, and a list shorter than three
    // is fine.
    for (size_t i = 0; i < daily.size() && i < 3; i++)
        if (const QuestDef* def = LiveOps::quest_def(json::get_string(daily[i], "id", "")))
            profile->stat_add(def->metric, def->target);
    Json weekly = LiveOps::weekly_quests();
    if (!weekly.empty())
        if (const QuestDef* def = LiveOps::quest_def(json::get_string(weekly[0], "id", "")))
            profile->stat_add(def->metric, def->target);
    // Fetched again because the first list was taken before the stats changed. The loop stops
    // after one claim, which leaves the other finished quests unclaimed.
    daily = LiveOps::daily_quests();
    for (Json& q : daily)
        if (LiveOps::quest_done(q)) {
            LiveOps::claim_quest(q, false);
            break;
        }
    LiveOps::take_receipt();
    profile->save();
}

// Every style of the live-ops banner, one under the other, a few with their countdowns.
std::unique_ptr<Node> banner_sheet() {
    auto root = std::make_unique<MarginContainer>();
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->set_margins(20, 20, 20, 20);
    root->set_theme(UITheme::get_theme());
    auto* column = root->add<VBoxContainer>();
    column->set_separation(14);
    // Paired with LiveBanner::STYLES by index. There are 13 colours, so a fourteenth style needs
    // another one here, or accents[i] would read past the end.
    const Color accents[] = {{0.9, 0.2, 0.2},   {1.0, 0.5, 0.15}, {1.0, 0.7, 0.3},  {0.95, 0.25, 0.6}, {1.0, 0.55, 0.1},
                             {1.0, 0.55, 0.75}, {0.5, 0.8, 1.0},  {1.0, 0.3, 0.15}, {1.0, 0.35, 0.5},  {1.0, 0.8, 0.4},
                             {0.45, 0.75, 1.0}, {1.0, 0.7, 0.3},  {0.95, 0.25, 0.3}};
    const int64_t today = LiveOps::day();
    for (size_t i = 0; i < LiveBanner::STYLES.size(); i++) {
        const std::string style(LiveBanner::STYLES[i]);
        // Cycles through three cases: styles 0, 3, 6 end in two days, styles 1, 4, 7 end today,
        // and styles 2, 5, 8 get -1.
        const int64_t end = i % 3 == 0 ? today + 2 : (i % 3 == 1 ? today : -1);
        std::unique_ptr<LiveBanner> b = LiveBanner::make(style, style, "", accents[i], end, 150);
        if (style == "wheel")
            b->set_ticket_count(3);
        // Overrides the end day chosen above, so that this banner starts tomorrow and shows an
        // event still to come.
        if (style == "winter") {
            b->start_day = today + 1;
            b->end_day = today + 5;
        }
        column->add_child(std::move(b));
    }
    return root;
}

} // namespace

// Keep this list in step with build, which doesn't reject unknown names: a scene that matches none
// of its branches gets the campaign selection.
bool MenuShot::handles(std::string_view scene) {
    return scene == "boot" || scene == "main-menu" || scene == "main-menu-supply" || scene == "settings" ||
           scene == "how-to-play" || scene == "campaign-select" || scene == "campaign-start" || scene == "challenges" ||
           scene == "pass" || scene == "pass-missions" || scene == "pass-premium" || scene == "pass-tiers" ||
           scene == "live-banner";
}

std::unique_ptr<Node> MenuShot::build(std::string_view scene, const std::string& campaign) {
    // "offer" is not a campaign but a switch for the boot scene, so it is replaced by the default
    // campaign here, as an empty name is.
    const std::string cid = campaign.empty() || campaign == "offer" ? std::string(ItemDB::DEFAULT_CAMPAIGN) : campaign;
    GameState* gs = GameState::get();
    if (gs)
        gs->menu.intro_played = true;
    if (scene == "boot") {
        auto boot = std::make_unique<BootScreen>();
        boot->auto_check = false;
        if (campaign == "offer")
            boot->add<OfferOpener>();
        return boot;
    }
    if (scene == "live-banner")
        return banner_sheet();
    if (scene.starts_with("pass")) {
        play_pass();
        // The tab is stored before PassScreen is created, so the screen finds it already set.
        if (gs)
            gs->menu.pass_tab = scene == "pass-missions" ? 1 : 0;
        auto screen = std::make_unique<PassScreen>();
        if (scene == "pass-premium" || scene == "pass-tiers")
            screen->add<PassPopupOpener>()->tiers = scene == "pass-tiers";
        return screen;
    }
    if (scene == "main-menu" || scene == "main-menu-supply" || scene == "settings" || scene == "how-to-play") {
        play_some(cid);
        if (scene == "main-menu-supply") {
            // Opened an hour and a quarter ago, on the third day of a check-in streak.
            ServerClock* clock = ServerClock::get();
            // Checks in three times, moving the clock on by 86400 seconds, one day, before the
            // second and third. Without a clock the loop doesn't run at all, so there is no
            // streak.
            for (int day = 0; day < 3 && clock; day++) {
                if (day > 0)
                    clock->set_server_time(ServerClock::utc_now() + 86400);
                LiveOps::claim_checkin();
            }
            LiveOps::claim_supply();
            LiveOps::take_receipt();
            // The clock moves 4500 seconds on after the supply was claimed; moving it earlier
            // would show a supply that had just been opened.
            if (clock)
                clock->set_server_time(ServerClock::utc_now() + 75 * 60);
        }
        auto menu = std::make_unique<MainMenu>();
        if (scene == "settings" || scene == "how-to-play")
            menu->add<MenuPopupOpener>()->which = std::string(scene);
        return menu;
    }
    if (scene == "challenges") {
        play_challenges();
        return std::make_unique<Challenges>();
    }
    // Reached by both campaign scenes. The group is set from the campaign itself, so the list can
    // show the card that PopupOpener presses.
    if (gs)
        gs->menu.campaign_group = ItemDB::campaign_group(cid);
    play_some(cid);
    auto screen = std::make_unique<CampaignSelect>();
    if (scene == "campaign-start")
        screen->add<PopupOpener>()->campaign = cid;
    return screen;
}
