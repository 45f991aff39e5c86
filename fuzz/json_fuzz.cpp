// JSON text as every file of the game is read: parsed (deep nesting refused), written back and read again, and
// read through the typed getters. Nothing may throw or crash, and what was read must survive a round trip.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = json::parse(text);
    if (!parsed) {
        return 0;
    }
    std::string dumped = json::dump(*parsed);
    auto again = json::parse(dumped);
    if (!again || json::dump(*again) != dumped) {
        std::abort();
    }
    for (const char* key : {"night", "hope", "stars", "kills", "name", "resources", "towers"}) {
        (void)json::get_int(*parsed, key, 0);
        (void)json::get_int32(*parsed, key, 0);
        (void)json::get_number(*parsed, key, 0.0);
        (void)json::get_bool(*parsed, key, false);
        (void)json::get_string(*parsed, key, "");
        (void)json::get_array(*parsed, key);
        (void)json::get_object(*parsed, key);
    }
    return 0;
}
