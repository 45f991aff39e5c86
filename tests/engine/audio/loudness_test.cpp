#include "engine/audio/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int RATE = 48000;
constexpr double PI = 3.14159265358979323846;

// A sine of `hz` at `dbfs` peak in both channels for `seconds`, from `at` seconds into a sound of `total` seconds.
void add_sine(std::vector<float>& out, double hz, double dbfs, double at, double seconds) {
    const double a = std::pow(10.0, dbfs / 20.0);
    const size_t from = static_cast<size_t>(at * RATE), n = static_cast<size_t>(seconds * RATE);
    if (out.size() < from + n)
        out.resize(from + n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        out[from + i] += static_cast<float>(a * std::sin(2 * PI * hz * static_cast<double>(i) / RATE));
}

double measure(const std::vector<float>& mono) {
    return Loudness::integrated(mono.data(), mono.data(), mono.size(), RATE);
}

TEST(Loudness, ReadsTheReferenceTonesAsBroadcastMetersDo) {
    // A 997 Hz tone at −20 dBFS in both channels reads −20 LUFS; at −30 it reads 10 LU less.
    struct Case {
        double dbfs, seconds, lufs;
    };
    const Case cases[] = {{-20, 5, -20.0}, {-30, 5, -30.0}, {-6, 2, -6.0}, {-20, 0.1, -20.0}};
    for (const Case& c : cases) {
        std::vector<float> s;
        add_sine(s, 997, c.dbfs, 0, c.seconds);
        EXPECT_NEAR(measure(s), c.lufs, 0.1) << c.dbfs << " dBFS for " << c.seconds << " s";
    }
    // Low rumble counts for little: the K-weighting's high pass.
    std::vector<float> rumble;
    add_sine(rumble, 20, -20, 0, 3);
    EXPECT_LT(measure(rumble), -32);
}

TEST(Loudness, SilenceAndQuietTailsDoNotPullTheLevelDown) {
    std::vector<float> silence(RATE, 0.0f);
    EXPECT_EQ(measure(silence), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Loudness::integrated(nullptr, nullptr, 0, RATE), -std::numeric_limits<double>::infinity());
    // Two seconds of tone and eight of near silence: the gates keep the quiet blocks out (only the blocks across
    // the tone's end count a little of the quiet), where the plain mean would read about 7 LU less.
    std::vector<float> s;
    add_sine(s, 997, -20, 0, 2);
    add_sine(s, 997, -60, 2, 8);
    EXPECT_NEAR(measure(s), -20.0, 0.5);
}

} // namespace
