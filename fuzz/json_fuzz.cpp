// JSON text as every file of the game is read: parsed (deep nesting refused), written back and read again, and
// read through the typed getters. Nothing may throw or crash, and what was read must survive a round trip. A short
// text must also read as the JSON library's own parser reads it (repeated keys included), whose time grows with the
// square of an object's keys and so is left out for long texts.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/json.h"

namespace {

// The deepest nesting of brackets outside strings in a valid JSON text.
int depth(std::string_view text) {
    int d = 0;
    int deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++d);
        } else if (c == ']' || c == '}') {
            --d;
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = json::parse(text);
    if (size <= 65536) {
        Json library = Json::parse(text.begin(), text.end(), nullptr, false);
        // Only nesting deeper than the game allows may part the two.
        if (parsed ? library.is_discarded() || library != *parsed : !library.is_discarded() && depth(text) <= 256) {
            std::abort();
        }
    }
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
