#include "tools/shot/menu_shot.h"

#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/node.h"
#include "menu/boot_screen.h"
#include "menu/campaign_select.h"
#include "menu/challenges.h"
#include "menu/main_menu.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

// Opens the campaign's popup once the screen has been built.
class PopupOpener : public Node {
public:
    std::string campaign;
    void update(double dt) override {
        (void)dt;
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
        std::string notes = "Chiến dịch sự kiện mới, tháp mới và nhiều bản sửa lỗi.";
        if (long_notes) {
            notes.clear();
            for (int i = 1; i <= 60; i++)
                notes += fmt("Sửa lỗi số %d trong trận đêm.\n", static_cast<int64_t>(i));
        }
        if (auto* boot = dynamic_cast<BootScreen*>(parent()))
            boot->show_offer({{"code", 999},
                              {"name", "3.11.0"},
                              {"url", "https://korvelin.example/ban-moi"},
                              {"notes", Net::plain_text(notes, Net::LONG_TEXT_MAX, true)},
                              {"force", false}});
    }
    // Sixty lines of notes, more than the offer shows.
    bool long_notes = false;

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
    gs->set_campaign(cid);
    gs->new_game();
    gs->night = 4;
    gs->save_game();
}

} // namespace

bool MenuShot::handles(std::string_view scene) {
    return scene == "boot" || scene == "main-menu" || scene == "main-menu-supply" || scene == "settings" ||
           scene == "how-to-play" || scene == "campaign-select" || scene == "campaign-start" || scene == "challenges";
}

std::unique_ptr<Node> MenuShot::build(std::string_view scene, const std::string& campaign) {
    const bool named = !campaign.empty() && campaign != "offer" && campaign != "offer-long" && campaign != "damaged";
    const std::string cid = named ? campaign : std::string(ItemDB::DEFAULT_CAMPAIGN);
    GameState* gs = GameState::get();
    if (gs)
        gs->menu.intro_played = true;
    if (scene == "boot") {
        auto boot = std::make_unique<BootScreen>();
        boot->auto_check = false;
        if (campaign == "offer" || campaign == "offer-long")
            boot->add<OfferOpener>()->long_notes = campaign == "offer-long";
        return boot;
    }
    if (scene == "main-menu" || scene == "main-menu-supply" || scene == "settings" || scene == "how-to-play") {
        play_some(cid);
        if (scene == "main-menu-supply") {
            // Opened an hour and a quarter ago, on the third day of a check-in streak.
            ServerClock* clock = ServerClock::get();
            for (int day = 0; day < 3 && clock; day++) {
                if (day > 0)
                    clock->set_server_time(ServerClock::utc_now() + 86400);
                LiveOps::claim_checkin();
            }
            LiveOps::claim_supply();
            LiveOps::take_receipt();
            if (clock)
                clock->set_server_time(ServerClock::utc_now() + 75 * 60);
        }
        // A run save cut short: no continue, and the notice of it.
        if (campaign == "damaged" && gs)
            Files::write_user(gs->save_file(cid), "{\"version\": 2, \"campaign\": \"blood_m");
        auto menu = std::make_unique<MainMenu>();
        if (scene == "settings" || scene == "how-to-play")
            menu->add<MenuPopupOpener>()->which = std::string(scene);
        return menu;
    }
    if (scene == "challenges") {
        play_challenges();
        return std::make_unique<Challenges>();
    }
    if (gs)
        gs->menu.campaign_group = ItemDB::campaign_group(cid);
    play_some(cid);
    auto screen = std::make_unique<CampaignSelect>();
    if (scene == "campaign-start")
        screen->add<PopupOpener>()->campaign = cid;
    return screen;
}
