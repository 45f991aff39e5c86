#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// PCG32 (XSH-RR): 64-bit state, multiplier 6364136223846793005, fixed increment 1442695040888963407.
// Seeding from s: state = 0, one step, state += s, one step (the reference pcg32_srandom with that increment).
// Every draw is defined bit for bit, so the shared daily and weekly content is the same on every device and build.
class Rng {
public:
    explicit Rng(uint64_t seed = 0) { this->seed(seed); }

    // Restarts the sequence from s.
    void seed(uint64_t s);
    // The next 32 random bits.
    uint32_t next_u32();
    // Two draws, the first in the high half.
    uint64_t next_u64();
    // Evenly from a to b inclusive (a > b: swapped). Spans up to 2^32 use one draw per try, larger spans next_u64;
    // a try x is rejected while x < (2^k − span) mod span (k = 32 or 64), then the result is a + x mod span.
    int64_t randi_range(int64_t a, int64_t b);
    // [0, 1) with 53 random bits: (next_u64() >> 11) · 2^−53.
    double randf();
    // a + (b − a)·randf().
    double randf_range(double a, double b);
    // Fisher–Yates from the end: for i = n − 1 down to 1, swap v[i] with v[randi_range(0, i)].
    template <class T> void shuffle(std::vector<T>& v);
    // An element chosen by randi_range(0, size − 1); an empty list gives a value-initialised T and draws nothing.
    template <class T> const T& pick(const std::vector<T>& v);

    // The process-wide generator for every unseeded draw that can change what happens (a night's rules, a prize);
    // seeded from the clock at first use, tests and the simulator reseed it.
    static Rng& global();
    // The process-wide generator for unseeded draws that are only seen (screen shake, decals, particles, debris,
    // sparks): apart from global(), so that drawing a night never moves the draws of its rules.
    static Rng& presentation();

    uint64_t state() const { return _state; }

private:
    uint64_t _state = 0;
};

template <class T> void Rng::shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) {
        size_t j = static_cast<size_t>(randi_range(0, static_cast<int64_t>(i - 1)));
        using std::swap;
        swap(v[i - 1], v[j]);
    }
}

template <class T> const T& Rng::pick(const std::vector<T>& v) {
    if (v.empty()) {
        static const T empty{};
        return empty;
    }
    return v[static_cast<size_t>(randi_range(0, static_cast<int64_t>(v.size() - 1)))];
}
