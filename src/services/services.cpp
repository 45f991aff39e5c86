#include "services/services.h"

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/sfx.h"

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
    // Start-up order: EventBus, Profile, GameState, Sfx, Sprites, Toast, Transition, Net. Each service is added
    // here as it is built.
    Loc::set_relocalize_hook(&ItemDB::relocalize);
    _server_clock = std::make_unique<ServerClock>();
    _event_bus = std::make_unique<EventBus>();
    _profile = std::make_unique<Profile>();
    _game_state = std::make_unique<GameState>(*_profile, _options.run);
    // Headless runs (tests, tools) take Vietnamese as the system language, so they never depend on the machine's.
    _sfx = std::make_unique<Sfx>(SfxOptions{!_options.headless, _options.headless ? "vi" : ""});
}

Services::~Services() {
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
