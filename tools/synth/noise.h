#pragma once

#include <cstdint>
#include <string>

// A small deterministic generator (PCG32) so that every build writes the same sounds. Seeded from a sound's name.
class Noise {
public:
    explicit Noise(uint64_t seed = 0x853c49e6748fea9bULL) {
        _state = 0;
        next();
        _state += seed;
        next();
    }
    static Noise from_name(const std::string& name, uint64_t salt = 0) {
        uint64_t h = 1469598103934665603ULL ^ salt; // FNV-1a
        for (unsigned char c : name) {
            h = (h ^ c) * 1099511628211ULL;
        }
        return Noise(h);
    }

    uint32_t next() {
        const uint64_t old = _state;
        _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    double uniform() { return next() * (1.0 / 4294967296.0); }
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Pink-ish noise: white noise through three leaky integrators (Paul Kellet's economy filter).
    double pink() {
        const double w = bipolar();
        _p0 = 0.99765 * _p0 + w * 0.0990460;
        _p1 = 0.96300 * _p1 + w * 0.2965164;
        _p2 = 0.57000 * _p2 + w * 1.0526913;
        return (_p0 + _p1 + _p2 + w * 0.1848) * 0.25;
    }
    // Brown noise: integrated white noise that drifts back to zero.
    double brown() {
        _b = (_b + bipolar() * 0.05) * 0.998;
        return _b * 3.0;
    }

private:
    uint64_t _state;
    double _p0 = 0, _p1 = 0, _p2 = 0, _b = 0;
};
