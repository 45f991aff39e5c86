/*
 * Checks ease(), which maps a time from 0 to 1 onto a curve chosen by family and direction. Sweeps
 * over the families and directions test shared properties: exact ends, mirroring, no falling and
 * the meeting point in the middle. A table of known values then fixes the exact shape, which those
 * properties alone would leave open. Failure messages print the enums as integers.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

namespace {

// The sweeps below see only what these two lists hold, so a new family or direction has to be
// added here to be covered.
constexpr Trans ALL_TRANS[] = {Trans::Linear, Trans::Sine, Trans::Quad, Trans::Cubic,   Trans::Quart, Trans::Quint,
                               Trans::Expo,   Trans::Circ, Trans::Back, Trans::Elastic, Trans::Bounce};
constexpr Ease ALL_EASES[] = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Trans tr : ALL_TRANS)
        for (Ease e : ALL_EASES) {
            // The ends are compared exactly, and times outside the range are held to them. The
            // plain exponential formula would give 2^-10 at time 0 instead of 0, so an animation
            // would start with a small jump.
            EXPECT_EQ(ease(tr, e, 0), 0) << int(tr) << "/" << int(e);
            EXPECT_EQ(ease(tr, e, 1), 1) << int(tr) << "/" << int(e);
            EXPECT_EQ(ease(tr, e, -3), 0);
            EXPECT_EQ(ease(tr, e, 7), 1);
        }
}

// Values of Penner's equations at known points.
TEST(Easing, MatchesGoldenValuesAtKnownPoints) {
    struct Case {
        Trans trans;
        Ease ease;
        double t;
        double expected;
    };
    // The Bounce out value at 0.2 is 7.5625 * 0.2 * 0.2 = 0.3025. Quint in-out at 0.3 is 16 *
    // 0.3^5 = 0.03888. Back and Elastic are expected to leave the range from 0 to 1, for instance
    // 1.0876975 and -0.078833484, so results must not be clamped.
    const Case cases[] = {
        {Trans::Back, Ease::Out, 0.25, 0.8174096875},
        {Trans::Back, Ease::Out, 0.5, 1.0876975},
        {Trans::Back, Ease::Out, 0.75, 1.0641365625},
        {Trans::Elastic, Ease::Out, 0.1, 1.25},
        {Trans::Elastic, Ease::Out, 0.25, 0.9116116523516815},
        {Trans::Elastic, Ease::Out, 0.5, 1.015625},
        {Trans::Bounce, Ease::Out, 0.2, 0.3025},
        {Trans::Bounce, Ease::Out, 0.5, 0.765625},
        {Trans::Bounce, Ease::Out, 0.8, 0.94},
        {Trans::Bounce, Ease::Out, 0.95, 0.98453125},
        {Trans::Back, Ease::InOut, 0.3, -0.078833484},
        {Trans::Back, Ease::InOut, 0.8, 1.092555656},
        {Trans::Elastic, Ease::In, 0.7, 0.125},
        {Trans::Elastic, Ease::InOut, 0.3, 0.023938888847468056},
        {Trans::Elastic, Ease::InOut, 0.6, 1.1174615775982386},
        {Trans::Bounce, Ease::In, 0.3, 0.069375},
        {Trans::Expo, Ease::In, 0.5, 0.03125},
        {Trans::Circ, Ease::InOut, 0.25, 0.0669872981077807},
        {Trans::Circ, Ease::InOut, 0.75, 0.9330127018922193},
        {Trans::Sine, Ease::InOut, 0.3, 0.20610737385376343},
        {Trans::Quart, Ease::Out, 0.4, 0.8704},
        {Trans::Quint, Ease::InOut, 0.3, 0.03888},
        {Trans::Quint, Ease::InOut, 0.7, 0.96112},
        {Trans::Quad, Ease::In, 0.5, 0.25},
        {Trans::Cubic, Ease::Out, 0.5, 0.875},
        {Trans::Linear, Ease::OutIn, 0.3, 0.3},
        // Out-in: the out curve to the middle, then the in curve.
        {Trans::Quad, Ease::OutIn, 0.25, 0.375},
        {Trans::Quad, Ease::OutIn, 0.75, 0.625},
        {Trans::Bounce, Ease::OutIn, 0.25, 0.3828125},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.trans, c.ease, c.t), c.expected, 1e-9)
            << "trans " << int(c.trans) << " ease " << int(c.ease) << " t " << c.t;
}

// In and out are mirror images (Penner's elastic is the one family defined otherwise).
TEST(Easing, InIsOutMirrored) {
    for (Trans tr : ALL_TRANS) {
        if (tr == Trans::Elastic)
            continue;
        // Starting at 0.05 in steps of 0.1 keeps the samples off the two ends, which have their
        // own test.
        for (double t = 0.05; t < 1; t += 0.1)
            EXPECT_NEAR(ease(tr, Ease::In, t), 1 - ease(tr, Ease::Out, 1 - t), 1e-12) << int(tr) << " t " << t;
    }
}

TEST(Easing, CurvesWithoutOvershootStayInRangeAndNeverFall) {
    for (Trans tr : ALL_TRANS) {
        // Back and Elastic overshoot by design. Bounce stays within the range but drops between
        // its bounces: it touches 1 near 0.364 and is down to 0.765625 at 0.5.
        if (tr == Trans::Back || tr == Trans::Elastic || tr == Trans::Bounce)
            continue;
        for (Ease e : ALL_EASES) {
            double prev = 0;
            for (int i = 1; i <= 200; i++) {
                double v = ease(tr, e, i / 200.0);
                // The small margin forgives rounding between neighboring samples; the upper bound
                // of 1 has none.
                EXPECT_GE(v, prev - 1e-12) << int(tr) << "/" << int(e) << " at " << i;
                EXPECT_LE(v, 1.0);
                prev = v;
            }
        }
    }
}

TEST(Easing, SymmetricEasesPassThroughTheMiddle) {
    for (Trans tr : ALL_TRANS) {
        // Both directions join two half-size curves at this point, so a wrong scale or offset in
        // either half shows up here.
        EXPECT_NEAR(ease(tr, Ease::InOut, 0.5), 0.5, 1e-12) << int(tr);
        EXPECT_NEAR(ease(tr, Ease::OutIn, 0.5), 0.5, 1e-12) << int(tr);
    }
}

} // namespace
