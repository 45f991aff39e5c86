#pragma once
// Owns the game's global services for the whole program, created in start-up order (each finds ready those it
// uses) and destroyed in reverse. Services are reached by X::get(); tests build a fresh Services with options.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "services/net_options.h"

class EventBus;
class GameState;
class Net;
class Profile;
class Sfx;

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

private:
    ServicesOptions _options;
    // In start-up order; destroyed in reverse.
    std::unique_ptr<EventBus> _event_bus;
    std::unique_ptr<Profile> _profile;
    std::unique_ptr<GameState> _game_state;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Net> _net;
};
