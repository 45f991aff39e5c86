#pragma once

#include <cstdint>
#include <string_view>

// FNV-1a, 64-bit, over the bytes of s (offset basis 14695981039346656037, prime 1099511628211). The seeds of the
// shared daily and weekly content come from it, so it must never change.
uint64_t string_hash(std::string_view s);
