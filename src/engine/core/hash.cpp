/*
 * Hashes text bytewise; unsigned char keeps bytes above 127 from sign-extending.
 */
#include "engine/core/hash.h"

uint64_t string_hash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
