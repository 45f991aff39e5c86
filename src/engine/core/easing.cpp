/*
 * Maps linear progress to eased progress. ease handles the ends of the range, then picks one of
 * four combinators; in-out and out-in join two half-size curves that meet at (0.5, 0.5). The curve
 * functions are pure and rely on t lying within 0 to 1.
 */
#include "engine/core/easing.h"

#include <cmath>

#include "engine/core/math.h"

namespace {

// At this value the curve goes about 10% past its end, back_in dipping to -0.1 near t = 0.42.
constexpr double BACK_S = 1.70158;
// Penner's in-out back widens the overshoot by this factor.
constexpr double BACK_IN_OUT_FACTOR = 1.525;
constexpr double ELASTIC_PERIOD = 0.3;
constexpr double ELASTIC_IN_OUT_PERIOD = 0.45;

double power_in(double t, int n) {
    return std::pow(t, n);
}
// power_in turned by half a turn: 1 - power_in(1 - t).
double power_out(double t, int n) {
    return 1 - std::pow(1 - t, n);
}

// Four parabolas of the same width factor, each shifted so that neighbours meet at 1. At t = 2 /
// 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
double bounce_out(double t) {
    if (t < 1 / 2.75)
        return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double elastic_in(double t, double period) {
    // The formula leaves a remainder near 2^-10 at the far end, so both ends are returned exactly.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // A quarter period of shift puts the sine at -1 when t reaches 1, so the curve arrives at
    // exactly 1.
    double s = period / 4;
    t -= 1;
    return -(std::pow(2, 10 * t) * std::sin((t - s) * TAU / period));
}

double elastic_out(double t, double period) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    double s = period / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * TAU / period) + 1;
}

double back_in(double t, double s) {
    // Negative while t is below s / (s + 1), about 0.63 for BACK_S.
    return t * t * ((s + 1) * t - s);
}
double back_out(double t, double s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

double curve_in(Trans trans, double t) {
    switch (trans) {
    case Trans::Linear:
        return t;
    case Trans::Sine:
        return 1 - std::cos(t * PI / 2);
    case Trans::Quad:
        return power_in(t, 2);
    case Trans::Cubic:
        return power_in(t, 3);
    case Trans::Quart:
        return power_in(t, 4);
    case Trans::Quint:
        return power_in(t, 5);
    case Trans::Expo:
        // 2^-10 is not 0; without the test, out-in would jump to about 0.5005 at its midpoint.
        return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Trans::Circ:
        return 1 - std::sqrt(1 - t * t);
    case Trans::Back:
        return back_in(t, BACK_S);
    case Trans::Elastic:
        return elastic_in(t, ELASTIC_PERIOD);
    case Trans::Bounce:
        return 1 - bounce_out(1 - t);
    }
    return t;
}

double curve_out(Trans trans, double t) {
    switch (trans) {
    case Trans::Linear:
        return t;
    case Trans::Sine:
        return std::sin(t * PI / 2);
    case Trans::Quad:
        return power_out(t, 2);
    case Trans::Cubic:
        return power_out(t, 3);
    case Trans::Quart:
        return power_out(t, 4);
    case Trans::Quint:
        return power_out(t, 5);
    case Trans::Expo:
        return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Trans::Circ:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Trans::Back:
        return back_out(t, BACK_S);
    case Trans::Elastic:
        return elastic_out(t, ELASTIC_PERIOD);
    case Trans::Bounce:
        return bounce_out(t);
    }
    return t;
}

double curve_in_out(Trans trans, double t) {
    // Back and elastic need their own in-out constants, so they cannot use the shared line below.
    if (trans == Trans::Back) {
        double s = BACK_S * BACK_IN_OUT_FACTOR;
        return t < 0.5 ? back_in(2 * t, s) / 2 : back_out(2 * t - 1, s) / 2 + 0.5;
    }
    if (trans == Trans::Elastic)
        return t < 0.5 ? elastic_in(2 * t, ELASTIC_IN_OUT_PERIOD) / 2
                       : elastic_out(2 * t - 1, ELASTIC_IN_OUT_PERIOD) / 2 + 0.5;
    // For Quad, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 0.75 / 2 + 0.5 = 0.875.
    return t < 0.5 ? curve_in(trans, 2 * t) / 2 : curve_out(trans, 2 * t - 1) / 2 + 0.5;
}

double curve_out_in(Trans trans, double t) {
    // Fast at both ends and slow in the middle: for Quad, t = 0.25 gives 0.375 and t = 0.75 gives
    // 0.625.
    return t < 0.5 ? curve_out(trans, 2 * t) / 2 : curve_in(trans, 2 * t - 1) / 2 + 0.5;
}

} // namespace

// Comparisons with NaN are false, so the negated test catches it where t <= 0 would not.
double ease(Trans trans, Ease ease, double t) {
    if (!(t > 0))
        return 0; // also NaN
    if (t >= 1)
        return 1;
    switch (ease) {
    case Ease::In:
        return curve_in(trans, t);
    case Ease::Out:
        return curve_out(trans, t);
    case Ease::InOut:
        return curve_in_out(trans, t);
    case Ease::OutIn:
        return curve_out_in(trans, t);
    }
    return t;
}
