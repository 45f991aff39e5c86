/*
 * Measures loudness in one pass over the samples and two over the blocks. Each channel runs
 * through its own pair of filters, the squared outputs are summed per frame, and block averages of
 * that power then pass an absolute and a relative gate. No state outlives the call.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double BLOCK_SECONDS = 0.4;
constexpr int STEPS_PER_BLOCK = 4;
constexpr double ABSOLUTE_GATE = -70.0;
constexpr double RELATIVE_GATE = -10.0;

// z1 and z2 carry the filter's past from one sample to the next, so each channel and each stage
// needs its own instance, fed in order.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting, made for any sample rate: a high shelf of about +4 dB above 1.7 kHz (the
// head's effect) and a high pass at 38 Hz.
Biquad shelf(int rate) {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the bilinear transform, so the corner
    // stays at f0 at any usable rate.
    const double k = std::tan(PI * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad high_pass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // These three coefficients add up to 0, so a constant offset in the signal adds no loudness
    // once the filter has settled.
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// The offset cancels the gain that the K-weighting has near 1 kHz. A power of 1 gives −0.691 LUFS,
// and a power of 0 gives −infinity.
double to_lufs(double power) {
    return power > 0 ? -0.691 + 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

} // namespace

double Loudness::integrated(const float* left, const float* right, size_t frames, int rate) {
    if (!left || !right || frames == 0 || rate <= 0)
        return -std::numeric_limits<double>::infinity();
    // The weighted power of each sample, both channels summed.
    std::vector<double> power(frames);
    Biquad ls = shelf(rate), lh = high_pass(rate), rs = shelf(rate), rh = high_pass(rate);
    for (size_t i = 0; i < frames; ++i) {
        const double l = lh.process(ls.process(left[i]));
        const double r = rh.process(rs.process(right[i]));
        power[i] = l * l + r * r;
    }
    // At 48000 Hz a block is 19200 frames and a step 4800, so one second of sound gives 7 blocks.
    const size_t block = static_cast<size_t>(std::lround(BLOCK_SECONDS * rate));
    const size_t step = std::max<size_t>(1, block / STEPS_PER_BLOCK);
    std::vector<double> blocks;
    if (frames < block) {
        double sum = 0;
        for (double p : power)
            sum += p;
        blocks.push_back(sum / static_cast<double>(frames));
    } else {
        // A running sum over the sample powers makes every block one subtraction.
        std::vector<double> running(frames + 1, 0.0);
        for (size_t i = 0; i < frames; ++i)
            running[i + 1] = running[i] + power[i];
        for (size_t start = 0; start + block <= frames; start += step)
            blocks.push_back((running[start + block] - running[start]) / static_cast<double>(block));
    }
    // Averages power, not decibels, over the blocks louder than the gate; 0 means that no block
    // passed.
    auto gated_mean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (to_lufs(z) > gate) {
                sum += z;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    // The second gate depends on the first mean: if that is −20 LUFS, blocks at −30 or below drop
    // out of the final mean.
    const double ungated = gated_mean(ABSOLUTE_GATE);
    if (ungated <= 0)
        return -std::numeric_limits<double>::infinity();
    return to_lufs(gated_mean(to_lufs(ungated) + RELATIVE_GATE));
}
