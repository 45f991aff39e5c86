#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/display.h"
#include "engine/platform/window.h"

TEST(Display, FakeSafeNeedsExactlyFourParts) {
    struct Case {
        const char* text;
        std::optional<SafeInsets> expected;
    };
    const std::vector<Case> cases = {
        {"0,60,0,0", SafeInsets{0, 60, 0, 0}},
        {"10,20,30,40", SafeInsets{10, 20, 30, 40}},
        {" 12 ,, 8,0,4", SafeInsets{12, 8, 0, 4}}, // empty parts dropped, spaces tolerated
        {"abc,60,0,0", SafeInsets{0, 60, 0, 0}},   // a part that is no number counts 0
        {"1.5,0,0,0", SafeInsets{1.5, 0, 0, 0}},
        {"+8,0,0,2", SafeInsets{8, 0, 0, 2}},
        {"0x10,5,0,0", SafeInsets{0, 5, 0, 0}},      // no hexadecimal
        {"inf,nan,1e400,7", SafeInsets{0, 0, 0, 7}}, // nothing that is not a finite number
        {"12px,0,0,0", std::nullopt},                // a number with a tail is no number: four zeros
        {"0,0,0,0", std::nullopt},                   // four zeros: no override
        {"0,60", std::nullopt},                      // two parts
        {"1,2,3,4,5", std::nullopt},
        {"", std::nullopt},
        {",,,", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Display::parse_fake_safe(c.text), c.expected) << c.text;
}

TEST(Display, HeadlessWithoutAWindow) {
    ASSERT_EQ(Window::main(), nullptr);
    EXPECT_EQ(Display::name(), "headless");
    EXPECT_TRUE(Display::is_headless());
    EXPECT_EQ(Display::max_texture_size(), 0);
    EXPECT_EQ(Display::window_scale(), 1);
    EXPECT_EQ(Display::visible_rect(), Rect2(0, 0, 720, 1280));
}

TEST(Display, SafeRectIsTheVisibleRectShrunkByFakeSafe) {
    unsetenv("FAKE_SAFE");
    Display::reset_fake_safe();
    EXPECT_EQ(Display::safe_rect(), Display::visible_rect());
    EXPECT_EQ(Display::safe_insets(), SafeInsets{});

    setenv("FAKE_SAFE", "40,60,10,20", 1);
    Display::reset_fake_safe();
    EXPECT_EQ(Display::safe_rect(), Rect2(10, 40, 720 - 30, 1280 - 100));
    EXPECT_EQ(Display::safe_insets(), (SafeInsets{40, 60, 10, 20}));
    // Read once per run: a later change of the variable is not seen.
    setenv("FAKE_SAFE", "0,0,0,0", 1);
    EXPECT_EQ(Display::safe_insets(), (SafeInsets{40, 60, 10, 20}));
    unsetenv("FAKE_SAFE");
    Display::reset_fake_safe();
}

TEST(Display, FakeSafeNeverReachesOutsideTheVisibleRectNorLeavesItEmpty) {
    struct Case {
        const char* value;
        Rect2 safe;
    };
    const Case cases[] = {
        {"-50,60,-10,0", Rect2(0, 0, 720, 1280 - 60)}, // negative insets count 0
        {"2000,0,0,0", Rect2(0, 0, 720, 1280)},        // no room left: the whole visible rectangle
        {"0,0,400,400", Rect2(0, 0, 720, 1280)},
        {"0,0,359,360", Rect2(359, 0, 1, 1280)},
    };
    for (const Case& c : cases) {
        setenv("FAKE_SAFE", c.value, 1);
        Display::reset_fake_safe();
        EXPECT_EQ(Display::safe_rect(), c.safe) << c.value;
    }
    unsetenv("FAKE_SAFE");
    Display::reset_fake_safe();
}
