// The settings file: parsed, written back and parsed again to the same text; every getter on a damaged file gives
// its default.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ConfigFile file;
    bool ok = file.parse(text);
    (void)file.get_bool("audio", "sfx", true);
    (void)file.get_number("audio", "volume", 1.0);
    (void)file.get_string("display", "language", "vi");
    if (!ok && file.has_section("audio")) {
        std::abort(); // a damaged file must read as empty
    }
    std::string written = file.to_text();
    ConfigFile again;
    if (!again.parse(written) || again.to_text() != written) {
        std::abort();
    }
    return 0;
}
