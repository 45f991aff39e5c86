/*
 * Runs tables of addresses through the two checks in Os and reads a few facts about the system and
 * its environment. is_openable_url takes http and https; is_https_url takes https alone, and its
 * table adds control characters, invisible characters and malformed bytes.
 */
#include <gtest/gtest.h>

#include "engine/platform/os.h"

TEST(Os, OnlyWebAddressesAreHandedToTheSystem) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in upper or lower case, but something must follow the slashes, and a space
    // or line break anywhere rules the address out.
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

TEST(Os, OnlyPlainHttpsAddressesFromTheServiceAreTakenForTheBrowser) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Letters outside ASCII are allowed, as in tải-về, but \xff can never occur in valid UTF-8.
    // The host may not be empty, whether a slash or an @ follows the scheme.
    const Case cases[] = {
        {"https://korvelin.example/download/desktop", true},
        {"HTTPS://korvelin.example/tải-về?v=3.11", true},
        {"http://korvelin.example/download", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://@evil.example", false},
        {"ftp://korvelin.example", false},
        {"https://korvelin.example/a b", false},
        {"https://korvelin.example/\t--flag", false},
        {"https://korvelin.example/\n", false},
        {"https://korvelin.example/\x7f", false},
        // A no-break space, a zero-width space, a right-to-left override, a byte-order mark, a C1 control.
        {"https://korvelin.example/\u00a0x", false},
        {"https://korvelin.example/\u200bx", false},
        {"https://korvelin.example/\u202ex", false},
        {"https://korvelin.example/\ufeffx", false},
        {"https://korvelin.example/\u0085x", false},
        {"https://korvelin.example/\xff", false},
        {" https://korvelin.example", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Os::is_https_url(c.url), c.ok) << c.url;
}

TEST(Os, KnowsTheSystemAndItsEnvironment) {
    EXPECT_FALSE(Os::name().empty());
    EXPECT_EQ(Os::is_phone(), Os::is_android() || Os::name() == "iOS");
    setenv("KV_OS_TEST_VAR", "đêm", 1);
    EXPECT_EQ(Os::env("KV_OS_TEST_VAR"), "đêm");
    // An unset variable gives nullopt, not an empty string.
    EXPECT_EQ(Os::env("KV_OS_TEST_MISSING_VAR"), std::nullopt);
}
