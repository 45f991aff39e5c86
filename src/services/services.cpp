#include "services/services.h"

#include "art/bake_cache.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"

namespace {
Services* g_services = nullptr;
}

Services::Services(ServicesOptions options) : _options(std::move(options)) {
    g_services = this;
    if (!_options.user_dir.empty()) {
        Files::set_user_dir(_options.user_dir);
    }
    if (!_options.content_dir.empty()) {
        Files::set_content_dir(_options.content_dir);
    }
    // Before anything reads the folder: what a killed process left half-written is of no use to anybody.
    Files::remove_stale_temporaries();
    if (_options.fake_clock) {
        Clock::set_fake(true);
        Clock::set_fake_unix(_options.fake_unix);
        Clock::set_fake_tz_minutes(_options.fake_tz_minutes);
    }
    _loc = std::make_unique<Loc>();
    // Start-up order: EventBus, Profile, GameState, Sfx, Sprites, Transition, Net; Toast, of the UI kit, is adopted
    // by the program afterwards.
    Loc::set_relocalize_hook(&ItemDB::relocalize);
    _server_clock = std::make_unique<ServerClock>();
    _event_bus = std::make_unique<EventBus>();
    _profile = std::make_unique<Profile>();
    _game_state = std::make_unique<GameState>(*_profile, _options.run);
    // Headless runs (tests, tools) take Vietnamese as the system language, so they never depend on the machine's.
    _sfx = std::make_unique<Sfx>(SfxOptions{!_options.headless, _options.headless ? "vi" : ""});

    // The atlas is drawn for the run's campaign in the theme of the player's look; it follows the run's campaign.
    std::shared_ptr<AtlasBaker> baker = _options.atlas_baker;
    if (!baker) {
        baker = _options.headless ? AtlasBaker::none() : AtlasBaker::display();
    }
    _bake_cache = std::make_unique<BakeCache>(baker);
    _sprites = std::make_unique<Sprites>(std::move(baker));
    _atlas_follows_campaign = _event_bus->campaign_changed.connect(
        [this](const std::string& campaign) { _sprites->on_campaign_changed(campaign, tower_theme(campaign)); });
    _sprites->start(_game_state->campaign, tower_theme());
    // Toast comes from the UI kit, which adopts it into this owner; the transition waits here for its first use.
    _transition = std::make_unique<Transition>();
    // Last: it listens to the profile and reads the run state.
    _net = std::make_unique<Net>(*_profile, *_game_state, _options.network, _options.net);
}

std::string Services::tower_theme(std::string_view campaign) const {
    std::string id = campaign.empty() ? _game_state->campaign : std::string(campaign);
    std::string look = json::get_string(_profile->data, "skin", "auto");
    return Sprites::tower_skin(id, look, _profile->has_skin(look));
}

Services::~Services() {
    // Newest first; the rest go in reverse start-up order, as the members are declared.
    while (!_adopted.empty())
        _adopted.pop_back();
    _event_bus->campaign_changed.disconnect(_atlas_follows_campaign);
    if (_options.fake_clock) {
        Clock::set_fake(false);
    }
    Loc::set_relocalize_hook(nullptr);
    if (g_services == this) {
        g_services = nullptr;
    }
}

Services* Services::get() {
    return g_services;
}
