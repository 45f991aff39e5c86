/*
 * Feeds inset strings through the FAKE_SAFE variable and checks the insets and the safe rectangle
 * ScreenFit derives from them. FakeSafe holds the variable for one scope, so cases cannot affect
 * each other.
 */
#include "ui/screen_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// FAKE_SAFE set for one case and forgotten afterwards.
class FakeSafe {
public:
    explicit FakeSafe(const char* value) {
        if (value)
            setenv("FAKE_SAFE", value, 1);
        else
            unsetenv("FAKE_SAFE");
        // The reset must follow the change of the variable, or an earlier reading could remain in
        // use.
        Display::reset_fake_safe();
    }
    ~FakeSafe() {
        unsetenv("FAKE_SAFE");
        Display::reset_fake_safe();
    }
};

TEST(ScreenFit, FakeInsetsAreHeldInsideTheView) {
    const Rect2 view{0, 0, 720, 1280};
    struct Case {
        const char* fake;
        SafeInsets insets;
    };
    // The order is top, bottom, left, right. Empty pieces are skipped, and a count other than four
    // gives no insets. A negative or non-finite side becomes 0. Opposite sides must leave room:
    // 700 + 600 exceeds 1280, so both are dropped.
    const Case cases[] = {
        {nullptr, {0, 0, 0, 0}},
        {"0,60,0,0", {0, 60, 0, 0}},
        {"30,,60,0,12", {30, 60, 0, 12}},
        {"0,0,0,0", {0, 0, 0, 0}},
        {"10,20", {0, 0, 0, 0}},
        {"1,2,3,4,5", {0, 0, 0, 0}},
        {"abc,40,x,nan", {0, 40, 0, 0}},
        {"-50,40,-1,8", {0, 40, 0, 8}},
        {"1e9,0,0,0", {0, 0, 0, 0}},
        {"inf,30,0,0", {0, 30, 0, 0}},
        {"700,600,0,0", {0, 0, 0, 0}},
        {"0,0,400,400", {0, 0, 0, 0}},
        {"100,100,100,100", {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        FakeSafe env(c.fake);
        const SafeInsets got = ScreenFit::insets(view);
        EXPECT_EQ(got, c.insets) << (c.fake ? c.fake : "(unset)");
        const Rect2 safe = ScreenFit::safe_rect(view);
        EXPECT_GT(safe.size.x, 0);
        EXPECT_GT(safe.size.y, 0);
        EXPECT_GE(safe.position.x, view.position.x);
        EXPECT_LE(safe.end().y, view.end().y);
    }
}

TEST(ScreenFit, TheSafeRectangleIsInTheViewsOwnUnits) {
    FakeSafe env("20,40,10,30");
    const Rect2 view{-100, 50, 900, 1400};
    // Left 10 moves x from -100 to -90; the width loses 10 + 30.
    EXPECT_EQ(ScreenFit::safe_rect(view), Rect2(-90, 70, 860, 1340));
    EXPECT_EQ(ScreenFit::insets(view), (SafeInsets{20, 40, 10, 30}));
}

} // namespace
