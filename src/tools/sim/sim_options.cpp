/*
 * Turns the simulator's command line into a filled options object, or into one error text and no
 * options. Arguments are read left to right, and each value is checked for form and range as it is
 * met; rules that involve the whole command line wait until the loop ends. Whether a campaign,
 * tower or slot exists is not checked here, since that needs the game data the caller loads later.
 */
#include "tools/sim/sim_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/core/calendar.h"

namespace {

// Accepts the text only if the whole of it is one number that fits T: "12" passes, while "12x", "
// 12", "+12" and an empty text fail. A partial match such as "12x" still writes 12 to `out`, so
// callers must go by the result.
template <class T> bool to_number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Keeps empty parts, so n separators give n + 1 parts: "3::2" gives "3", "" and "2", and an empty
// text gives one empty part. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// "3:tower_frost:2,5:tower_archer" appends slot 3 at level 2 and slot 5 at the default level 1. An
// empty item, as a trailing comma leaves, is an error. Items before a bad one stay in `out`.
bool parse_build(std::string_view text, std::vector<SimBuild>& out, std::string& error) {
    for (std::string_view item : split(text, ',')) {
        std::vector<std::string_view> f = split(item, ':');
        SimBuild b;
        // The count is tested first, so the fields indexed after it exist.
        if (f.size() < 2 || f.size() > 3 || !to_number(f[0], b.slot) || b.slot < 0 || f[1].empty() ||
            (f.size() == 3 && (!to_number(f[2], b.level) || b.level < 1 || b.level > 3))) {
            error = "--build: '" + std::string(item) + "' is not SLOT:TOWER[:LEVEL] (level 1 to 3)";
            return false;
        }
        b.tower = std::string(f[1]);
        out.push_back(b);
    }
    return true;
}

} // namespace

std::string SimOptions::usage() {
    return "usage: korvelin-sim --campaign ID [--tier N] [--night N | --nights N] [--build SLOT:TOWER[:LEVEL],...]\n"
           "                    [--auto] [--player simple|full] [--fresh-profile] [--speed 1|2|3] [--fps N]\n"
           "                    [--seed N] [--date YYYY-MM-DD] [--data DIR] [--content DIR]\n"
           "Plays nights headless and prints one JSON object per night. ID may also be endless, daily or tower.\n"
           "With --auto at a tier above 0 the player first wins the tiers below it and spends the medals they paid;\n"
           "--fresh-profile plays the tier on a fresh profile.\n";
}

// Expects `error` to be empty on entry, because the branches below prefer a text already in it to
// their own. A repeated option overrides the earlier value, except --build, which adds to the
// list.
std::optional<SimOptions> SimOptions::parse(int argc, char** argv, std::string& error) {
    SimOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moving the loop's own index keeps the value from being read as an option next.
            // Whatever follows is taken, even if it starts with dashes.
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--auto") {
            o.autoplay = true;
        } else if (arg == "--fresh-profile") {
            o.fresh_profile = true;
        } else if (arg == "--campaign") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.campaign = std::string(v);
        } else if (arg == "--tier") {
            // An out-of-range number does reach the field, but the options are dropped with the
            // return.
            if (!value(v) || !to_number(v, o.tier) || o.tier < 0 || o.tier > 3) {
                // A text already set says that the value is missing, which is more exact than the
                // range.
                error = error.empty() ? "--tier: 0 to 3" : error;
                return std::nullopt;
            }
        } else if (arg == "--night") {
            if (!value(v) || !to_number(v, o.night) || o.night < 1) {
                error = error.empty() ? "--night: a night number from 1" : error;
                return std::nullopt;
            }
        } else if (arg == "--nights") {
            if (!value(v) || !to_number(v, o.nights) || o.nights < 1) {
                error = error.empty() ? "--nights: a count from 1" : error;
                return std::nullopt;
            }
        } else if (arg == "--build") {
            if (!value(v) || !parse_build(v, o.build, error)) {
                error = error.empty() ? "--build needs a value" : error;
                return std::nullopt;
            }
        } else if (arg == "--player") {
            if (!value(v) || (v != "simple" && v != "full")) {
                error = error.empty() ? "--player: simple or full" : error;
                return std::nullopt;
            }
            o.player = v == "full" ? Player::FULL : Player::SIMPLE;
        } else if (arg == "--date") {
            std::optional<int64_t> day = std::nullopt;
            // The length test admits a bare date only, so the noon offset below starts from
            // midnight.
            if (value(v) && v.size() == 10) {
                day = cal::parse_datetime(v);
            }
            if (!day) {
                error = error.empty() ? "--date: a date YYYY-MM-DD" : error;
                return std::nullopt;
            }
            // Noon, so the date holds whatever the day's rules read of the hour.
            o.date_unix = *day + 12 * 3600;
        } else if (arg == "--speed") {
            if (!value(v) || !to_number(v, o.speed) || o.speed < 1 || o.speed > 3) {
                error = error.empty() ? "--speed: 1, 2 or 3" : error;
                return std::nullopt;
            }
        } else if (arg == "--fps") {
            if (!value(v) || !to_number(v, o.fps) || o.fps < FPS_MIN || o.fps > FPS_MAX) {
                // Below 10 frames a second the battle would cap each frame at 0.1 s anyway.
                error = error.empty() ? "--fps: 10 to 1000" : error;
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            // The seed is unsigned, so a minus sign fails the parse.
            if (!value(v) || !to_number(v, o.seed)) {
                error = error.empty() ? "--seed: a whole number from 0" : error;
                return std::nullopt;
            }
        } else if (arg == "--data") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.data_dir = std::string(v);
        } else if (arg == "--content") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.content_dir = std::string(v);
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the options does not matter.
    if (o.campaign.empty()) {
        error = "--campaign is required";
        return std::nullopt;
    }
    // Both options refuse values below 1, so 0 here means not given.
    if (o.night > 0 && o.nights > 0) {
        error = "--night and --nights exclude each other";
        return std::nullopt;
    }
    return o;
}
