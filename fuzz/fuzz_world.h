#pragma once
// What the file-loader fuzz targets share: a temporary user folder, the build's packed content and the game's
// services on a fake clock, made once per fuzzing process. Log lines are captured and dropped after each input, so
// that a long run does not gather them.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "services/services.h"

class FuzzWorld {
public:
    // The one world of this process.
    static FuzzWorld& get() {
        static FuzzWorld world;
        return world;
    }

    Services& services() { return *_services; }
    const std::string& user_dir() const { return _user.path(); }
    // A file of the user folder, written whole with the input.
    std::string write_user(std::string_view name, const uint8_t* data, size_t size) {
        std::string text(reinterpret_cast<const char*>(data), size);
        Files::write_user(name, text);
        return _user.file(name);
    }
    // Drops what the input made the game log.
    static void after_input() { Log::take(); }

private:
    FuzzWorld() {
        Log::capture(true);
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = KV_CONTENT_DIR;
        o.fake_clock = true;
        // Noon UTC of a Wednesday.
        o.fake_unix = 1773230400;
        _services = std::make_unique<Services>(o);
        Log::take();
    }

    TempDir _user{"korvelin_fuzz"};
    std::unique_ptr<Services> _services;
};
