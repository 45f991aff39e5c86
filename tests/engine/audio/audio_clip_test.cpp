/*
 * Checks how AudioClip stores interleaved stereo floats as 16-bit samples and hands them back: the
 * step it picks, the rounding error, the sharing of equal sides and the treatment of NaN and
 * infinity. Each clip is built straight from a sample vector, so no file or decoder takes part.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(AudioClip, SamplesRoundTripWithinOne16BitStep) {
    struct Case {
        const char* what;
        std::vector<float> stereo;
        float step; // the value of one stored step
    };
    std::vector<float> ramp;
    for (int i = 0; i <= 2000; ++i) {
        ramp.push_back(float(i) / 1000.0f - 1.0f);
        ramp.push_back(std::sin(float(i) * 0.37f) * 0.9f);
    }
    const Case cases[] = {
        {"a ramp across full scale and a sine", ramp, 1.0f / 32768},
        {"full-scale edges", {1.0f, -1.0f, 0.999f, -0.999f}, 1.0f / 32768},
        {"a file louder than full scale keeps its peaks", {1.5f, -1.25f, 0.5f, 0.0f}, 1.5f / 32768},
        {"silence", {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f / 32768},
    };
    for (const Case& c : cases) {
        AudioClip clip(48000, c.stereo);
        ASSERT_EQ(size_t(clip.frames()) * 2, c.stereo.size()) << c.what;
        EXPECT_FLOAT_EQ(clip.step(), c.step) << c.what;
        // Index i is side i % 2 of frame i / 2, so index 5 is the right side of frame 2. An error
        // of a whole step is reached at 1.0, since 16 bits stop at 32767 steps, and the factor
        // 1.0001 leaves room for float rounding there.
        for (size_t i = 0; i < c.stereo.size(); ++i)
            EXPECT_NEAR(clip.sample(long(i / 2), int(i % 2)), c.stereo[i], c.step * 1.0001) << c.what << " " << i;
    }
}

TEST(AudioClip, EqualSidesAreStoredOnceAndUnplayableSamplesAsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    AudioClip same(44100, {0.25f, 0.25f, -0.5f, -0.5f, 0.1f, 0.1f});
    EXPECT_EQ(same.channels(), 1);
    EXPECT_EQ(same.frames(), 3);
    // Six floats go in, but one side is kept for both, so three 16-bit values remain.
    EXPECT_EQ(same.memory_bytes(), 3 * sizeof(int16_t));
    EXPECT_EQ(same.sample(1, 0), -0.5f);
    EXPECT_EQ(same.sample(1, 1), -0.5f);
    AudioClip apart(44100, {0.25f, 0.5f, nan, inf});
    EXPECT_EQ(apart.channels(), 2);
    EXPECT_EQ(apart.memory_bytes(), 4 * sizeof(int16_t));
    // 0.5 is exactly 16384 steps of 1/32768, so this also shows that the infinity in the next
    // frame did not stretch the step.
    EXPECT_EQ(apart.sample(0, 1), 0.5f);
    EXPECT_EQ(apart.sample(1, 0), 0.0f);
    EXPECT_EQ(apart.sample(1, 1), 0.0f);
    EXPECT_NEAR(apart.length(), 2.0 / 44100, 1e-12);
}
