#include "services/services.h"

#include "data/item_db.h"
#include "engine/core/files.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/loc.h"
#include "services/net.h"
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
    if (_options.fake_clock) {
        Clock::set_fake(true);
        Clock::set_fake_unix(_options.fake_unix);
        Clock::set_fake_tz_minutes(_options.fake_tz_minutes);
    }
    Loc::reset();
    // Start-up order: EventBus, Profile, GameState, Sfx, Sprites, Toast, Transition, Net. Each service is added
    // here as it is built.
    Loc::set_relocalize_hook(&ItemDB::relocalize);
    _event_bus = std::make_unique<EventBus>();
    _profile = std::make_unique<Profile>();
    _game_state = std::make_unique<GameState>(*_profile);
    // Headless runs (tests, tools) take Vietnamese as the system language, so they never depend on the machine's.
    _sfx = std::make_unique<Sfx>(SfxOptions{!_options.headless, _options.headless ? "vi" : ""});
    // Last: it listens to the profile and reads the run state.
    _net = std::make_unique<Net>(*_profile, *_game_state, _options.network, _options.net);
}

Services::~Services() {
    if (_options.fake_clock) {
        Clock::set_fake(false);
    }
    Loc::set_relocalize_hook(nullptr);
    Loc::reset();
    if (g_services == this) {
        g_services = nullptr;
    }
}

Services* Services::get() {
    return g_services;
}
