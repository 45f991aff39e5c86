#pragma once
// Owns the game's global services for the whole program, created in start-up order (each finds ready those it
// uses) and destroyed in reverse. Services are reached by X::get(); tests build a fresh Services with options.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/connection.h"
#include "services/game_state.h"
#include "services/net_options.h"

class AtlasBaker;
class BakeCache;
class EventBus;
class Loc;
class ServerClock;
class GameState;
class Net;
class Profile;
class Sfx;
class Sprites;
class Transition;

struct ServicesOptions {
    // Per-user data folder; empty keeps the platform default.
    std::string user_dir;
    // Read-only packed content; empty keeps the default next to the program.
    std::string content_dir;
    // A fake clock for tests; the device clock when absent.
    bool fake_clock = false;
    int64_t fake_unix = 0;
    int fake_tz_minutes = 0;
    // No window, no audio device, no GPU.
    bool headless = true;
    // The online service may be reached.
    bool network = false;
    // Switches of the run state (tests turn rules off to isolate others).
    GameStateOptions run;
    // The offscreen baking of the sprite atlas and of the shared scene pictures (the menus' backdrop); none: the
    // display's, or never when headless.
    std::shared_ptr<AtlasBaker> atlas_baker;
    // The online client's address, credential store and test switches.
    NetOptions net;
};

class Services {
public:
    explicit Services(ServicesOptions options = {});
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The running instance, or null.
    static Services* get();
    const ServicesOptions& options() const { return _options; }

    // ---- sprite atlas ----
    // The tower theme of a campaign ("": the run's) from the player's chosen look and the campaign.
    std::string tower_theme(std::string_view campaign = "") const;

    // ---- services of higher layers ----
    // Keeps a global service that a higher library makes (the UI kit's toasts), which this one cannot name, for
    // the rest of the program; such services go first when Services goes, the last adopted first.
    template <class T> T* adopt(std::unique_ptr<T> service) {
        T* raw = service.get();
        if (raw)
            _adopted.push_back(std::shared_ptr<void>(std::move(service)));
        return raw;
    }

private:
    ServicesOptions _options;
    std::unique_ptr<Loc> _loc;
    std::unique_ptr<ServerClock> _server_clock;
    // In start-up order; destroyed in reverse.
    std::unique_ptr<EventBus> _event_bus;
    std::unique_ptr<Profile> _profile;
    std::unique_ptr<GameState> _game_state;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Sprites> _sprites;
    std::unique_ptr<BakeCache> _bake_cache;
    Connection _atlas_follows_campaign;
    std::unique_ptr<Transition> _transition;
    std::unique_ptr<Net> _net;
    std::vector<std::shared_ptr<void>> _adopted;
};
