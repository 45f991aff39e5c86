/*
 * Drives the static translation table through a temporary content folder: a test writes
 * i18n/en.json, selects a language and reads texts back, while the captured log shows what was
 * reported. Language, hook and log capture are static, so TearDown puts them back for whatever
 * test runs next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "loc/loc.h"
#include "engine/core/temp_dir.h"

namespace {

// A content folder with an English table, restored to Vietnamese around each test.
class LocTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loc::reset();
        Files::set_content_dir(_content.path());
        Log::capture(true);
        // Drops lines captured earlier, so that a test's own take() starts from nothing.
        Log::take();
    }
    void TearDown() override {
        Loc::set_relocalize_hook(nullptr);
        Loc::reset();
        Log::capture(false);
    }
    void write_table(const std::string& text) {
        std::filesystem::create_directories(_content.path() + "/i18n");
        std::ofstream(_content.file("i18n/en.json")) << text;
    }
    TempDir _content;
    Loc _loc;
};

TEST_F(LocTest, VietnameseNeedsNoTable) {
    EXPECT_EQ(Loc::t("Vàng"), "Vàng");
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(LocTest, EnglishTranslatesKnownTextsAndKeepsTheRest) {
    write_table(R"({"Vàng": "Gold", "Cấp %d": "Level %d", "Bad": 5})");
    Loc::set_lang("en");
    EXPECT_EQ(Loc::t("Vàng"), "Gold");
    EXPECT_EQ(Loc::t("Tinh Hồn"), "Tinh Hồn");
    EXPECT_EQ(Loc::t(""), "");
    EXPECT_EQ(Loc::t("Bad"), "Bad");
    EXPECT_EQ(Loc::tf("Cấp %d", 7), "Level 7");
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(LocTest, MissingOrDamagedTableIsReportedOnce) {
    for (const char* text : {"", "[1, 2]", "{not json"}) {
        Loc::reset();
        // For the empty text no file is written, so this pass meets a missing table. It has to
        // come first: the later passes leave en.json in the same folder.
        if (*text) {
            write_table(text);
        }
        Loc::set_lang("en");
        EXPECT_EQ(Loc::t("Vàng"), "Vàng");
        EXPECT_EQ(Loc::t("Vàng"), "Vàng");
        auto lines = Log::take();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("Loc: không đọc được bảng dịch 'en'"), std::string::npos);
    }
}

TEST_F(LocTest, SetLangAcceptsOnlyKnownCodesAndRelocalizes) {
    int relocalized = 0;
    Loc::set_relocalize_hook([&] { ++relocalized; });
    Loc::set_lang("en");
    EXPECT_EQ(Loc::lang(), "en");
    EXPECT_EQ(Loc::next_lang(), "vi");
    // An unknown code ends on Vietnamese instead of keeping "en", and the hook still runs: two
    // set_lang calls, two counts.
    Loc::set_lang("de");
    EXPECT_EQ(Loc::lang(), "vi");
    EXPECT_EQ(Loc::next_lang(), "en");
    EXPECT_EQ(relocalized, 2);
}

} // namespace
