/*
 * Drives ConfigFile from text to typed values and back, both in memory and through the user folder
 * of Files. Getters take a default and return it for a missing key or a value of another type, so
 * a caller never has to handle an error. A text that fails to parse leaves nothing behind, not
 * even the lines read before the damage. The tests that touch the disk first point Files at a
 * temporary folder, because that folder is static state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/temp_dir.h"

TEST(ConfigFile, ReadsSectionsAndTypedValues) {
    ConfigFile c;
    ASSERT_TRUE(c.parse("; settings\n"
                        "[audio]\n"
                        "sfx=false\n"
                        "music = true\n"
                        "volume=-3.5\r\n"
                        "\n"
                        "[display]\n"
                        "language=\"vi\"\n"
                        "title=\"Đêm \\\"đỏ\\\"\"   ; trailing comment\n"
                        "bare=en\n"));
    EXPECT_TRUE(c.has_section("audio"));
    EXPECT_TRUE(c.has("display", "language"));
    EXPECT_FALSE(c.has("audio", "language"));
    EXPECT_FALSE(c.get_bool("audio", "sfx", true));
    EXPECT_TRUE(c.get_bool("audio", "music", false));
    EXPECT_EQ(c.get_number("audio", "volume", 0), -3.5);
    EXPECT_EQ(c.get_string("display", "language", "en"), "vi");
    EXPECT_EQ(c.get_string("display", "title", ""), "Đêm \"đỏ\"");
    EXPECT_EQ(c.get_string("display", "bare", ""), "en");
}

TEST(ConfigFile, WrongTypeOrMissingGivesTheDefault) {
    ConfigFile c;
    // Types are not converted into each other: 1 is a number and "true" in quotes is a text, so
    // neither counts as a bool.
    ASSERT_TRUE(c.parse("[audio]\nsfx=1\nmusic=\"true\"\n"));
    EXPECT_TRUE(c.get_bool("audio", "sfx", true));
    EXPECT_FALSE(c.get_bool("audio", "music", false));
    EXPECT_EQ(c.get_string("audio", "sfx", "d"), "d");
    EXPECT_EQ(c.get_number("display", "x", 7), 7);
}

TEST(ConfigFile, DamagedTextYieldsDefaults) {
    // In order: a header without its bracket, a line without an equals sign, a quote left open, an
    // empty key and an empty section name. In the third text sfx=false is read before the damage,
    // yet the getter must still give its default.
    for (const char* bad : {"[audio\nsfx=false\n", "[audio]\nsfx false\n", "[audio]\nsfx=false\ntitle=\"open\n",
                            "[audio]\n=true\n", "[]\n"}) {
        ConfigFile c;
        EXPECT_FALSE(c.parse(bad)) << bad;
        EXPECT_FALSE(c.has_section("audio")) << bad;
        EXPECT_TRUE(c.get_bool("audio", "sfx", true)) << bad;
    }
}

TEST(ConfigFile, TextRoundTripsThroughTheUserFolder) {
    TempDir dir;
    Files::set_user_dir(dir.path());
    ConfigFile c;
    c.set_bool("audio", "sfx", false);
    c.set_bool("audio", "music", true);
    c.set_bool("display", "battery_saver", true);
    c.set_string("display", "language", "en \"x\"\n");
    c.set_number("audio", "volume", 0.1);
    c.set_bool("audio", "sfx", true); // replaces in place
    // Sections and keys come out in the order they were first set, with a blank line between
    // sections. The quote and the line break inside the language are escaped, so the value stays
    // on one line and can be read back.
    EXPECT_EQ(c.to_text(), "[audio]\nsfx=true\nmusic=true\nvolume=0.1\n\n[display]\nbattery_saver=true\n"
                           "language=\"en \\\"x\\\"\\n\"\n");
    ASSERT_EQ(c.save_user("settings.cfg"), "");

    ConfigFile back;
    ASSERT_TRUE(back.load_user("settings.cfg"));
    EXPECT_EQ(back.to_text(), c.to_text());
    EXPECT_EQ(back.get_number("audio", "volume", 0), 0.1);
    EXPECT_EQ(back.get_string("display", "language", ""), "en \"x\"\n");

    ConfigFile missing;
    EXPECT_FALSE(missing.load_user("none.cfg"));
    EXPECT_FALSE(missing.has_section("audio"));
}

TEST(ConfigFile, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
    ConfigFile c;
    // The second [audio] header reopens the first section instead of starting another, so its sfx
    // replaces the earlier value.
    ASSERT_TRUE(c.parse("[audio]\nsfx=true\nmusic=true\n[display]\nx=1\n[audio]\nsfx=false\n"));
    EXPECT_FALSE(c.get_bool("audio", "sfx", true));
    EXPECT_EQ(c.to_text(), "[audio]\nsfx=false\nmusic=true\n\n[display]\nx=1\n");
}

TEST(ConfigFile, AHundredThousandKeysOrSectionsReadWhole) {
    // Scanning all earlier keys for each new one would take about five billion comparisons at this
    // size.
    const int n = 100000;
    std::string keys = "[audio]\n";
    std::string sections;
    for (int i = 0; i < n; ++i) {
        keys += fmt("k%d=%d\n", i, i);
        sections += "[s" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
    }
    keys += "sfx=false\n";
    ConfigFile c;
    ASSERT_TRUE(c.parse(keys));
    EXPECT_FALSE(c.get_bool("audio", "sfx", true));
    EXPECT_EQ(c.get_number("audio", "k99999", 0), 99999);
    EXPECT_EQ(c.to_text().size(), keys.size()) << "every key written back";
    // Parsing again replaces the former content, which is why audio is gone below.
    ASSERT_TRUE(c.parse(sections));
    EXPECT_EQ(c.get_number("s77777", "v", 0), 77777);
    EXPECT_FALSE(c.has_section("audio"));
}

TEST(ConfigFile, LoadRefusesALargeFileOrOneThatIsNoFile) {
    TempDir dir;
    Files::set_user_dir(dir.path());
    // The filler alone is as long as the cap, so the lines before it push the file over. It sits
    // in a comment, which keeps the text valid for the last load with a doubled cap.
    ASSERT_EQ(Files::write_user("big.cfg", "[audio]\nsfx=false\n; " + std::string(ConfigFile::MAX_BYTES, 'x')), "");
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.cfg"));
    for (const char* name : {"big.cfg", "zero.cfg"}) {
        ConfigFile c;
        // A value set beforehand shows that a refused load also clears what the object held.
        c.set_bool("audio", "sfx", false);
        EXPECT_FALSE(c.load_user(name)) << name;
        EXPECT_FALSE(c.has_section("audio")) << name;
    }
    ConfigFile small;
    EXPECT_TRUE(small.load_user("big.cfg", ConfigFile::MAX_BYTES * 2)) << "the cap is the caller's";
}
