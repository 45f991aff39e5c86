/*
 * Checks the progress bar's static geometry over ordinary and out-of-range ratios, then the fields
 * and minimum size a newly made bar has.
 */
#include "ui/bar.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Bar, GeometryAtNoTinyAndFullProgress) {
    const Vec2 size{300, 14};
    struct Case {
        double ratio;
        double fill;
        double shine_w;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A negative or NaN ratio leaves the bar empty, and 3 is held to 1. The 0.3 px that 0.001
    // would fill is raised to the bar's height, 14. The shine is the fill less one radius at each
    // end: 150 − 14 = 136.
    for (const Case& c : {Case{0, 0, 0}, Case{-0.5, 0, 0}, Case{nan, 0, 0}, Case{0.001, 14, 0}, Case{0.5, 150, 136},
                          Case{1, 300, 286}, Case{3, 300, 286}}) {
        const Bar::Geometry g = Bar::geometry(size, c.ratio);
        EXPECT_EQ(g.radius, 7) << c.ratio;
        EXPECT_DOUBLE_EQ(g.fill_width, c.fill) << c.ratio;
        if (c.fill > 0) {
            EXPECT_DOUBLE_EQ(g.shine.size.x, c.shine_w) << c.ratio;
            EXPECT_EQ(g.shine.position, Vec2(7, 1));
            EXPECT_DOUBLE_EQ(g.shine.size.y, 3.5);
        }
    }
    EXPECT_EQ(Bar::geometry({100, 3}, 0.5).shine.size.y, 1) << "the shine is at least 1 px high";
    EXPECT_EQ(Bar::geometry({100, 7}, 0.5).radius, 3) << "the radius is cut to whole pixels";
}

TEST(Bar, MakeSetsItsFieldsAndAsksForNoWidth) {
    auto bar = Bar::make(0.4, {1, 0, 0});
    EXPECT_EQ(bar->ratio, 0.4);
    EXPECT_EQ(bar->color, Color(1, 0, 0));
    EXPECT_EQ(bar->get_combined_minimum_size(), Vec2(0, 10));
    EXPECT_EQ(bar->mouse_filter, MouseFilter::Ignore);
}

} // namespace
