/*
 * Each wave method takes the current phase, moves it on by one sample and shapes the old value, so
 * it must be called once per output sample, and `phase` carries the pitch smoothly through changes
 * of `hz`.
 */
#pragma once

#include "sound.h"

#include <cmath>

// A band-limited oscillator: a phase in [0, 1) advanced per sample, with polyBLEP corners on the saw and square so
// high notes do not alias.
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase(phase) {}

    double sine(double hz) { return std::sin(2.0 * M_PI * _advance(hz)); }
    double triangle(double hz) {
        const double p = _advance(hz);
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    }
    double saw(double hz) {
        const double dt = hz / RATE;
        const double p = _advance(hz);
        return 2.0 * p - 1.0 - _blep(p, dt);
    }
    double square(double hz, double width = 0.5) {
        const double dt = hz / RATE;
        const double p = _advance(hz);
        double q = std::fmod(p + 1.0 - width, 1.0);
        return (p < width ? 1.0 : -1.0) + _blep(p, dt) - _blep(q, dt);
    }

    double phase;

private:
    static constexpr double RATE = Sound::RATE;

    double _advance(double hz) {
        const double p = phase;
        phase += hz / RATE;
        // Floor also wraps a step of several cycles or a negative one back into [0, 1).
        phase -= std::floor(phase);
        return p;
    }
    // `t` is the distance past a corner, in cycles. The result runs from 0 up to 1 just before the
    // corner and from -1 back to 0 just after, so at p = 0 the saw gives -1 - (-1) = 0, the middle
    // of its jump.
    static double _blep(double t, double dt) {
        if (dt <= 0.0) {
            return 0.0;
        }
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
};
