/*
 * Filters a signal one sample at a time: set() derives coefficients from cutoff and q, and
 * process() combines them with two states that carry over between calls, so each channel or buffer
 * needs its own instance.
 */
#pragma once

#include "sound.h"

#include <cmath>

// A state-variable filter (topology-preserving form): stable under fast cutoff sweeps, which most recipes use.
class Filter {
public:
    enum Mode { LOW, BAND, HIGH, NOTCH, PEAK };

    explicit Filter(Mode mode = LOW, double cutoff = 1000.0, double q = 0.707) : _mode(mode) { set(cutoff, q); }

    // Leaves the two states alone, so the cutoff can move in mid-sound without a restart.
    void set(double cutoff, double q = 0.707) {
        // Keeps tan() below its pole as long as half the sample rate exceeds 20000 Hz; a cutoff of
        // 0 becomes 10.
        cutoff = std::fmin(std::fmax(cutoff, 10.0), 20000.0);
        _g = std::tan(M_PI * cutoff / Sound::RATE);
        _k = 1.0 / std::fmax(q, 0.05);
        _a1 = 1.0 / (1.0 + _g * (_g + _k));
        _a2 = _g * _a1;
        _a3 = _g * _a2;
    }

    double process(double x) {
        const double v3 = x - _ic2;
        const double v1 = _a1 * _ic1 + _a2 * v3;
        const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        switch (_mode) {
        case LOW:
            return v2;
        case BAND:
            return v1;
        case HIGH:
            return x - _k * v1 - v2;
        case NOTCH:
            return x - _k * v1;
        case PEAK:
            return x - _k * v1 - 2.0 * v2;
        }
        return v2;
    }

private:
    Mode _mode;
    double _g = 0, _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
    double _ic1 = 0, _ic2 = 0;
};
