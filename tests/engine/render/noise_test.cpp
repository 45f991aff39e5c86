#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/noise.h"

namespace {

// Mean step between horizontal neighbours, and the mean step across the wrap (last column to first).
std::pair<double, double> steps(const std::vector<double>& v, int w, int h) {
    double inside = 0, wrap = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x + 1 < w; ++x)
            inside += std::abs(v[y * w + x + 1] - v[y * w + x]);
        wrap += std::abs(v[y * w] - v[y * w + w - 1]);
    }
    return {inside / (h * (w - 1)), wrap / h};
}

} // namespace

TEST(Noise, SameSeedSamePictureOtherSeedOther) {
    for (NoiseKind kind : {NoiseKind::Gradient, NoiseKind::Cellular}) {
        Noise a(7), b(7), c(8);
        a.kind = b.kind = c.kind = kind;
        EXPECT_EQ(a.values(32, 32), b.values(32, 32));
        EXPECT_NE(a.values(32, 32), c.values(32, 32));
    }
}

TEST(Noise, ValuesAreNormalisedOverThePicture) {
    for (NoiseKind kind : {NoiseKind::Gradient, NoiseKind::Cellular}) {
        Noise n(3);
        n.kind = kind;
        n.frequency = 0.05;
        std::vector<double> v = n.values(64, 48);
        ASSERT_EQ(v.size(), 64u * 48);
        EXPECT_DOUBLE_EQ(*std::min_element(v.begin(), v.end()), 0);
        EXPECT_DOUBLE_EQ(*std::max_element(v.begin(), v.end()), 1);
    }
    // Cellular F1/F2 lies in 0..1 before normalising; a flat picture normalises to 0.
    Noise cells(5);
    cells.kind = NoiseKind::Cellular;
    for (double x = 0; x < 50; x += 3.7) {
        double s = cells.sample(x, x * 0.5);
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 1);
    }
    Noise flat(1);
    flat.frequency = 0;
    std::vector<double> f = flat.values(4, 4);
    EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](double x) { return x == 0; }));
}

TEST(Noise, SeamlessPicturesWrapAtTheirEdges) {
    for (NoiseKind kind : {NoiseKind::Gradient, NoiseKind::Cellular}) {
        Noise n(9);
        n.kind = kind;
        n.frequency = 0.06;
        auto [inside, wrap] = steps(n.values(64, 64, true), 64, 64);
        EXPECT_LT(wrap, inside * 2.5) << int(kind);
        if (kind == NoiseKind::Gradient) {
            // The plain picture has a seam (smooth noise shows it clearly).
            auto [inside2, wrap2] = steps(n.values(64, 64, false), 64, 64);
            EXPECT_GT(wrap2, inside2 * 2.5);
        }
    }
}

TEST(Noise, ImageColoursThroughTheRamp) {
    Noise n(7);
    Image img = n.image(16, 16, Gradient::between({0, 0, 0, 1}, {1, 0.5, 0, 1}));
    double lo = 1, hi = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Color c = img.pixel(x, y);
            EXPECT_NEAR(c.g, c.r * 0.5, 0.01);
            lo = std::min(lo, c.r);
            hi = std::max(hi, c.r);
        }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
}

// A large picture is made in bands of rows on several threads: every pixel is still the sample at its centre,
// normalised over the whole picture, with no row lost or doubled where the bands meet.
TEST(Noise, LargePictureIsEveryPixelsOwnSampleNormalisedOverTheWhole) {
    for (NoiseKind kind : {NoiseKind::Gradient, NoiseKind::Cellular}) {
        Noise n(11);
        n.kind = kind;
        n.frequency = 0.013;
        const int w = 203, h = 397;
        std::vector<double> expected(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected[static_cast<size_t>(y) * w + x] = n.sample(x + 0.5, y + 0.5);
        const double lo = *std::min_element(expected.begin(), expected.end());
        const double hi = *std::max_element(expected.begin(), expected.end());
        for (double& v : expected)
            v = (v - lo) / (hi - lo);
        EXPECT_EQ(n.values(w, h), expected) << int(kind);

        Image img = n.image(w, h, Gradient::between({0, 0, 0, 1}, {1, 1, 1, 1}));
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += std::abs(img.pixel(x, y).r - expected[static_cast<size_t>(y) * w + x]) > 1.0 / 255 + 1e-9;
        EXPECT_EQ(wrong, 0) << int(kind);
    }
}
