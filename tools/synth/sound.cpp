/*
 * Holds the operations that assemble and finish a stereo sound in memory. Times in seconds go
 * through one rounding function, so positions agree between callers, and `resize` keeps both
 * channels the same length, which the loops here rely on. Mixing simply adds and may exceed full
 * scale; bringing the level back is left to the peak and loudness functions, which measure the
 * whole sound and rescale it. Trimming and limiting the length drop the frames past the cut.
 */
#include "sound.h"

#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>

Sound::Sound(double seconds) {
    resize(frames_of(seconds));
}

long Sound::frames_of(double seconds) {
    // Negative times become frame 0, so a sound cannot be placed before the start.
    return std::max(0L, std::lround(seconds * RATE));
}

void Sound::resize(long frames) {
    left.resize(size_t(frames), 0.0f);
    right.resize(size_t(frames), 0.0f);
}

void Sound::add_mono(const std::vector<float>& mono, double at, double gain, double pan) {
    const long start = frames_of(at);
    if (long(mono.size()) + start > frames()) {
        resize(long(mono.size()) + start);
    }
    // Pan -1 to 1 maps to 0 to 90 degrees. The √2 makes the centre exactly `gain` on both sides,
    // so a hard pan reaches 1.41 times `gain` on one side and 0 on the other.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
    const float gl = float(gain * std::cos(angle) * M_SQRT2);
    const float gr = float(gain * std::sin(angle) * M_SQRT2);
    for (size_t i = 0; i < mono.size(); ++i) {
        left[size_t(start) + i] += mono[i] * gl;
        right[size_t(start) + i] += mono[i] * gr;
    }
}

void Sound::add(const Sound& other, double at, double gain) {
    const long start = frames_of(at);
    if (other.frames() + start > frames()) {
        resize(other.frames() + start);
    }
    for (long i = 0; i < other.frames(); ++i) {
        left[size_t(start + i)] += float(other.left[size_t(i)] * gain);
        right[size_t(start + i)] += float(other.right[size_t(i)] * gain);
    }
}

void Sound::add_wrapped(const Sound& other, long at_frame, double gain) {
    const long n = frames();
    if (n == 0) {
        return;
    }
    for (long i = 0; i < other.frames(); ++i) {
        // The second modulo handles negative positions, as % keeps the sign: with 100 frames, -5
        // becomes 95. A sound longer than the loop goes round as often as needed.
        const size_t j = size_t(((at_frame + i) % n + n) % n);
        left[j] += float(other.left[size_t(i)] * gain);
        right[j] += float(other.right[size_t(i)] * gain);
    }
}

void Sound::scale(double gain) {
    for (auto& s : left) {
        s = float(s * gain);
    }
    for (auto& s : right) {
        s = float(s * gain);
    }
}

double Sound::peak() const {
    double m = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
        m = std::max({m, double(std::fabs(left[i])), double(std::fabs(right[i]))});
    }
    return m;
}

void Sound::normalise(double peak_db) {
    const double p = peak();
    // Near-silence is left as it is, avoiding a division by zero or a huge gain.
    if (p > 1e-9) {
        scale(std::pow(10.0, peak_db / 20.0) / p);
    }
}

void Sound::trim_tail(double floor_db) {
    // The floor is relative to the peak, so -66 dB means about 0.0005 of the loudest sample,
    // whatever the level.
    const double floor = std::pow(10.0, floor_db / 20.0) * std::max(peak(), 1e-9);
    long last = frames() - 1;
    while (last > 0 && std::fabs(left[size_t(last)]) < floor && std::fabs(right[size_t(last)]) < floor) {
        --last;
    }
    // Keeps 1440 frames past the last audible one; the minimum stops the margin from lengthening
    // the sound.
    resize(std::min(frames(), last + 1 + frames_of(0.03)));
}

void Sound::soften_ends(double in_seconds, double out_seconds) {
    const long n = frames();
    const long fade_in = std::min(n, frames_of(in_seconds));
    const long fade_out = std::min(n, frames_of(out_seconds));
    for (long i = 0; i < fade_in; ++i) {
        const float g = float(i) / float(fade_in);
        left[size_t(i)] *= g;
        right[size_t(i)] *= g;
    }
    // `i` counts back from the last frame. In a sound shorter than both fades together they
    // overlap and their gains multiply.
    for (long i = 0; i < fade_out; ++i) {
        const double x = double(i) / double(fade_out);
        const float g = float(0.5 + 0.5 * std::cos(M_PI * (1.0 - x))); // rises from 0 at the last frame
        left[size_t(n - 1 - i)] *= g;
        right[size_t(n - 1 - i)] *= g;
    }
}

void Sound::remove_dc(bool looped) {
    // Pole of a one-pole high-pass, about 0.9974 for 20 Hz at 48 kHz.
    const double r = 1.0 - 2.0 * M_PI * 20.0 / RATE;
    for (auto* channel : {&left, &right}) {
        std::vector<float>& x = *channel;
        double prev_in = 0.0, prev_out = 0.0;
        // The first pass of a looped sound only warms up the filter state and leaves the samples
        // alone. The second then filters frame 0 as if the loop's end had just played.
        for (int pass = looped ? 0 : 1; pass < 2; ++pass) {
            for (float& v : x) {
                const double in = v;
                const double out = in - prev_in + r * prev_out;
                prev_in = in;
                prev_out = out;
                if (pass == 1) {
                    v = float(out);
                }
            }
        }
    }
}

double Sound::rms_db() const {
    double sum = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    }
    const double mean = left.empty() ? 0.0 : sum / double(2 * left.size());
    // The floor keeps the logarithm finite: silence or an empty sound reads -120 dB.
    return 10.0 * std::log10(std::max(mean, 1e-12));
}

double Sound::loudness() const {
    return Loudness::integrated(left.data(), right.data(), left.size(), RATE);
}

void Sound::level(double lufs, double ceiling_db) {
    const double ceiling = std::pow(10.0, ceiling_db / 20.0);
    for (int pass = 0; pass < 12; ++pass) {
        const double now = loudness();
        // A loudness that is not finite gives no usable gain, so the sound is then left unscaled.
        if (!std::isfinite(now) || std::fabs(lufs - now) < 0.05) {
            break;
        }
        // From -22 to -16 LUFS is 6 dB, a factor of about 2. If no peak passes the ceiling, this
        // single gain is enough; otherwise the rounding below costs loudness, and the next pass
        // measures what is still missing.
        scale(std::pow(10.0, (lufs - now) / 20.0));
        if (peak() <= ceiling) {
            break;
        }
        // c·tanh(x / c): the quiet part stays, the peaks bend toward the ceiling; it keeps a loop's seam whole.
        for (auto* channel : {&left, &right}) {
            for (float& v : *channel) {
                v = float(ceiling * std::tanh(double(v) / ceiling));
            }
        }
    }
    // Reached, for instance, when the loudness was already on target but the peaks were too high.
    // The ceiling wins over the loudness here, so the sound may end up quieter than `lufs`.
    if (peak() > ceiling) {
        normalise(ceiling_db);
    }
}

void Sound::limit_length(double seconds, double fade) {
    const long end = frames_of(seconds);
    if (frames() <= end) {
        return;
    }
    // With 2 seconds and a fade of 0.5, frames 72000 to 96000 fade. A fade longer than `seconds`
    // starts at frame 0, and a fade of 0 skips the loop, so the division by `end - start` is never
    // by zero.
    const long start = std::max(0L, end - frames_of(fade));
    for (long i = start; i < end; ++i) {
        const double x = double(i - start) / double(end - start);
        const float g = float(0.5 + 0.5 * std::cos(M_PI * x));
        left[size_t(i)] *= g;
        right[size_t(i)] *= g;
    }
    resize(end);
}
