#include <gtest/gtest.h>

#include "engine/platform/os.h"

TEST(Os, OnlyWebAddressesAreHandedToTheSystem) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://korvelin.example/update", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
        {"mailto:someone@example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Os::is_openable_url(c.url), c.ok) << c.url;
    EXPECT_FALSE(Os::open_url("file:///bin/sh"));
}

TEST(Os, KnowsTheSystemAndItsEnvironment) {
    EXPECT_FALSE(Os::name().empty());
    EXPECT_EQ(Os::is_phone(), Os::is_android() || Os::name() == "iOS");
    setenv("KV_OS_TEST_VAR", "đêm", 1);
    EXPECT_EQ(Os::env("KV_OS_TEST_VAR"), "đêm");
    EXPECT_EQ(Os::env("KV_OS_TEST_MISSING_VAR"), std::nullopt);
}
