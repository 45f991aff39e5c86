#pragma once

// A hard limiter for the master bus: the signal is first scaled by the pre-gain, then any peak above the ceiling is
// pulled down at once (no overshoot) and the gain recovers smoothly afterwards, so loud moments never clip.
class Limiter {
public:
    Limiter(double pre_gain_db, double ceiling_db, int sample_rate);

    double pre_gain_db() const { return _pre_gain_db; }
    double ceiling_db() const { return _ceiling_db; }

    // Processes interleaved stereo samples in place.
    void process(float* samples, int frames);

private:
    double _pre_gain_db;
    double _ceiling_db;
    float _pre_gain;
    float _ceiling;
    float _release; // per-frame step of the gain back towards 1
    float _gain = 1.0f;
};
