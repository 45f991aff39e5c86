/*
 * Holds stereo samples under a ceiling with one gain for both sides, so limiting does not shift
 * the stereo image. The gain carries over between calls, so consecutive blocks must arrive in
 * order.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace {

// Time for the gain to climb back from a 6 dB reduction, in seconds.
constexpr double RELEASE_SECONDS = 0.12;

} // namespace

// The release step covers a gain of 0.5 in 0.12 s: at 48000 Hz that is 0.5 / 5760 per frame.
Limiter::Limiter(double pre_gain_db, double ceiling_db, int sample_rate)
    : _pre_gain_db(pre_gain_db), _ceiling_db(ceiling_db), _pre_gain(float(std::pow(10.0, pre_gain_db / 20.0))),
      _ceiling(float(std::pow(10.0, ceiling_db / 20.0))), _release(float(0.5 / (RELEASE_SECONDS * sample_rate))) {}

void Limiter::process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        left *= _pre_gain;
        right *= _pre_gain;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        _gain = std::min(1.0f, _gain + _release);
        // With a ceiling of 0.9, a peak of 1.8 sets the gain to 0.5 on that very frame.
        if (peak * _gain > _ceiling) {
            _gain = _ceiling / peak;
        }
        left = std::clamp(left * _gain, -_ceiling, _ceiling);
        right = std::clamp(right * _gain, -_ceiling, _ceiling);
    }
}
