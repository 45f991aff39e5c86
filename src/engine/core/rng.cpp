/*
 * Turns one 64-bit state into random numbers: each 32-bit draw advances it once, and the wider,
 * ranged and floating-point results are built from those draws. The number and order of calls
 * therefore decide every later value. Two shared generators, seeded from the clocks, keep separate
 * states.
 */
#include "engine/core/rng.h"

#include <chrono>

namespace {

constexpr uint64_t MULTIPLIER = 6364136223846793005ull;
constexpr uint64_t INCREMENT = 1442695040888963407ull;

} // namespace

void Rng::seed(uint64_t s) {
    _state = 0;
    next_u32();
    _state += s;
    next_u32();
}

uint32_t Rng::next_u32() {
    uint64_t old = _state;
    _state = old * MULTIPLIER + INCREMENT;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot. The mask matters when rot is 0: a shift by 32 would be undefined,
    // while a shift by 0 ors the value with itself.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint64_t Rng::next_u64() {
    // Separate statements fix the order of the two draws.
    uint64_t hi = next_u32();
    uint64_t lo = next_u32();
    return (hi << 32) | lo;
}

int64_t Rng::randi_range(int64_t a, int64_t b) {
    if (a > b)
        std::swap(a, b);
    // Unsigned arithmetic: the span of [INT64_MIN, INT64_MAX] wraps to 0 and means "every value".
    uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1;
    uint64_t x;
    if (span == 0) {
        x = next_u64();
    } else if (span <= (1ull << 32)) {
        if (span == (1ull << 32)) {
            x = next_u32();
        } else {
            uint32_t s = static_cast<uint32_t>(span);
            // This is 2^32 mod s: for s = 6 it is 4, so draws 0 to 3 are retried and the remaining
            // 4294967292 split evenly over six remainders.
            uint32_t threshold = static_cast<uint32_t>(-s) % s;
            uint32_t r;
            do {
                r = next_u32();
            } while (r < threshold);
            x = r % s;
        }
    } else {
        uint64_t threshold = (0 - span) % span;
        uint64_t r;
        do {
            r = next_u64();
        } while (r < threshold);
        x = r % span;
    }
    return static_cast<int64_t>(static_cast<uint64_t>(a) + x);
}

double Rng::randf() {
    return static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
}

double Rng::randf_range(double a, double b) {
    return a + (b - a) * randf();
}

Rng& Rng::global() {
    static Rng rng(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                   static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

Rng& Rng::presentation() {
    static Rng rng(~(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    return rng;
}
